#pragma once
// Calendar date-times as 100-nanosecond ticks since 0001-01-01 00:00, with a kind (local clock or
// UTC), and their stored 64-bit form: the low 62 bits hold the ticks, the top bit marks local
// time, bit 62 marks UTC. The zero date-time means "not set" and is stored as 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace pellix {

enum class DateTimeKind { Unspecified, Utc, Local };

struct TimeSpan {
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
    static constexpr TimeSpan FromDays(int64_t d) { return TimeSpan(d * kTicksPerDay); }
    static constexpr TimeSpan FromHours(int64_t h) { return TimeSpan(h * kTicksPerHour); }
    static constexpr TimeSpan FromMinutes(int64_t m) { return TimeSpan(m * kTicksPerMinute); }
    static constexpr TimeSpan FromSeconds(int64_t s) { return TimeSpan(s * kTicksPerSecond); }
    static constexpr TimeSpan FromMilliseconds(int64_t ms) {
        return TimeSpan(ms * kTicksPerMillisecond);
    }

    // Components truncate toward zero, so a negative span has negative components.
    constexpr int64_t Days() const { return ticks / kTicksPerDay; }
    constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
    static constexpr uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;
    static constexpr uint64_t kUtcFlag = 0x4000'0000'0000'0000ull;

    // The zero date-time (0001-01-01 00:00, unspecified kind): "not set".
    constexpr DateTime() = default;
    // Ticks outside 0 .. kMaxTicks are clamped into that range.
    constexpr DateTime(int64_t ticks, DateTimeKind kind)
        : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}
    // From calendar fields (proleptic Gregorian calendar); out-of-range fields are clamped.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Local);

    static DateTime Now();     // local clock
    static DateTime UtcNow();  // UTC clock

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    constexpr bool IsZero() const { return ticks_ == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }

    // Kind conversions through the machine's time zone; unspecified values count as local for
    // ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The stored 64-bit form and its decimal text.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t stored);
    std::string ToStoredString() const;
    // Parses the decimal text of a stored value; false (and `out` untouched) when the text is not
    // a 64-bit decimal number or its ticks lie beyond 9999-12-31.
    static bool TryParseStored(std::string_view text, DateTime& out);

    // Arithmetic and comparison work on the ticks and keep this value's kind, as the clock on
    // the wall would.
    DateTime operator+(TimeSpan s) const { return DateTime(ticks_ + s.ticks, kind_); }
    DateTime operator-(TimeSpan s) const { return DateTime(ticks_ - s.ticks, kind_); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace pellix
