#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_event_data.h"

#include <vector>

namespace sw {

class UIImage;

/// The swipe surface under a category's pages and the row of page dots. A finger moving left
/// (the page follows it) goes to the next page, to the right.
class GUIShopScreenScroller : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  /// true: to the next page (right); false: to the previous one.
  Event<bool> OnSwiped;

  /// Horizontal movement, in canvas units, within one drag notification that counts as a swipe.
  float _valueToSwipe = 10;
  std::vector<Ref<UIImage>> _dots;
  Color _defaultDotColor = Color::White();
  Color _selectedDotColor = Color::White();
  Vector3 _defaultScale{1};
  Vector3 _selectedScale{1};
  /// Distance between neighbouring dots; the shown ones are centred on the row.
  float _dotSpacing = 60;

  /// Shows one dot per page.
  void Initialize(int pagesCount);
  void SetSelected(int selectedIndex);
  /// The shown dots, and which one is lit (-1 when none).
  int ShownDots() const;
  int SelectedDot() const { return _selected; }

  /// Takes a press anywhere on the pages, so the drag that follows is its own.
  void OnPointerDown(PointerEventData&) override {}
  void OnDrag(PointerEventData& eventData) override;

 private:
  int _selected = -1;
};

}  // namespace sw
