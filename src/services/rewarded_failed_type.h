#pragma once
#include <string_view>

namespace sw {

/// Why a rewarded video could not be shown.
enum class RewardedFailedType { None = 0, NoInternet = 1, NoVideoAvailable = 2 };

constexpr std::string_view RewardedFailedTypeName(RewardedFailedType t) {
  switch (t) {
    case RewardedFailedType::None: return "None";
    case RewardedFailedType::NoInternet: return "NoInternet";
    case RewardedFailedType::NoVideoAvailable: return "NoVideoAvailable";
  }
  return "None";
}

}  // namespace sw
