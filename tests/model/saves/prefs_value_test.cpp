/*
 * Tests int, string, double and date preference values against a store that logs its writes. One
 * shared routine subscribes to a value, sets it twice and compares the write log with the events
 * raised. Several other tests build a second value over the same store to see what was really
 * kept. Constructing a date over an absent or unreadable key writes the default straight away,
 * which the other three types do not do for an absent key, so write counts depend on clearing the
 * log after setup.
 */
#include "model/saves/prefs_date.h"
#include "model/saves/prefs_double.h"
#include "model/saves/prefs_int.h"
#include "model/saves/prefs_string.h"
#include "model/saves/recording_preference_store.h"
#include "model/saves/scoped_time_zone.h"
#include "platform/storage/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sw;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

// Setting the current value is silent; setting another one writes once, then tells subscribers.
template <class P, class T>
void CheckChangeRule(P& value, test::RecordingPreferenceStore& store, T same, T other, const std::string& written) {
  // Constructing a PrefsDate has already written its default, so the log is emptied to leave only
  // what SetValue adds.
  store.writes.clear();
  std::vector<T> raised;
  std::vector<std::string> writesSeenByHandler;
  auto sub = value.OnValueChanged.Subscribe([&](T v) {
    raised.push_back(v);
    // Copies the log at the moment of the event; had the event come before the write, this copy
    // would be empty.
    writesSeenByHandler = store.writes;
  });

  value.SetValue(same);
  EXPECT_THAT(store.writes, IsEmpty());
  EXPECT_THAT(raised, IsEmpty());

  value.SetValue(other);
  EXPECT_THAT(store.writes, ElementsAre(written));
  ASSERT_THAT(raised, SizeIs(1));
  EXPECT_TRUE(raised[0] == other);
  EXPECT_THAT(writesSeenByHandler, ElementsAre(written)) << "stored before the event is raised";
  EXPECT_TRUE(value.Value() == other);
}

TEST(PrefsValue, OnlyARealChangeWritesAndRaises) {
  test::RecordingPreferenceStore store;
  {
    SCOPED_TRACE("int");
    PrefsInt v(store, "i", 3);
    CheckChangeRule(v, store, 3, -4, "int i -4");
  }
  {
    SCOPED_TRACE("string");
    PrefsString v(store, "s", "brush");
    // The two texts differ only in case, so the comparison has to be case-sensitive.
    CheckChangeRule(v, store, std::string("brush"), std::string("Brush"), "text s Brush");
  }
  {
    SCOPED_TRACE("double");
    PrefsDouble v(store, "d", 0.5);
    // Both numbers are exact in float, so narrowing cannot alter them, and six decimals print 0.75
    // as 0.750000.
    CheckChangeRule(v, store, 0.5, 0.75, "float d 0.750000");
  }
  {
    SCOPED_TRACE("date: the same ticks in another kind is no change");
    PrefsDate v(store, "t", DateTime(1'000, DateTimeKind::Utc));
    CheckChangeRule(v, store, DateTime(1'000, DateTimeKind::Local), DateTime(2'000, DateTimeKind::Utc),
                    "text t " + std::to_string(DateTime(2'000, DateTimeKind::Utc).ToBinary()));
  }
}

TEST(PrefsValue, IntStringAndDoubleWriteNothingUntilChanged) {
  test::RecordingPreferenceStore store;
  PrefsInt i(store, "i", 7);
  PrefsString s(store, "s", "x");
  PrefsDouble d(store, "d", 2.5);
  EXPECT_THAT(store.writes, IsEmpty());
  EXPECT_EQ(i.Value(), 7);
  EXPECT_EQ(s.Value(), "x");
  EXPECT_EQ(d.Value(), 2.5);
}

TEST(PrefsDouble, TheDefaultIsNarrowedToFloatLikeAStoredValue) {
  test::RecordingPreferenceStore store;
  PrefsDouble d(store, "d", 0.1);
  // 0.1 has no exact float form; narrowed and widened again it is about 0.1000000015, the same as
  // a value read from the store.
  EXPECT_EQ(d.Value(), static_cast<double>(0.1f));
  EXPECT_NE(d.Value(), 0.1);
}

TEST(PrefsDouble, KeepsFullPrecisionInMemoryAndFloatPrecisionInTheStore) {
  test::RecordingPreferenceStore store;
  PrefsDouble d(store, "d", 0.0);
  d.SetValue(0.1);
  EXPECT_EQ(d.Value(), 0.1);
  EXPECT_EQ(store.Inner().GetFloat("d", 0.0f), 0.1f);
  // A second object sees only the stored float, not the double the first one holds.
  EXPECT_EQ(PrefsDouble(store, "d", 0.0).Value(), static_cast<double>(0.1f));
}

TEST(PrefsDate, AnAbsentDateIsWrittenAtOnce) {
  test::RecordingPreferenceStore store;
  const DateTime first(637'607'376'000'000'000, DateTimeKind::Utc);
  PrefsDate d(store, "first", first);
  EXPECT_THAT(store.writes, ElementsAre("text first " + std::to_string(first.ToBinary())));

  store.writes.clear();
  PrefsDate again(store, "first", DateTime(5, DateTimeKind::Utc));
  EXPECT_EQ(again.Value(), first) << "the stored date wins over a later default";
  EXPECT_THAT(store.writes, IsEmpty());
}

struct RoundTripCase {
  const char* name;
  DateTime date;
};

class PrefsDateRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PrefsDateRoundTrip, ReadsBackTheSameInstantAndKind) {
  // The zone has daylight saving, so the summer and winter cases use different UTC offsets;
  // converting with one fixed offset would shift one of them by an hour.
  test::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  test::RecordingPreferenceStore store;
  {
    PrefsDate d(store, "date", DateTime(1, DateTimeKind::Utc));
    d.SetValue(GetParam().date);
  }
  // This default differs from what was stored, so falling back to it cannot pass for a read.
  PrefsDate read(store, "date", DateTime(2, DateTimeKind::Utc));
  // Date equality ignores the kind, so ticks and kind are compared one by one.
  EXPECT_EQ(read.Value().Ticks(), GetParam().date.Ticks());
  EXPECT_EQ(read.Value().Kind(), GetParam().date.Kind());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsDateRoundTrip,
    ::testing::Values(RoundTripCase{"Utc", DateTime(637'607'376'123'456'789, DateTimeKind::Utc)},
                      RoundTripCase{"LocalSummer", DateTime(637'607'376'123'456'789, DateTimeKind::Local)},
                      RoundTripCase{"LocalWinter", DateTime(637'463'088'000'000'001, DateTimeKind::Local)},
                      RoundTripCase{"Unspecified", DateTime(42)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDate, UnreadableTextIsLoggedAndReplacedByTheDefault) {
  // In order: no text, no digits, letters after a number, a number too large for 64 bits, and a
  // leading space that lenient parsers skip.
  const std::string badTexts[] = {"", "yesterday", "12abc", "99999999999999999999", " 5"};
  for (const std::string& bad : badTexts) {
    SCOPED_TRACE(bad);
    test::RecordingPreferenceStore store;
    store.SetString("date", bad);
    store.writes.clear();
    // The capture must exist before the constructor runs, because the stored text is read and
    // refused there.
    test::LogCapture log;
    const DateTime fallback(630'822'816'000'000'000, DateTimeKind::Utc);

    PrefsDate d(store, "date", fallback);
    EXPECT_EQ(d.Value(), fallback);
    EXPECT_THAT(log.Errors(), SizeIs(1));
    EXPECT_THAT(store.writes, ElementsAre("text date " + std::to_string(fallback.ToBinary())));
  }
  test::RecordingPreferenceStore store;
  store.SetInt("date", 5);  // a date key holding the wrong type reads as unreadable too
  test::LogCapture log;
  PrefsDate d(store, "date", DateTime(9, DateTimeKind::Utc));
  EXPECT_EQ(d.Value(), DateTime(9));
  EXPECT_THAT(log.Errors(), SizeIs(1));
}

}  // namespace
