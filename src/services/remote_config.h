#pragma once
// Remote values: tuning values that can change without a new build. Each is a small settings
// asset that names a key of the remote settings service, carries a default, and holds the value in
// force. A component that uses one holds the shared asset and reads Value() when it needs it.
//
// Loading the asset reads the value (the service's cached or fetched value for the key, else the
// default) and listens for the service's completion notification; every notification reads it
// again, whatever it reports. Unloading stops listening and forgets the value.
#include "platform/core/event.h"

#include <optional>
#include <string>
#include <string_view>

namespace sw {

class RemoteConfig {
 public:
  explicit RemoteConfig(std::string key) : _key(std::move(key)) {}
  virtual ~RemoteConfig() = default;
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  const std::string& Key() const { return _key; }
  bool IsLoaded() const { return loaded_; }
  /// The asset is loaded: Initialize(), then listen to the service's completion notification.
  void Load();
  /// The asset is unloaded: stop listening; the value is forgotten.
  void Unload();
  /// The value in force as text ("true", "0.5", "easy"), or none before the first read (the report).
  virtual std::optional<std::string> Describe() const = 0;

 protected:
  /// Reads the value for the first time.
  virtual void Initialize() {}
  /// The service finished a fetch. The arguments are not looked at: the value is read again.
  virtual void OnRemoteValuesUpdated(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse) {}
  virtual void Forget() = 0;

  std::string _key;

 private:
  EventSubscription subscription_;
  bool loaded_ = false;
};

/// The four kinds differ only in the type of the value.
template <class T>
class RemoteConfigValue : public RemoteConfig {
 public:
  RemoteConfigValue(std::string key, T defaultValue)
      : RemoteConfig(std::move(key)), _defaultValue(std::move(defaultValue)) {}
  /// Empty until the asset has been loaded.
  const std::optional<T>& Value() const { return _value; }
  const T& DefaultValue() const { return _defaultValue; }
  std::optional<std::string> Describe() const override;

 protected:
  void Initialize() override { Read(); }
  void OnRemoteValuesUpdated(bool, bool, int) override { Read(); }
  void Forget() override { _value.reset(); }

  T _defaultValue;
  std::optional<T> _value;

 private:
  void Read();
};

using RemoteConfigBool = RemoteConfigValue<bool>;
using RemoteConfigFloat = RemoteConfigValue<float>;
using RemoteConfigInt = RemoteConfigValue<int>;
using RemoteConfigString = RemoteConfigValue<std::string>;

extern template class RemoteConfigValue<bool>;
extern template class RemoteConfigValue<float>;
extern template class RemoteConfigValue<int>;
extern template class RemoteConfigValue<std::string>;

}  // namespace sw
