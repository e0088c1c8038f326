#pragma once
#include "gui/gui_screen.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event_data.h"

namespace sw {

/// The gallery's 2D side over the rooms: the whole screen takes sideways drags as swipes, the
/// label layer and the room dots sit on it, and the back button returns to the game scene.
class GalleryScreen : public GUIScreen, public IDragHandler {
 public:
  GalleryScreen() { _screenType = ScreenTypes::Gallery; }

  /// Horizontal pixels within one drag event that make a swipe.
  float _valueToSwipe = 30.0f;
  Ref<Button> _backButton;

  /// true: the finger moved right, the previous room slides in from the left.
  static inline Event<bool> OnSwiped;

  Button* BackButton() const override { return _backButton.Get(); }
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
};

}  // namespace sw
