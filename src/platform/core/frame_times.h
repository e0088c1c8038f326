#pragma once
// The game's own account of what its frames cost: wall time and the main thread's CPU time of
// every frame of a run, summarised as median, 99th percentile and maximum.
#include <chrono>
#include <cstddef>
#include <vector>

namespace sw {

struct FrameTimeSummary {
  std::size_t frames = 0;
  /// Milliseconds. The median of an even count is the mean of the middle two; p99 is the nearest
  /// rank (the smallest sample at or above 99 % of the frames).
  double median = 0, p99 = 0, max = 0;
  /// The first frame alone (it builds the first scene, so it is the slow one by design).
  double first = 0;
};

/// One frame of a run: its index (the first frame is 0) and what it cost.
struct SlowFrame {
  std::size_t index = 0;
  double wallMs = 0, mainThreadMs = 0;
  bool operator==(const SlowFrame&) const = default;
};

class FrameTimes {
 public:
  FrameTimes();
  /// Brackets one frame on the calling thread.
  void Begin();
  void End();

  std::size_t frames() const { return wall_.size(); }
  FrameTimeSummary Wall() const;
  FrameTimeSummary MainThread() const;
  /// The main thread's CPU time so far, in seconds (all of it, not only inside frames).
  static double ThreadCpuSeconds();

  static FrameTimeSummary Summarise(std::vector<double> samples);
  /// The count slowest frames by wall time after the first (which builds the first scene),
  /// slowest first; of equally slow ones the earlier.
  std::vector<SlowFrame> Slowest(std::size_t count) const { return SlowestOf(wall_, cpu_, count); }
  static std::vector<SlowFrame> SlowestOf(const std::vector<double>& wall, const std::vector<double>& cpu,
                                          std::size_t count);

 private:
  std::chrono::steady_clock::time_point wallStart_;
  double cpuStart_ = 0;
  std::vector<double> wall_, cpu_;
};

}  // namespace sw
