/*
 * Converts between calendar fields, 64-bit tick counts and the stored form of a DateTime. Calendar
 * fields pass through a day count: the field constructor turns them into ticks, and Year, Month
 * and Day turn ticks back. Current time starts as UTC ticks from the system clock, and local
 * readings are derived from it with the machine's UTC offset. Storing puts the kind into the bits
 * above the ticks, and parsing checks the tick range before it builds a value.
 */
#include "util/DateTime.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace pellix {

namespace {

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its counting year and shifts no later month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before that month. For 1 May the
    // month is 2, and 308 / 5 = 61, the 31 days of March plus the 30 of April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era/doe count from 0000-03-01; 0001-01-01 is day 306 of that count.
    return era * 146097 + doe - 306;
}

struct Civil {
    int64_t year;
    int month, day;
};

// Inverse of DaysFromCivil: the same shift by 306 days, the same 400-year eras of 146097 days and
// the same March-based years.
Civil CivilFromDays(int64_t days) {
    int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. On the last day of an era,
    // 146096, this gives (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give
    // 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 61 of the counting year gives 307 / 153 = 2, which is May, and the day formula below
    // then yields 61 - 61 + 1 = 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The machine's UTC offset, in seconds, at the given Unix time.
int64_t LocalOffsetAt(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // If the system cannot convert the time, the offset is 0 and local time equals UTC.
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

int64_t UtcTicksNow() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    return kUnixEpochTicks +
           duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : kind_(kind) {
    year = Clamp(year, 1, 9999);
    month = Clamp(month, 1, 12);
    // Year and month must be clamped before this, because DaysInMonth uses the month as an array
    // index. 31 February 2023 becomes 28 February.
    day = Clamp(day, 1, DaysInMonth(year, month));
    hour = Clamp(hour, 0, 23);
    minute = Clamp(minute, 0, 59);
    second = Clamp(second, 0, 59);
    ticks_ = DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay +
             hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
             second * TimeSpan::kTicksPerSecond;
}

DateTime DateTime::UtcNow() {
    return DateTime(UtcTicksNow(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).year);
}
int DateTime::Month() const {
    return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).day;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset is that of the local reading taken as UTC, refined once at the true instant so
    // readings near a daylight-saving change come out right.
    const int64_t localSeconds = (ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    // Take a zone that goes from +1 h to +2 h at 01:00 UTC. Local 01:30 taken as UTC lies after
    // the change and gives +2 h; the second lookup, at 23:30 UTC the day before, gives the right
    // +1 h.
    int64_t offset = LocalOffsetAt(localSeconds);
    offset = LocalOffsetAt(localSeconds - offset);
    return DateTime(ticks_ - offset * TimeSpan::kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const int64_t offset = LocalOffsetAt((ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerSecond);
    return DateTime(ticks_ + offset * TimeSpan::kTicksPerSecond, DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
    // The kind is dropped here, so a zero date-time reads back as unspecified.
    if (ticks_ == 0) return 0;
    // kMaxTicks is below 2^62, so the ticks never touch the two flag bits.
    uint64_t bits = static_cast<uint64_t>(ticks_);
    if (kind_ == DateTimeKind::Local) bits |= kLocalFlag;
    if (kind_ == DateTimeKind::Utc) bits |= kUtcFlag;
    return static_cast<int64_t>(bits);
}

DateTime DateTime::FromBinary(int64_t stored) {
    const uint64_t bits = static_cast<uint64_t>(stored);
    const int64_t ticks = static_cast<int64_t>(bits & static_cast<uint64_t>(kTicksMask));
    DateTimeKind kind = DateTimeKind::Unspecified;
    // The local flag wins when both bits are set.
    if (bits & kLocalFlag) {
        kind = DateTimeKind::Local;
    } else if (bits & kUtcFlag) {
        kind = DateTimeKind::Utc;
    }
    return DateTime(ticks, kind);
}

std::string DateTime::ToStoredString() const {
    return std::to_string(ToBinary());
}

bool DateTime::TryParseStored(std::string_view text, DateTime& out) {
    int64_t stored = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, stored);
    // from_chars stops at the first character that does not fit, so a parse that ends early means
    // trailing text.
    if (ec != std::errc() || ptr != last || text.empty()) return false;
    // Local values have the top bit set and so are written as negative numbers; the flags must be
    // masked off before the range check.
    const int64_t ticks =
        static_cast<int64_t>(static_cast<uint64_t>(stored) & static_cast<uint64_t>(kTicksMask));
    // This has to come before FromBinary, whose constructor call would silently clamp the ticks to
    // the maximum.
    if (ticks > kMaxTicks) return false;
    out = FromBinary(stored);
    return true;
}

}  // namespace pellix
