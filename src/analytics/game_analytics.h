#pragma once
// The names of the game's analytics events and of their parameters. A name with "{0}" takes a
// number in its place (FormatKey).
#include <string>
#include <string_view>

namespace sw::GameAnalytics {

struct Keys {
  static constexpr std::string_view LEVEL_START = "Level_start";
  static constexpr std::string_view LEVEL_FINISH = "Level_finish";
  static constexpr std::string_view LEVEL_TWIST_TIME = "level_{0}_twist_time";
  static constexpr std::string_view LEVEL_COLOR_TIME = "level_{0}_color_time";
  static constexpr std::string_view LEVEL_DECORATION_TIME = "level_{0}_decor_time";
  static constexpr std::string_view LEVEL_RESTART = "level_restart";
  static constexpr std::string_view SKIN_UNLOCKED = "skin_unlock";
  static constexpr std::string_view VIDEO_TRY_SHOW = "Video_try_show";
  static constexpr std::string_view VIDEO_SHOW = "Video_show";
  // Spelled as the dashboards already know it.
  static constexpr std::string_view RETENTION = "Retentionsd_{0}_day";
};

struct Params {
  static constexpr std::string_view LEVEL_NUMBER = "level_num";
  static constexpr std::string_view LEVEL_QUALITY = "quality";
  static constexpr std::string_view LEVEL_TIME = "time";
  static constexpr std::string_view VALUE = "value";
  static constexpr std::string_view PLACEMENT = "placement";
  static constexpr std::string_view TYPE = "type";
  static constexpr std::string_view COUNT_TRY_SHOW_VIDEO = "count";
  static constexpr std::string_view COUNT_SHOW_VIDEO = "count";
};

/// The key with its "{0}" replaced by the number.
inline std::string FormatKey(std::string_view key, long long number) {
  std::string out(key);
  if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(number));
  return out;
}

}  // namespace sw::GameAnalytics
