#pragma once
// The game's few static values, put back as they were when the test leaves its scope, so that no
// test hands the next one a changed world (the test binary runs many tests in one process).
#include "coil/thread_movement.h"
#include "core/levels_manager.h"
#include "platform/components/camera.h"

namespace sw::test {

class ScopedGameStatics {
 public:
  ScopedGameStatics() = default;
  ~ScopedGameStatics() {
    ThreadMovement::_leftControlBorder = leftControlBorder_;
    ThreadMovement::_rightControlBorder = rightControlBorder_;
    LevelsManager::SelectedLevelIndex = selectedLevelIndex_;
    Light::ambient = ambient_;
  }
  ScopedGameStatics(const ScopedGameStatics&) = delete;
  ScopedGameStatics& operator=(const ScopedGameStatics&) = delete;

 private:
  float leftControlBorder_ = ThreadMovement::_leftControlBorder;
  float rightControlBorder_ = ThreadMovement::_rightControlBorder;
  int selectedLevelIndex_ = LevelsManager::SelectedLevelIndex;
  Color ambient_ = Light::ambient;
};

}  // namespace sw::test
