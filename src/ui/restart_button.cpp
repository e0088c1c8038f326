#include "ui/restart_button.h"

#include "model/game_events.h"

namespace sw {

void RestartButton::OnClicked() {
  // Analytics hears about the restart while the level being left still exists.
  OnBtnClicked.Raise();
  GameEvents::OnGameRestarted.Raise();
}

}  // namespace sw
