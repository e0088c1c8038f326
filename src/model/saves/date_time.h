#pragma once
// A calendar instant as the game stores it: 100-nanosecond ticks since 0001-01-01 00:00, plus
// whether the ticks read as universal time, local time, or neither. Local times follow the
// machine's time zone (TZ), offsets included.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

namespace sw {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

  static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr std::int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
  /// 9999-12-31 23:59:59.9999999, the last representable instant.
  static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
  /// 1970-01-01 00:00.
  static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  /// ticks must lie in [0, MAX_TICKS]; out-of-range values are clamped.
  constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : _ticks(ticks < 0 ? 0 : (ticks > MAX_TICKS ? MAX_TICKS : ticks)), _kind(kind) {}
  /// A proleptic Gregorian date and time of day; none when any field is out of range.
  static std::optional<DateTime> FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                              DateTimeKind kind);

  /// The machine's local time.
  static DateTime Now();
  static DateTime UtcNow();

  std::int64_t Ticks() const { return _ticks; }
  DateTimeKind Kind() const { return _kind; }
  /// Midnight of the same day, same kind.
  DateTime Date() const { return DateTime(_ticks - _ticks % TICKS_PER_DAY, _kind); }

  /// Local (and unspecified) times are shifted by the zone offset in force at that instant.
  DateTime ToUniversalTime() const;
  /// Universal (and unspecified) times are shifted by the zone offset in force at that instant.
  DateTime ToLocalTime() const;

  /// The 64-bit storage form: ticks in the low 62 bits, kind in the top two. A local time is
  /// stored as its universal ticks with the local flag, so it reads back right in another zone.
  std::int64_t ToBinary() const;
  /// None when the value cannot be a date (ticks out of range).
  static std::optional<DateTime> FromBinary(std::int64_t data);

  /// Offset of local time from universal time at the given universal instant, in ticks.
  static std::int64_t UtcOffsetTicksAt(std::int64_t utcTicks);

  /// Same raw ticks; the kind is not compared (so this is not instant equality across kinds).
  friend bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }
  friend TickDuration operator-(const DateTime& a, const DateTime& b) { return TickDuration(a._ticks - b._ticks); }

 private:
  static std::int64_t LocalToUtcTicks(std::int64_t localTicks);

  std::int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace sw
