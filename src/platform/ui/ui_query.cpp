/*
 * Finds live buttons and labels under the root canvases and reads their names, texts and screen
 * positions. The queries share one walk over the canvases, and Click turns a found button's centre
 * into queued pointer events rather than calling the button itself.
 */
#include "platform/ui/ui_query.h"

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace sw {

namespace {

template <class T>
std::vector<T*> ActiveInCanvases() {
  std::vector<T*> out;
  for (Canvas* canvas : Canvas::RootCanvases())
    for (T* c : canvas->GetComponentsInChildren<T>(false))
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

bool OnScreen(const Component& c) {
  const auto* rt = dynamic_cast<const RectTransform*>(c.transform());
  if (!rt) return false;
  const Rect r = rt->ScreenRect();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The comparisons are strict, so a rect that only touches an edge is off screen: x = -100 with
  // width 100 ends at 0 and fails.
  return r.width > 0 && r.height > 0 && r.x < w && r.y < h && r.x + r.width > 0 && r.y + r.height > 0;
}

// The cast is unchecked; callers must have made sure that the button's transform is a
// RectTransform.
Vector2 CentreOf(const Button& b) { return static_cast<const RectTransform*>(b.transform())->ScreenRect().center(); }

}  // namespace

std::vector<std::string> UIQuery::ActiveButtonNames() {
  std::vector<std::string> out;
  for (Button* b : ActiveInCanvases<Button>())
    if (b->IsInteractable() && OnScreen(*b)) out.push_back(b->name());
  return out;
}

std::optional<Vector2> UIQuery::ButtonScreenCenter(const std::string& name) {
  const Button* fallback = nullptr;
  for (Button* b : ActiveInCanvases<Button>()) {
    // The transform check is what makes CentreOf valid for the fallback too.
    if (b->name() != name || !dynamic_cast<const RectTransform*>(b->transform())) continue;
    if (b->IsInteractable() && OnScreen(*b)) return CentreOf(*b);
    // Remembers just the first match, and the search goes on for a usable one.
    if (!fallback) fallback = b;
  }
  if (fallback) return CentreOf(*fallback);
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> UIQuery::ActiveLabels() {
  std::vector<std::pair<std::string, std::string>> out;
  for (Text* t : ActiveInCanvases<Text>()) out.emplace_back(t->name(), t->text());
  return out;
}

bool UIQuery::Click(const std::string& name, int pointerId) {
  const std::optional<Vector2> centre = ButtonScreenCenter(name);
  if (!centre) return false;
  // The fallback button is pressed as well, so true means the events were queued, not that the
  // button reacted.
  EventSystem::Enqueue({PointerAction::Down, pointerId, *centre});
  EventSystem::Enqueue({PointerAction::Up, pointerId, *centre});
  return true;
}

}  // namespace sw
