/*
 * Lays out and lights the page dots, and turns horizontal drags into swipe events. Initialize must
 * run before SetSelected, which skips hidden dots and would leave a dot shown later with its old
 * colour and scale.
 */
#include "meta/gui_shop_screen_scroller.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace sw {

void GUIShopScreenScroller::Initialize(int pagesCount) {
  const int shown = std::min(pagesCount, static_cast<int>(_dots.size()));
  for (std::size_t i = 0; i < _dots.size(); ++i) {
    UIImage* dot = _dots[i].Get();
    if (!dot) continue;
    const int index = static_cast<int>(i);
    dot->gameObject()->SetActive(index < pagesCount);
    // Centres the shown dots: three at spacing 60 stand at -60, 0 and 60.
    if (auto* rt = dynamic_cast<RectTransform*>(dot->transform()))
      rt->SetAnchoredPosition({(static_cast<float>(index) - 0.5f * static_cast<float>(shown - 1)) * _dotSpacing, 0});
  }
}

void GUIShopScreenScroller::SetSelected(int selectedIndex) {
  _selected = selectedIndex;
  for (std::size_t i = 0; i < _dots.size(); ++i) {
    UIImage* dot = _dots[i].Get();
    if (!dot || !dot->gameObject()->activeSelf()) continue;
    const bool lit = static_cast<int>(i) == selectedIndex;
    dot->color = lit ? _selectedDotColor : _defaultDotColor;
    dot->transform()->SetLocalScale(lit ? _selectedScale : _defaultScale);
  }
}

int GUIShopScreenScroller::ShownDots() const {
  int n = 0;
  for (const auto& d : _dots)
    if (d.Get() && d.Get()->gameObject()->activeSelf()) ++n;
  return n;
}

void GUIShopScreenScroller::OnDrag(PointerEventData& eventData) {
  // Pixels to canvas units, so a swipe takes the same finger travel on every screen.
  Canvas* canvas = GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // At scale factor 2 a delta of 30 pixels is 15 units, past the default threshold of 10, while 16
  // pixels is 8 and does nothing. Each notification is judged alone; deltas are not summed.
  const float dx = scale > 0 ? eventData.delta.x / scale : eventData.delta.x;
  if (dx > _valueToSwipe)
    OnSwiped.Raise(false);
  else if (dx < -_valueToSwipe)
    OnSwiped.Raise(true);
}

}  // namespace sw
