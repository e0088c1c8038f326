#pragma once
// Counts every operator new of the benchmark process, so a benchmark can report what its loop
// allocates.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace sw::bench {

std::uint64_t AllocationCount();

/// The benchmark's timed loop over `frame`, with what the frames allocated once warm as the
/// counter `allocs_per_frame`.
template <class Frame>
void TimeFramesCountingAllocations(benchmark::State& state, Frame&& frame) {
  const std::uint64_t before = AllocationCount();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  const std::uint64_t allocations = AllocationCount() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

}  // namespace sw::bench
