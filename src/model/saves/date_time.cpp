#include "model/saves/date_time.h"

#include <ctime>

namespace sw {

namespace {
constexpr std::uint64_t KIND_SHIFT = 62;
constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << KIND_SHIFT) - 1;
constexpr std::uint64_t LOCAL_MASK = std::uint64_t{1} << 63;
// Universal ticks of a local time near year 1 can go below zero; they are stored wrapped around
// this ceiling and unwrapped when read.
constexpr std::int64_t TICKS_CEILING = std::int64_t{1} << KIND_SHIFT;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

std::optional<DateTime> DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                               DateTimeKind kind) {
  using namespace std::chrono;
  if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                     std::chrono::day(static_cast<unsigned>(day))};
  if (month < 1 || day < 1 || !ymd.ok()) return std::nullopt;
  std::int64_t days = sys_days(ymd).time_since_epoch().count();
  std::int64_t ticks =
      UNIX_EPOCH_TICKS + days * TICKS_PER_DAY + (std::int64_t{hour} * 3600 + minute * 60 + second) * TICKS_PER_SECOND;
  return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow() {
  auto since = std::chrono::duration_cast<TickDuration>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime(UNIX_EPOCH_TICKS + since.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

std::int64_t DateTime::UtcOffsetTicksAt(std::int64_t utcTicks) {
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcTicks - UNIX_EPOCH_TICKS, TICKS_PER_SECOND));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

// The offset depends on the universal instant we are looking for: guess with the offset at the
// local ticks read as universal, then correct once if that crossed a zone change. Not clamped.
std::int64_t DateTime::LocalToUtcTicks(std::int64_t localTicks) {
  std::int64_t guess = UtcOffsetTicksAt(localTicks);
  return localTicks - UtcOffsetTicksAt(localTicks - guess);
}

DateTime DateTime::ToUniversalTime() const {
  if (_kind == DateTimeKind::Utc) return *this;
  return DateTime(LocalToUtcTicks(_ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (_kind == DateTimeKind::Local) return *this;
  return DateTime(_ticks + UtcOffsetTicksAt(_ticks), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
  if (_kind == DateTimeKind::Local) {
    std::int64_t utc = LocalToUtcTicks(_ticks);
    if (utc < 0) utc += TICKS_CEILING;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | LOCAL_MASK);
  }
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) |
                                   (static_cast<std::uint64_t>(_kind) << KIND_SHIFT));
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
  const auto bits = static_cast<std::uint64_t>(data);
  auto ticks = static_cast<std::int64_t>(bits & TICKS_MASK);
  // Both local kinds (2, and 3 for an ambiguous daylight-saving hour) read as local.
  if (bits & LOCAL_MASK) {
    if (ticks > TICKS_CEILING - TICKS_PER_DAY) ticks -= TICKS_CEILING;
    std::int64_t local = ticks + UtcOffsetTicksAt(ticks);
    if (local < 0 || local > MAX_TICKS) return std::nullopt;
    return DateTime(local, DateTimeKind::Local);
  }
  if (ticks > MAX_TICKS) return std::nullopt;
  return DateTime(ticks, static_cast<DateTimeKind>(bits >> KIND_SHIFT));
}

}  // namespace sw
