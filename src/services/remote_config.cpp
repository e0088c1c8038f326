/*
 * Ties a remote value's lifetime to its asset: loading reads the value and subscribes to completed
 * fetches, each of which reads it again, and unloading undoes both.
 */
#include "services/remote_config.h"

#include "platform/services/services.h"

#include <spdlog/fmt/fmt.h>

namespace sw {

void RemoteConfig::Load() {
  loaded_ = true;
  // Reading first gives the asset a value even if no fetch ever completes.
  Initialize();
  subscription_ = Services::RemoteSettings().OnCompleted().Subscribe(
      [this](bool fromServer, bool changed, int status) { OnRemoteValuesUpdated(fromServer, changed, status); });
}

void RemoteConfig::Unload() {
  loaded_ = false;
  // Listening ends before the value is dropped, so no notification can fill it again.
  subscription_.Reset();
  Forget();
}

template <class T>
void RemoteConfigValue<T>::Read() {
  IRemoteSettings& service = Services::RemoteSettings();
  if constexpr (std::is_same_v<T, bool>)
    _value = service.GetBool(_key, _defaultValue);
  else if constexpr (std::is_same_v<T, float>)
    _value = service.GetFloat(_key, _defaultValue);
  else if constexpr (std::is_same_v<T, int>)
    _value = service.GetInt(_key, _defaultValue);
  else
    _value = service.GetString(_key, _defaultValue);
}

template <class T>
std::optional<std::string> RemoteConfigValue<T>::Describe() const {
  if (!_value) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>)
    return *_value ? "true" : "false";
  else if constexpr (std::is_same_v<T, std::string>)
    return *_value;
  else
    return fmt::format("{}", *_value);
}

// The template bodies live in this file, so a new value type needs an instantiation here and its
// extern line in the header.
template class RemoteConfigValue<bool>;
template class RemoteConfigValue<float>;
template class RemoteConfigValue<int>;
template class RemoteConfigValue<std::string>;

}  // namespace sw
