#pragma once
// The remote settings service: tuning values by key, fetched from a server now and then. Reads
// never wait: they answer from the values in force (the last good fetch, or what the previous run
// cached) or with the caller's default.
#include "platform/core/event.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sw {

/// One document of remote values: a JSON object whose members are each true/false, a number or a
/// text. Anything else is refused whole, so a half-understood document never mixes with good values.
class RemoteDocument {
 public:
  static constexpr std::size_t MAX_BYTES = 256 * 1024;
  using Value = std::variant<bool, double, std::string>;

  /// None, with the reason in `why`, when the text is too large, not JSON, not an object, or holds
  /// a member that is a list, an object or null.
  static std::optional<RemoteDocument> Parse(std::string_view text, std::string& why);

  /// None when the key is missing or holds another kind: an integer read wants a whole number in
  /// range, a float read any number, a bool read true or false, a text read a text.
  std::optional<bool> Bool(std::string_view key) const;
  std::optional<float> Float(std::string_view key) const;
  std::optional<int> Int(std::string_view key) const;
  std::optional<std::string> String(std::string_view key) const;

  std::size_t size() const { return values_.size(); }
  bool operator==(const RemoteDocument& o) const { return values_ == o.values_; }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

 private:
  const Value* Find(std::string_view key) const;
  std::map<std::string, Value, std::less<>> values_;
};

/// Where the values in force came from.
enum class RemoteValuesSource { Defaults, Cache, Server };
std::string_view RemoteValuesSourceName(RemoteValuesSource s);

struct RemoteSettingsStatus {
  /// Whether an address to fetch from is set.
  bool configured = false;
  RemoteValuesSource source = RemoteValuesSource::Defaults;
  bool fetching = false;
  int fetches = 0;
  /// The last finished fetch: whether its document was taken, the HTTP status, and why not.
  std::optional<bool> lastFetchTaken;
  int lastStatus = 0;
  std::string lastError;
};

class IRemoteSettings {
 public:
  virtual ~IRemoteSettings() = default;
  /// The value stored under the key, or the default when there is none of that kind.
  bool GetBool(std::string_view key, bool defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key, std::string defaultValue) const;

  /// Raised on the main thread each time a fetch has finished, taken or not, with: whether the
  /// values came from the server this time, whether any value changed, and the HTTP status of the
  /// answer (0 when none arrived).
  Event<bool, bool, int>& OnCompleted() { return completed_; }

  /// Starts a fetch when an address is set and none is running. Does nothing by default.
  virtual void Fetch() {}
  /// Main thread, once a frame: finishes a fetch that has ended. Does nothing by default.
  virtual void Update() {}
  virtual RemoteSettingsStatus Status() const { return {}; }

 protected:
  /// The values in force; derived services replace it whole.
  RemoteDocument values_;
  Event<bool, bool, int> completed_;
};

/// Values set by hand (tests, tools); Complete raises the notification as a fetch would.
class FixedRemoteSettings : public IRemoteSettings {
 public:
  void SetValues(RemoteDocument values) { values_ = std::move(values); }
  void Complete(bool fromServer, bool changed, int status) { completed_.Raise(fromServer, changed, status); }
};

}  // namespace sw
