#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/pointer_event_data.h"

namespace sw {

/// The "hold to wind" hint: shown until the first touch, again a while after each release, and
/// gone for good once the finish button has appeared.
class GUITutorialController : public Component {
 public:
  Ref<GameObject> _tutorialObject;
  float _delayBeforeShow = 1.5f;

  bool IsTutorialAvailable() const { return _isTutorialAvailable; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GameScreen_OnTouchActivityChanged(PointerEventData& eventData, bool isTouched);
  void GameScreen_OnFinishButtonAppeared();
  void SetHint(bool visible);
  void StopShowTask();
  Task ShowTask();

  bool _isTutorialAvailable = false;
  TaskHandle _showTask;
};

}  // namespace sw
