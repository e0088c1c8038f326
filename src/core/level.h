#pragma once
#include "core/ilevel_progress.h"
#include "model/level_progress_settings.h"
#include "model/level_result_info.h"
#include "model/level_state.h"
#include "model/result_stars_settings.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/pointer_event_data.h"

#include <map>
#include <memory>
#include <optional>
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
  std::shared_ptr<const LevelProgressSettings> _levelProgressSettings;
  std::shared_ptr<const ResultStarsSettings> _resultStarsSettings;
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
  /// The coil's measured progress; 0 when the game has no progress measure.
  float Progress() const;
  /// What that progress is made of, measured now; none when the game has no progress measure.
  std::optional<ProgressBreakdown> Breakdown() const;
  const LevelProgressSettings* GetLevelProgressSettings() const { return _levelProgressSettings.get(); }
  const ResultStarsSettings* GetResultStarsSettings() const { return _resultStarsSettings.get(); }
  /// The result built when the level ended, or none before.
  const std::optional<LevelResultInfo>& ResultInfo() const { return _levelResultInfo; }
  /// The result a given progress gives on this level: its tier and stars, played as LevelIndex.
  LevelResultInfo BuildResult(float progress) const;
  /// The same for a measured breakdown: its progress, and the breakdown kept with the result.
  LevelResultInfo BuildResult(const ProgressBreakdown& breakdown) const;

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
  Ref<ILevelProgress> _progressController;
  std::optional<LevelResultInfo> _levelResultInfo;
};

}  // namespace sw
