#pragma once
// What the scripted-input harness and the session report read off the UI: buttons and labels by
// object name. Game logic finds its objects by reference, never through here.
#include "platform/core/math.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sw {

class Button;

class UIQuery {
 public:
  /// Active, interactable buttons at least partly on screen, by object name, in draw order.
  static std::vector<std::string> ActiveButtonNames();
  /// The screen-pixel centre of the named button (the first on screen and interactable, else the
  /// first active one), or none.
  static std::optional<Vector2> ButtonScreenCenter(const std::string& name);
  /// Active labels: object name and text, in draw order.
  static std::vector<std::pair<std::string, std::string>> ActiveLabels();
  /// Queues a press and a release at the named button's centre, through the event system (they
  /// are delivered at the next frame's input stage). False when there is no such button.
  static bool Click(const std::string& name, int pointerId = 0);
};

}  // namespace sw
