/*
 * Collects two parallel lists of per-frame costs in milliseconds, wall clock and CPU time of the
 * calling thread, and reduces them to a summary or to the slowest frames. Begin stores both
 * starting readings and End appends one sample to each list, so the two must pair up on the same
 * thread. The reports sort copies, which leaves the recorded frame order intact.
 */
#include "platform/core/frame_times.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace sw {

FrameTimes::FrameTimes() {
  // A long run grows these once in a while rather than every frame.
  wall_.reserve(4096);
  cpu_.reserve(4096);
}

double FrameTimes::ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void FrameTimes::Begin() {
  wallStart_ = std::chrono::steady_clock::now();
  cpuStart_ = ThreadCpuSeconds();
}

void FrameTimes::End() {
  double cpu = ThreadCpuSeconds() - cpuStart_;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  wall_.push_back(wall * 1000.0);
  cpu_.push_back(cpu * 1000.0);
}

FrameTimeSummary FrameTimes::Summarise(std::vector<double> samples) {
  FrameTimeSummary s;
  s.frames = samples.size();
  if (samples.empty()) return s;
  // Read before the sort, which loses the frame order.
  s.first = samples.front();
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  s.median = n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
  // The rank counts from one: 150 samples give ceil(148.5) = 149, so index 148.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  s.p99 = samples[std::max<std::size_t>(rank, 1) - 1];
  s.max = samples.back();
  return s;
}

std::vector<SlowFrame> FrameTimes::SlowestOf(const std::vector<double>& wall, const std::vector<double>& cpu,
                                             std::size_t count) {
  std::vector<SlowFrame> frames;
  // Starting at 1 leaves out the first frame. A cpu list shorter than wall reads as 0.
  for (std::size_t i = 1; i < wall.size(); ++i) frames.push_back({i, wall[i], i < cpu.size() ? cpu[i] : 0.0});
  const std::size_t n = std::min(count, frames.size());
  std::partial_sort(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(n), frames.end(),
                    [](const SlowFrame& a, const SlowFrame& b) {
                      return a.wallMs != b.wallMs ? a.wallMs > b.wallMs : a.index < b.index;
                    });
  frames.resize(n);
  return frames;
}

FrameTimeSummary FrameTimes::Wall() const { return Summarise(wall_); }
FrameTimeSummary FrameTimes::MainThread() const { return Summarise(cpu_); }

}  // namespace sw
