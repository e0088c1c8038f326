#pragma once
// Turns the game's events into analytics events: level start and finish with the stage times and
// the quality, restarts, skins that became owned, rewarded-video attempts and shows, and a daily
// retention marker. It keeps no state of its own: the video counters, the first run's date and
// the last day reported are persisted values.
#include "model/saves/date_time.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/services/analytics.h"

#include <functional>
#include <string>
#include <string_view>

namespace sw {

class Level;
class ShopItemSettings;

class GameAnalyticsController : public Component {
 public:
  /// Levels past this one send no stage times, only their finish.
  static constexpr int LAST_LEVEL_WITH_STAGE_TIMES = 10;
  /// The retention check waits this long after the controller becomes active.
  static constexpr float RETENTION_CHECK_DELAY = 1.0f;

  /// The local time the retention check reads; null: the machine's clock. Tests set their own.
  std::function<DateTime()> _clock;

  /// Sends a named event with its parameters, or without any when params is null.
  static void SendEvent(std::string_view key, const AnalyticsParams* params);
  /// The daily step of the retention check (normally run by the frame task).
  void CheckRetention();

 protected:
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Level_OnLevelStarted(Level* level);
  void OnBeforeRestart();
  void CurrentLevel_OnValueChanged(int currentLevel);
  void AdvertisingManager_OnTryShowRewarded(const std::string& placement);
  void AdvertisingManager_OnShowRewarded(const std::string& placement);
  void StoreController_OnItemBought(ShopItemSettings* item);
  Task RetentionTask();
  DateTime Now() const;
};

}  // namespace sw
