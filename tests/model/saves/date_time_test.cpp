/*
 * Checks a date type that counts ticks from the start of year one and carries a kind: unspecified,
 * universal or local. Calendar dates become ticks, ticks and kind are packed into one 64-bit
 * number for saving, and local times are converted by the zone in force. Tests that depend on the
 * zone therefore set it first, for as long as their scope lasts. Equality ignores the kind, so
 * kinds are compared separately.
 */
#include "model/saves/date_time.h"
#include "model/saves/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using namespace sw;

namespace {

// POSIX zone strings give hours west of Greenwich, so EST5 is five hours behind and XST-3 three
// ahead. Summer time here runs from the second Sunday in March to the first Sunday in November.
constexpr const char* EASTERN = "EST5EDT,M3.2.0,M11.1.0";  // -5 h, -4 h in summer
constexpr const char* PLUS_THREE = "XST-3";                // +3 h all year
constexpr std::int64_t HOUR = 3600 * DateTime::TICKS_PER_SECOND;

DateTime At(int y, int mo, int d, int h, int mi, int s, DateTimeKind kind) {
  auto date = DateTime::FromCalendar(y, mo, d, h, mi, s, kind);
  EXPECT_TRUE(date.has_value());
  // EXPECT_TRUE does not stop the test, so a refused date falls back to a default one instead of
  // an empty optional being read.
  return date.value_or(DateTime());
}

TEST(DateTime, CalendarDatesCountTicksFromYearOne) {
  struct Case {
    int y, mo, d, h, mi, s;
    std::int64_t ticks;
  };
  // One hour is 36,000,000,000 ticks, that is 3600 seconds of ten million ticks each. The last row
  // is the final whole second of year 9999.
  const Case cases[] = {{1, 1, 1, 0, 0, 0, 0},
                        {1, 1, 1, 1, 0, 0, 36'000'000'000},
                        {1970, 1, 1, 0, 0, 0, DateTime::UNIX_EPOCH_TICKS},
                        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
                        {2024, 2, 29, 23, 59, 59, 638'448'479'990'000'000},
                        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000}};
  for (const auto& c : cases)
    EXPECT_EQ(At(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Utc).Ticks(), c.ticks) << c.y << "-" << c.mo;

  // 2023 is no leap year, year and month must be in range, and hour 24 is refused rather than
  // carried into the next day.
  EXPECT_FALSE(DateTime::FromCalendar(2023, 2, 29, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_FALSE(DateTime::FromCalendar(0, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_FALSE(DateTime::FromCalendar(2000, 13, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_FALSE(DateTime::FromCalendar(2000, 1, 1, 24, 0, 0, DateTimeKind::Utc));
}

struct BinaryCase {
  const char* name;
  const char* zone;
  DateTime date;
  std::int64_t binary;
};

class DateTimeBinary : public ::testing::TestWithParam<BinaryCase> {};

// Exact values: another build of the game must read what this one wrote.
TEST_P(DateTimeBinary, HasTicksLowAndKindHigh) {
  // Set before either conversion, since the binary form of a local date depends on the zone's
  // offset.
  test::ScopedTimeZone zone(GetParam().zone);
  const DateTime& date = GetParam().date;
  EXPECT_EQ(date.ToBinary(), GetParam().binary);

  auto back = DateTime::FromBinary(GetParam().binary);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Ticks(), date.Ticks());
  EXPECT_EQ(back->Kind(), date.Kind());
}

// The universal case is its ticks plus 2^62. For local dates the universal ticks are stored with
// bit 63 set: summer adds four hours, 144,000,000,000 ticks, and winter five. In the last case one
// hour minus three leaves -72,000,000,000, which is stored as 2^62 minus that amount, below the
// top bit.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateTimeBinary,
    ::testing::Values(BinaryCase{"Unspecified", EASTERN, DateTime(638'448'479'990'000'000), 638'448'479'990'000'000},
                      BinaryCase{"Utc", EASTERN, DateTime(630'822'816'000'000'000, DateTimeKind::Utc),
                                 5'242'508'834'427'387'904},
                      // 12:00 summer time is 16:00 universal, stored with the top bit set.
                      BinaryCase{"LocalSummer", EASTERN, DateTime(637'607'376'000'000'000, DateTimeKind::Local),
                                 -8'585'764'516'854'775'808},
                      BinaryCase{"LocalWinter", EASTERN, DateTime(637'463'088'000'000'000, DateTimeKind::Local),
                                 -8'585'908'768'854'775'808},
                      // 01:00 on the first day at +3 h is before year one in universal time: stored wrapped.
                      BinaryCase{"LocalBeforeTheFirstUniversalDay", PLUS_THREE,
                                 DateTime(36'000'000'000, DateTimeKind::Local), -4'611'686'090'427'387'904}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTime, ALocalTimeReadInAnotherZoneIsTheSameInstant) {
  std::int64_t binary = 0;
  {
    // The inner scope ends this zone before the next one is set, as if the value had been saved in
    // one place and loaded in another.
    test::ScopedTimeZone zone(PLUS_THREE);
    binary = At(2021, 7, 1, 12, 0, 0, DateTimeKind::Local).ToBinary();
  }
  test::ScopedTimeZone zone(EASTERN);
  auto read = DateTime::FromBinary(binary);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Kind(), DateTimeKind::Local);
  EXPECT_EQ(*read, At(2021, 7, 1, 5, 0, 0, DateTimeKind::Local));  // 09:00 universal, summer time
}

TEST(DateTime, BinaryValuesOutsideTheCalendarAreRefused) {
  test::ScopedTimeZone zone(PLUS_THREE);
  // Built as unsigned values, because shifting into bit 63 of a signed one would be a problem; the
  // result is cast back for FromBinary.
  const std::uint64_t utcFlag = std::uint64_t{1} << 62, localFlag = std::uint64_t{1} << 63;
  EXPECT_FALSE(DateTime::FromBinary(DateTime::MAX_TICKS + 1));
  EXPECT_FALSE(DateTime::FromBinary(std::numeric_limits<std::int64_t>::max()));  // universal, all tick bits set
  EXPECT_FALSE(DateTime::FromBinary(static_cast<std::int64_t>(utcFlag | (DateTime::MAX_TICKS + 1))));
  // The last universal instant is past the calendar's end once three hours are added.
  EXPECT_FALSE(DateTime::FromBinary(static_cast<std::int64_t>(localFlag | DateTime::MAX_TICKS)));
}

// Noon is 16:00 universal in July but 17:00 in January. On the day of the autumn change, 03:00
// lies past the repeated hour, so it maps to a single instant and can be checked both ways.
TEST(DateTime, ConvertsBetweenLocalAndUniversalWithTheOffsetInForce) {
  test::ScopedTimeZone zone(EASTERN);
  struct Case {
    DateTime local;
    DateTime utc;
  };
  const Case cases[] = {
      {At(2021, 7, 1, 12, 0, 0, DateTimeKind::Local), At(2021, 7, 1, 16, 0, 0, DateTimeKind::Utc)},
      {At(2021, 1, 15, 12, 0, 0, DateTimeKind::Local), At(2021, 1, 15, 17, 0, 0, DateTimeKind::Utc)},
      // Just after the autumn change back to standard time.
      {At(2021, 11, 7, 3, 0, 0, DateTimeKind::Local), At(2021, 11, 7, 8, 0, 0, DateTimeKind::Utc)},
  };
  for (const auto& c : cases) {
    DateTime utc = c.local.ToUniversalTime();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), c.utc.Ticks());
    DateTime local = c.utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Ticks(), c.local.Ticks());
  }
}

TEST(DateTime, NowIsLocalTime) {
  test::ScopedTimeZone zone(PLUS_THREE);
  // The two clocks are read one after the other, so the difference falls slightly short of 180
  // minutes and cannot be compared exactly.
  DateTime now = DateTime::Now();
  DateTime utc = DateTime::UtcNow();
  EXPECT_EQ(now.Kind(), DateTimeKind::Local);
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  // Generous bounds: only the three-hour offset is being checked.
  auto ahead = now - utc;
  EXPECT_GT(ahead, std::chrono::minutes(179));
  EXPECT_LT(ahead, std::chrono::minutes(181));
}

TEST(DateTime, EqualityIsTheInstantAlone) {
  EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
  EXPECT_NE(DateTime(5, DateTimeKind::Utc), DateTime(6, DateTimeKind::Utc));
  // Date drops the time of day: 13:14:15 becomes midnight of the same day.
  EXPECT_EQ(At(2021, 7, 1, 13, 14, 15, DateTimeKind::Local).Date(), At(2021, 7, 1, 0, 0, 0, DateTimeKind::Local));
}

}  // namespace
