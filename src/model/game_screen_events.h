#pragma once
#include "platform/core/event.h"
#include "platform/ui/pointer_event_data.h"

namespace sw {

/// The touch surface's events, declared low so that the level, the coil and the stages can listen
/// without knowing the screen. The game screen raises them; `GameScreen::OnDragged` names the same
/// events.
class GameScreenEvents {
 public:
  /// A press (true) or release (false) that started on the game screen.
  static inline Event<PointerEventData&, bool> OnTouchActivityChanged;
  static inline Event<PointerEventData&> OnDragged;
};

}  // namespace sw
