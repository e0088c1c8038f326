/*
 * Checks how recorded frame times are condensed into a summary and a list of the slowest frames.
 * The static functions get fixed samples, for which exact results can be worked out by hand. One
 * test times real work through Begin and End, and compares only loosely because such times vary
 * from run to run.
 */
#include "platform/core/frame_times.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace sw;

TEST(FrameTimes, SummaryTakesMedianNearestRankP99MaxAndFirst) {
  struct Case {
    const char* name;
    std::vector<double> samples;
    double median, p99, max, first;
  };
  std::vector<double> hundred(100);
  std::iota(hundred.begin(), hundred.end(), 1.0);  // 1..100, already sorted
  std::vector<double> spike(200, 2.0);
  spike[0] = 40.0;    // the first frame builds the scene
  spike[150] = 90.0;  // one stall in 200 stays out of p99's rank 198, yet is the max
  // The nearest rank for p99 is 0.99 * n rounded up: 99 of 100, 198 of 200 and 4 of 4. In spike
  // the 198 samples of 2 fill the ranks up to 198, and 40 and 90 take the last two.
  const Case cases[] = {
      {"none", {}, 0, 0, 0, 0},
      {"one", {5.0}, 5, 5, 5, 5},
      {"odd count unsorted", {3.0, 1.0, 2.0}, 2, 3, 3, 3},
      {"even count averages the middle two", {4.0, 1.0, 3.0, 2.0}, 2.5, 4, 4, 4},
      {"hundred", hundred, 50.5, 99, 100, 1},
      {"first and one stall", spike, 2, 2, 90, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameTimeSummary s = FrameTimes::Summarise(c.samples);
    EXPECT_EQ(s.frames, c.samples.size());
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.p99, c.p99);
    EXPECT_DOUBLE_EQ(s.max, c.max);
    EXPECT_DOUBLE_EQ(s.first, c.first);
  }
}

TEST(FrameTimes, EachBracketedFrameIsOneSampleOfWallAndThreadTime) {
  FrameTimes times;
  for (int i = 0; i < 3; ++i) {
    times.Begin();
    // The volatile keeps the loop from being optimised away, so that the frame has CPU time to
    // measure.
    volatile double sink = 0;
    for (int k = 0; k < 200000; ++k) sink = sink + k;
    times.End();
  }
  EXPECT_EQ(times.frames(), 3u);
  FrameTimeSummary wall = times.Wall(), cpu = times.MainThread();
  EXPECT_EQ(cpu.frames, 3u);
  EXPECT_GT(cpu.max, 0.0);
  // The thread cannot spend more CPU time than the wall clock saw pass (a little slack for the
  // clocks' own granularity).
  EXPECT_LE(cpu.max, wall.max + 0.5);
}

TEST(FrameTimes, SlowestAreTheSlowestFramesAfterTheFirstSlowestFirst) {
  struct Case {
    const char* name;
    std::vector<double> wall;
    std::size_t count;
    std::vector<std::size_t> indices;
  };
  const Case cases[] = {
      {"none", {}, 5, {}},
      {"only the first, which is left out", {90.0}, 5, {}},
      {"fewer than asked", {90.0, 3.0, 7.0}, 5, {2, 1}},
      {"the first is never among them", {90.0, 3.0, 60.0, 1.0, 55.0, 2.0}, 2, {2, 4}},
      {"equally slow: the earlier first", {1.0, 4.0, 9.0, 4.0, 9.0}, 3, {2, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> cpu(c.wall.size());
    // Adding the index gives equally slow frames different CPU times, so one paired with the wrong
    // frame is caught: in the last case frames 1 and 3 both have a wall time of 4 but get 2 + 1 =
    // 3 and 2 + 3 = 5.
    for (std::size_t i = 0; i < cpu.size(); ++i) cpu[i] = c.wall[i] / 2 + static_cast<double>(i);
    const std::vector<SlowFrame> slowest = FrameTimes::SlowestOf(c.wall, cpu, c.count);
    // The sizes must agree before the loop uses k to index the expected list.
    ASSERT_EQ(slowest.size(), c.indices.size());
    for (std::size_t k = 0; k < slowest.size(); ++k) {
      const std::size_t i = c.indices[k];
      EXPECT_EQ(slowest[k], (SlowFrame{i, c.wall[i], cpu[i]}));
    }
  }
}
