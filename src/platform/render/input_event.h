#pragma once
// What the display reports each frame: one pointer stream for mouse and touch, plus app events.
#include "platform/core/math.h"

#include <cstdint>

namespace sw {

enum class InputEventType : std::uint8_t {
  PointerDown,
  PointerMove,
  PointerUp,
  /// The pointer ended without a release the game should act on (focus lost, left the window).
  PointerCancel,
  FocusGained,
  FocusLost,
  Pause,
  Resume,
  /// `width` × `height` is the new drawable size in pixels.
  Resize,
  /// The player asked to go back: Escape on a keyboard, the back button of a phone.
  Back,
  Quit,
};

struct InputEvent {
  static constexpr int MOUSE_POINTER_ID = 0;
  /// Touch finger i (0-based, lowest free index first) is pointer FIRST_TOUCH_POINTER_ID + i.
  static constexpr int FIRST_TOUCH_POINTER_ID = 1;

  InputEventType type = InputEventType::PointerMove;
  int pointerId = MOUSE_POINTER_ID;
  /// Drawable pixels, origin bottom-left.
  Vector2 position{0.0f};
  int width = 0;
  int height = 0;

  static InputEvent Pointer(InputEventType type, int id, const Vector2& position) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = position;
    return e;
  }
  static InputEvent Resize(int width, int height) {
    InputEvent e;
    e.type = InputEventType::Resize;
    e.width = width;
    e.height = height;
    return e;
  }
  static InputEvent Of(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
  }
  bool IsPointer() const { return type <= InputEventType::PointerCancel; }
};

}  // namespace sw
