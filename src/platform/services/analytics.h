#pragma once
// The analytics event service and the install-attribution service as the game sees them: named
// events with a few parameters, handed over without waiting for a result, and an attribution
// instance per key that is asked to connect.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sw {

/// What a parameter may hold: a 32-bit integer, a 32-bit float or a text.
using AnalyticsValue = std::variant<std::int32_t, float, std::string>;
/// Parameters in the order they are sent.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

/// One thing the service was handed: an event of the game ("event") or an attribution start
/// ("attribution"). No parameters is not the same as an empty list.
struct AnalyticsRecord {
  std::string kind;
  std::string name;
  std::optional<AnalyticsParams> params;
};

struct AnalyticsStatus {
  /// Events of the game handed over this run, by name.
  std::map<std::string, int, std::less<>> counts;
  /// The newest records, oldest first (at most RECENT of them).
  static constexpr std::size_t RECENT = 10;
  std::deque<AnalyticsRecord> recent;
  int attributionConnects = 0;
  /// The log file's name in the data directory (empty: none is kept) and the lines written to it.
  std::string file;
  std::size_t linesWritten = 0;
  /// Whether a collector address is set, and its queue: events waiting, batches taken, events
  /// dropped because the queue was full.
  bool collector = false;
  std::size_t waiting = 0;
  int delivered = 0;
  std::size_t dropped = 0;
};

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  /// Hands the event over and returns at once. params null: an event without parameters.
  virtual void SendEvent(std::string_view name, const AnalyticsParams* params) = 0;
  /// Main thread, once a frame, with a steady clock in seconds.
  virtual void Update(double now) { (void)now; }
  /// The game is going to the background: what waits to be sent goes at the next Update.
  virtual void FlushSoon() {}
  virtual AnalyticsStatus Status() const { return {}; }
};

/// Forgets every event: the default until the composition root installs a service.
class NullAnalytics : public IAnalytics {
 public:
  void SendEvent(std::string_view, const AnalyticsParams*) override {}
};

/// The attribution SDK's instance for one key.
class IAttributionInstance {
 public:
  virtual ~IAttributionInstance() = default;
  virtual void Connect() = 0;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  /// The instance for that key; it lives as long as the service.
  virtual IAttributionInstance* GetInstance(std::string_view apiKey) = 0;
};

/// Connects nowhere: the default until the composition root installs a service.
class NullAttribution : public IAttribution {
 public:
  IAttributionInstance* GetInstance(std::string_view apiKey) override;

 private:
  struct Instance : IAttributionInstance {
    void Connect() override {}
  };
  Instance instance_;
};

/// A float as the double with the fewest digits that reads back as the same float, so that 0.85f
/// is written 0.85 and not 0.8500000238418579.
double ShortestDouble(float value);

}  // namespace sw
