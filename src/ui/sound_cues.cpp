/*
 * Plays sounds for button presses, placed decorations and a growing balance, through listeners
 * added in Awake.
 */
#include "ui/sound_cues.h"

#include "model/saves/saves.h"
#include "platform/ui/button.h"
#include "services/sound_effects.h"
#include "stages/decoration.h"

namespace sw {

void SoundCues::Awake() {
  ListenUntilDestroyed(Button::OnAnyPressed, [] { SoundEffects::Play(SoundEffect::ButtonTap); });
  ListenUntilDestroyed(Decoration::OnDecorationPlaced,
                       [](Decoration*) { SoundEffects::Play(SoundEffect::DecorationSnap); });
  // Read before listening, so the first change is compared with the saved balance rather than 0.
  _lastBalance = Saves::SoftCurrency().Value();
  ListenUntilDestroyed(Saves::SoftCurrency().OnValueChanged, [this](std::int32_t balance) {
    // Spending is the shop's own moment; only money coming in jingles.
    if (balance > _lastBalance) SoundEffects::Play(SoundEffect::Coins);
    // Updated on spending too: after 100, 40, 60 the last step still jingles.
    _lastBalance = balance;
  });
}

}  // namespace sw
