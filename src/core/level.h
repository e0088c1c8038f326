#pragma once
#include "model/level_state.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/pointer_event_data.h"

#include <map>
#include <string>

namespace sw {

class IngameKey;
class LevelForm;

/// One puzzle: twist, colour, decoration, result. Built from a template by the levels manager.
class Level : public Component {
 public:
  static inline Event<LevelState> OnLevelStateChanged;
  static inline Event<Level*> OnLevelStarted;

  // Authored in the template.
  Ref<LevelForm> _levelForm;
  std::string _spoolMaterialId;
  int _index = 0;

  void Initialize(int leveIndex, bool withChestKey);

  int LevelIndex() const { return _levelIndex; }
  int Index() const { return _index; }
  LevelState CurrentLevelState() const { return _currentLevelState; }
  const std::string& SpoolMaterialId() const { return _spoolMaterialId; }
  const std::map<LevelState, float>& TimeByStage() const { return _timeByStage; }
  float CurrentStageTime() const { return _currentStageTime; }
  bool IsStarted() const { return _isStarted; }
  bool IsResultAvailable() const { return _isResultAvailable; }
  IngameKey* Key() const { return _key.Get(); }
  /// The coil's measured progress; 0 until a progress measure is attached to the coil.
  float Progress() const;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  void GameEvents_OnLevelFinished();
  void GameScreen_OnTouchActivityChanged(PointerEventData& eventData, bool isTouched);
  void SetState(LevelState state);
  Task FinishSequence();

  LevelState _currentLevelState = LevelState::None;
  int _levelIndex = 0;
  float _currentStageTime = 0;
  bool _isStarted = false;
  bool _isActive = true;
  std::map<LevelState, float> _timeByStage;
  Ref<IngameKey> _key;
  bool _isResultAvailable = false;
};

}  // namespace sw
