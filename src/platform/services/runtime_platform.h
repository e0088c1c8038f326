#pragma once
#include <string_view>

namespace sw {

/// The kind of device the game was built for: settings that differ per store (ad units) pick theirs by it.
enum class RuntimePlatform { Android, IOS, Desktop };

constexpr RuntimePlatform CurrentRuntimePlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
  return RuntimePlatform::IOS;
#else
  return RuntimePlatform::Desktop;
#endif
}

constexpr std::string_view RuntimePlatformName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IOS: return "ios";
    case RuntimePlatform::Desktop: return "desktop";
  }
  return "desktop";
}

}  // namespace sw
