#include "platform/ui/event_system.h"

#include "platform/core/engine.h"
#include "platform/render/input_event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_order.h"

#include <optional>

namespace sw {

namespace {

// The one pointer that counts: the game is played with one finger, so the first finger down owns
// the UI until it lifts. Targets are Refs because handlers may switch objects off or destroy them.
struct HeldPointer {
  int id = 0;
  Vector2 position{0};
  Vector2 pressPosition{0};
  Ref<GameObject> press;
  Ref<GameObject> click;
  Ref<GameObject> drag;
  bool dragging = false;
};

struct EventSystemState {
  // A back action rides in the queue as a pointer-less entry, so it keeps its place among the presses.
  std::vector<std::optional<PointerInput>> queue;
  std::optional<HeldPointer> held;
  // Moves on whenever the system is let go of or reset, so a delivery in progress notices.
  std::uint64_t generation = 0;
  std::uint64_t missedPresses = 0;
  std::uint64_t clicks = 0;
};

EventSystemState& State() { return Engine::Current().Module<EventSystemState>(); }

// Teardown may reset the system after its engine has gone; there is nothing left to let go of then.
EventSystemState* StateOrNull() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->Module<EventSystemState>() : nullptr;
}

template <class I>
bool Handles(const GameObject& go) {
  for (auto& c : go.components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The nearest object, from `from` up, with an active component implementing I.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    if (Handles<I>(*t->gameObject())) return t->gameObject();
  return nullptr;
}

// Every active component of `go` implementing I hears the event (a Button and a game script on
// one object both see the press). Handlers may switch objects off or destroy them meanwhile, so
// the list is a snapshot of Refs and each is checked before its call.
template <class I, class F>
void Deliver(GameObject* go, F&& call) {
  if (!go) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.push_back(c->ref());
  for (auto& r : targets) {
    Component* c = r.Get();
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
  }
}

PointerEventData MakeData(const HeldPointer& p, Vector2 delta) {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.delta = delta;
  d.pressPosition = p.pressPosition;
  d.pointerPress = p.press.Get();
  d.dragging = p.dragging;
  return d;
}

void Release(EventSystemState& st, Vector2 position, bool allowClick) {
  HeldPointer p = std::move(*st.held);
  st.held.reset();
  const Vector2 delta = position - p.position;
  p.position = position;
  const std::uint64_t generation = st.generation;
  // The up goes to whatever took the press, wherever the finger is now.
  PointerEventData up = MakeData(p, delta);
  Deliver<IPointerUpHandler>(p.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
  if (!allowClick || st.generation != generation) return;
  GameObject* pressedClick = p.click.Get();
  if (!pressedClick) return;
  Graphic* hit = EventSystem::RaycastTop(position);
  if (!hit || FindHandler<IPointerClickHandler>(hit->gameObject()) != pressedClick) return;
  PointerEventData click = MakeData(p, Vector2(0));
  ++st.clicks;
  Deliver<IPointerClickHandler>(pressedClick, [&](IPointerClickHandler& h) { h.OnPointerClick(click); });
}

void Down(EventSystemState& st, const PointerInput& in) {
  if (st.held) {
    // Another finger while one is held: ignored, it must neither press nor steal the first.
    if (st.held->id != in.pointerId) return;
    // The same pointer down again means its up got lost (released outside the window).
    Release(st, st.held->position, false);
  }
  HeldPointer p;
  p.id = in.pointerId;
  p.position = p.pressPosition = in.position;
  GameObject* down = nullptr;
  if (Graphic* hit = EventSystem::RaycastTop(in.position)) {
    GameObject* go = hit->gameObject();
    down = FindHandler<IPointerDownHandler>(go);
    GameObject* click = FindHandler<IPointerClickHandler>(go);
    GameObject* drag = FindHandler<IDragHandler>(go);
    // Without a down handler the click handler still takes the press, so it hears the up.
    GameObject* press = down ? down : click;
    if (press) p.press = press->ref();
    if (click) p.click = click->ref();
    if (drag) p.drag = drag->ref();
  }
  if (!p.press) ++st.missedPresses;
  st.held = std::move(p);
  if (down) {
    PointerEventData data = MakeData(*st.held, Vector2(0));
    Deliver<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  }
}

void Move(EventSystemState& st, const PointerInput& in) {
  if (!st.held || st.held->id != in.pointerId) return;
  HeldPointer& p = *st.held;
  const Vector2 delta = in.position - p.position;
  p.position = in.position;
  GameObject* drag = p.drag.Get();
  if (!drag) return;
  p.dragging = true;
  PointerEventData data = MakeData(p, delta);
  Deliver<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void Process(EventSystemState& st, const PointerInput& in) {
  switch (in.action) {
    case PointerAction::Down: Down(st, in); break;
    case PointerAction::Move: Move(st, in); break;
    case PointerAction::Up:
    case PointerAction::Cancel:
      if (st.held && st.held->id == in.pointerId) Release(st, in.position, in.action == PointerAction::Up);
      break;
  }
}

}  // namespace

void EventSystem::Enqueue(const PointerInput& input) { State().queue.push_back(input); }

void EventSystem::HandleInputEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::PointerDown: Enqueue({PointerAction::Down, e.pointerId, e.position}); break;
    case InputEventType::PointerMove: Enqueue({PointerAction::Move, e.pointerId, e.position}); break;
    case InputEventType::PointerUp: Enqueue({PointerAction::Up, e.pointerId, e.position}); break;
    case InputEventType::PointerCancel: Enqueue({PointerAction::Cancel, e.pointerId, e.position}); break;
    case InputEventType::FocusLost:
    case InputEventType::Pause:
    case InputEventType::Resize: ReleaseAll(); break;
    case InputEventType::Back: EnqueueBack(); break;
    default: break;
  }
}

void EventSystem::ProcessQueued() {
  EventSystemState& st = State();
  if (st.queue.empty()) return;
  // Handlers may queue more (for the next frame) or let everything go (dropping the rest).
  std::vector<std::optional<PointerInput>> batch = std::move(st.queue);
  st.queue.clear();
  const std::uint64_t generation = st.generation;
  for (const std::optional<PointerInput>& in : batch) {
    if (st.generation != generation) break;
    if (in)
      Process(st, *in);
    else
      EventSystem::OnBackPressed.Raise();
  }
}

Graphic* EventSystem::RaycastTop(Vector2 screenPosition) {
  std::vector<GraphicOrder::Entry> order;
  GraphicOrder::Collect(order);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!it->raycastable) continue;
    if (it->graphic->rectTransform()->ContainsScreenPoint(screenPosition)) return it->graphic;
  }
  return nullptr;
}

bool EventSystem::AnyPointerDown() {
  EventSystemState* st = StateOrNull();
  return st && st->held.has_value();
}

void EventSystem::ReleaseAll() {
  EventSystemState* state = StateOrNull();
  if (!state) return;
  EventSystemState& st = *state;
  ++st.generation;
  st.queue.clear();
  if (st.held) Release(st, st.held->position, false);
}

void EventSystem::Reset() {
  EventSystemState* st = StateOrNull();
  if (!st) return;
  ++st->generation;
  st->queue.clear();
  st->held.reset();
}

void EventSystem::EnqueueBack() { State().queue.push_back(std::nullopt); }

std::uint64_t EventSystem::MissedPressCount() {
  EventSystemState* st = StateOrNull();
  return st ? st->missedPresses : 0;
}

std::uint64_t EventSystem::ClickCount() {
  EventSystemState* st = StateOrNull();
  return st ? st->clicks : 0;
}

GameObject* EventSystem::PressedObject() {
  EventSystemState* st = StateOrNull();
  return st && st->held ? st->held->press.Get() : nullptr;
}

}  // namespace sw
