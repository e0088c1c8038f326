#pragma once
#include "gui/gui_screen.h"
#include "model/game_screen_events.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/text.h"

namespace sw {

/// The screen shown while a level is played, and the touch surface of the whole game: every press,
/// release and drag that starts on it is republished through its static events.
class GameScreen : public GUIScreen,
                   public GameScreenEvents,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IDragHandler {
 public:
  GameScreen() { _screenType = ScreenTypes::Game; }

  static inline Event<> OnFinishButtonAppeared;

  Ref<Button> _finishBtn;
  float _delayBeforeFinishBtnAppear = 2.0f;
  Ref<Text> _levelLabel;
  Ref<Button> _homeButton;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void FinishButtonHandler();

  bool IsTouched() const { return _isTouched; }
  float HoldTime() const { return _holdTime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task FinishButtonTask();
  bool _isTouched = false;
  float _holdTime = 0;
};

}  // namespace sw
