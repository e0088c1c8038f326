#pragma once
#include "platform/core/math.h"

namespace sw {

class GameObject;

/// One pointer notification of the UI layer. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0};
  /// Movement since the previous notification of this pointer.
  Vector2 delta{0};
  Vector2 pressPosition{0};
  /// The object that received the pointer-down, once there is one.
  GameObject* pointerPress = nullptr;
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace sw
