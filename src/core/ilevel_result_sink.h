#pragma once

namespace sw {

struct LevelResultInfo;

/// Where a finished level's result goes above the core: kept on the coil, stored with the spool
/// in the collection, shown on the result screen. The game scene's builder lists the sinks on the
/// game controller in the order the level hands the result to them.
class ILevelResultSink {
 public:
  virtual ~ILevelResultSink() = default;
  virtual void OnLevelResult(const LevelResultInfo& result) = 0;
};

}  // namespace sw
