#pragma once
// The game's sound effects: short clips for taps, paint, decorations, stars, coins and chests, and
// the hum of the winding coil, which follows the coil's speed. Everything here is silent while
// the player's sound switch is off.
#include "platform/services/audio.h"

#include <array>
#include <memory>
#include <string_view>

namespace sw {

enum class SoundEffect { ButtonTap, PaintStroke, DecorationSnap, StarPing, Coins, ChestOpen, Count };

std::string_view SoundEffectName(SoundEffect effect);

class SoundEffects {
 public:
  static constexpr std::size_t EFFECT_COUNT = static_cast<std::size_t>(SoundEffect::Count);
  /// Paint strokes come from every ring the brush touches; closer together than this they blur
  /// into one hiss, so the later ones are dropped.
  static constexpr float MIN_STROKE_GAP = 0.09f;

  struct Bank {
    std::array<std::shared_ptr<const AudioClip>, EFFECT_COUNT> effects;
    /// A seamless loop: the hum at its lowest speed; faster winding plays it higher and louder.
    std::shared_ptr<const AudioClip> windingHum;
  };

  /// The clips to play (content makes them); without a bank nothing sounds.
  static void SetBank(Bank bank);
  static bool HasBank();
  /// The player's switch (Saves' sound value above 0).
  static bool IsEnabled();

  /// Plays the effect once; pitch above 1 is higher (the stars of a result climb).
  static void Play(SoundEffect effect, float pitch = 1.0f);
  /// The coil's speed as a fraction of its top speed, each frame it turns; 0 stops the hum.
  static void SetWindingSpeed(float speedFactor);
  /// The hum's volume and pitch now (0 volume: silent or stopped).
  static float HumVolume();
  static float HumPitch();

  /// Effects played since the bank was set, by effect; silenced ones are not counted.
  static const std::array<int, EFFECT_COUNT>& PlayedCounts();

  /// Stops the hum and forgets the bank and the counts (between runs and tests).
  static void Reset();
};

}  // namespace sw
