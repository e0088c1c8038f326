#pragma once
// Routes pointers to the topmost raycast target: down, up and drag go to the nearest handler up the
// tree from the hit graphic; a click fires when the pointer is released over the object it pressed.
#include "platform/core/event.h"
#include "platform/ui/pointer_event_data.h"

#include <cstdint>
#include <vector>

namespace sw {

class GameObject;
class Graphic;
struct InputEvent;

enum class PointerAction { Down, Move, Up, Cancel };

struct PointerInput {
  PointerAction action;
  int pointerId;
  Vector2 position;  // screen pixels, origin bottom-left
};

class EventSystem {
 public:
  /// The player asked to go back (Escape, a phone's back button), at the input stage.
  static inline Event<> OnBackPressed;

  /// Queue a pointer event for the next frame's input stage (the window and the harness use this).
  static void Enqueue(const PointerInput& input);
  /// What the window reports: pointer events are queued; focus loss, pause and resize let go of
  /// the held pointer (and drop what is queued) so nothing stays pressed.
  static void HandleInputEvent(const InputEvent& event);
  /// The frame's input stage: deliver everything queued.
  static void ProcessQueued();
  /// The topmost raycast target at a screen point, or null.
  static Graphic* RaycastTop(Vector2 screenPosition);
  /// True while any pointer is held.
  static bool AnyPointerDown();
  /// Lets go of every held pointer (focus loss, resize): each gets an up at its last position,
  /// never a click. Events still queued are dropped.
  static void ReleaseAll();
  /// Forgets every pointer and everything queued, without notifying anyone.
  static void Reset();
  /// The object that took the held pointer's press, or null.
  static GameObject* PressedObject();
  /// Queue a back action for the next frame's input stage, after the pointers queued before it.
  static void EnqueueBack();
  /// Presses so far that reached nothing: no graphic under them, or none that takes a press.
  static std::uint64_t MissedPressCount();
  /// Clicks delivered so far.
  static std::uint64_t ClickCount();
};

}  // namespace sw
