#pragma once
// assets/data/ui.json: timings of the screens.
#include "platform/storage/record_fields.h"

namespace sw {

struct UiTuning {
  static constexpr const char* FILE = "ui.json";
  /// Seconds of winding before the game screen offers the finish button.
  float finishButtonDelay = 0;
  /// Seconds after the finger lifts before the "hold to wind" hint returns.
  float holdHintDelay = 0;
  SW_RECORD_FIELDS(finishButtonDelay, holdHintDelay)
};

}  // namespace sw
