#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace sw {

/// Restarts the level being played; bound to a control in the layout.
class RestartButton : public Component {
 public:
  static inline Event<> OnBtnClicked;
  void OnClicked();
};

}  // namespace sw
