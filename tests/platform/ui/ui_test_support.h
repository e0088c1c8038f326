/*
 * Test positions are given in canvas units and turned into pixels on their way into the event
 * queue. The queue is drained by the input hook that the fixture installs, so a touch reaches its
 * handlers only when a frame is stepped. Recorders attached to objects then keep what arrived, in
 * order, for the test to compare.
 */
#pragma once
// A phone-sized screen with one canvas, plus helpers to build widgets and touch them like a player.
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sw::test {

// The cast is unchecked, so the object must have been made with a RectTransform, as MakeCanvas
// does.
inline RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
inline RectTransform* RT(Component* c) { return RT(c->gameObject()); }

// The tolerance applies to each of the four numbers on its own, and a failure prints both
// rectangles.
inline ::testing::AssertionResult RectNear(const Rect& got, const Rect& want, float eps = 1e-3f) {
  if (std::abs(got.x - want.x) <= eps && std::abs(got.y - want.y) <= eps && std::abs(got.width - want.width) <= eps &&
      std::abs(got.height - want.height) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rect {" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                                       << "}, expected {" << want.x << ", " << want.y << ", " << want.width << ", "
                                       << want.height << "}";
}

/// Records every pointer notification it gets; hooks let a test act inside one.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler,
                        public IPointerClickHandler {
 public:
  // Holds a copy of the event as it was at the time of the call, so later changes to the live
  // event do not alter the record.
  struct Call {
    std::string what;
    PointerEventData data;
  };
  std::vector<Call> calls;
  std::function<void(PointerRecorder&)> onDown;

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.what);
    return out;
  }
  void OnPointerDown(PointerEventData& e) override {
    calls.push_back({"down", e});
    // The hook runs after the call is stored, so it already finds its own "down" in the list. An
    // unset hook is skipped.
    if (onDown) onDown(*this);
  }
  void OnPointerUp(PointerEventData& e) override { calls.push_back({"up", e}); }
  void OnDrag(PointerEventData& e) override { calls.push_back({"drag", e}); }
  void OnPointerClick(PointerEventData& e) override { calls.push_back({"click", e}); }
};

/// 1080 × 1920 pixels: the canvas is 1440 × 2560 units at a scale factor of 0.75.
class UITest : public EngineTest {
 protected:
  // 1080 / 1440 and 1920 / 2560 both give 0.75. Px and the touch helpers rely on it, so they fit
  // only the screen size set in SetUp.
  static constexpr float SCALE = 0.75f;

  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    // The engine must exist before its hook can be set. Without this hook, stepping a frame would
    // leave the queued touches undelivered.
    engine->hooks().input = [] { EventSystem::ProcessQueued(); };
    canvas = MakeCanvas("Canvas");
  }

  // The canvas is a root object with a RectTransform, which RT and the layout of its children rely
  // on.
  GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
  }

  /// A solid image at a canvas-unit rectangle of its parent (bottom-left anchored).
  UIImage* Image(Transform* parent, const std::string& name, Rect r, Color color = Color::White()) {
    GameObject* go = CreateUIObject(name, parent);
    RT(go)->Place({0, 0}, r.size(), r.min());
    auto* img = go->AddComponent<UIImage>();
    img->color = color;
    return img;
  }
  UIImage* Image(const std::string& name, Rect r, Color color = Color::White()) {
    return Image(canvas->transform(), name, r, color);
  }

  /// Canvas units to screen pixels on this screen.
  static Vector2 Px(Vector2 canvasPoint) { return canvasPoint * SCALE; }

  // Only queues the event; no frame passes. Several calls before one Step therefore land in the
  // same frame, and different ids stand for different fingers.
  void Send(PointerAction action, Vector2 canvasPoint, int id = 0) {
    EventSystem::Enqueue({action, id, Px(canvasPoint)});
  }
  void Down(Vector2 p, int id = 0) {
    Send(PointerAction::Down, p, id);
    Step();
  }
  void Move(Vector2 p, int id = 0) {
    Send(PointerAction::Move, p, id);
    Step();
  }
  void Up(Vector2 p, int id = 0) {
    Send(PointerAction::Up, p, id);
    Step();
  }
  // Press and release arrive within one frame here, whereas Down followed by Up spreads them over
  // two.
  void Tap(Vector2 p, int id = 0) {
    Send(PointerAction::Down, p, id);
    Send(PointerAction::Up, p, id);
    Step();
  }

  GameObject* canvas = nullptr;
};

}  // namespace sw::test
