/*
 * Pins the date type's calendar fields, its stored text form and its conversions to and from Unix
 * time. Dates are counts of 100 ns ticks from the start of year 1, with a kind of local or UTC
 * beside them. Storing packs both into one signed number, and reading it back must restore both or
 * refuse the text.
 */
#include <gtest/gtest.h>

#include "util/DateTime.h"
#include "util/DateTimeEx.h"
#include "util/DateTimeExtensions.h"

namespace pellix {
namespace {

TEST(DateTime, CalendarFieldsRoundTrip) {
    const DateTime d(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Minute(), 59);
    EXPECT_EQ(d.Second(), 58);
    // Two seconds carry through minute, hour and the leap day into 1 March.
    EXPECT_EQ((d + TimeSpan::FromSeconds(2)).Month(), 3);
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).Ticks(), 0);
    EXPECT_EQ(DateTimeEx::UnixEpoch.Ticks(), 621355968000000000LL);
}

TEST(DateTime, StoredFormMarksLocalWithTopBit) {
    const DateTime local(2023, 7, 14, 12, 30, 0, DateTimeKind::Local);
    // The top bit makes the number negative: 2000-01-01 is 630822816000000000 ticks, and its
    // stored form is that minus 2^63.
    const int64_t stored = local.ToBinary();
    EXPECT_LT(stored, 0);  // top bit set
    EXPECT_EQ(stored & DateTime::kTicksMask, local.Ticks());
    DateTime back;
    ASSERT_TRUE(DateTime::TryParseStored(local.ToStoredString(), back));
    EXPECT_EQ(back.Ticks(), local.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    // A known value: 2000-01-01 00:00 local.
    EXPECT_EQ(DateTime(2000, 1, 1).ToStoredString(), "-8592549220854775808");
}

TEST(DateTime, ZeroMeansNotSet) {
    EXPECT_EQ(DateTime().ToStoredString(), "0");
    // Zero ticks stay plain 0 even for a local date; the mark would otherwise turn "not set" into
    // the lowest int64.
    EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToBinary(), 0);
    DateTime d(2020, 1, 1);
    ASSERT_TRUE(DateTime::TryParseStored("0", d));
    EXPECT_TRUE(d.IsZero());
}

TEST(DateTime, DamagedTextIsRefused) {
    // The 20-digit number overflows int64. The last entry fits, but its ticks lie beyond year
    // 9999.
    const char* bad[] = {
        "", "abc", "12x", " 5", "99999999999999999999", "--1", "4611686018427387903"};
    for (const char* text : bad) {
        DateTime d(2020, 1, 1);
        EXPECT_FALSE(DateTime::TryParseStored(text, d)) << text;
        // A refused text must leave the caller's date as it was.
        EXPECT_EQ(d.Year(), 2020) << text;
    }
}

TEST(DateTime, UtcAndLocalAreOneInstant) {
    const DateTime now = DateTime::Now();
    const DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // The clock is read twice, so the two instants may differ slightly.
    EXPECT_LT(std::llabs((now.ToUniversalTime() - utc).ticks), TimeSpan::FromSeconds(5).ticks);
    const DateTime d(2022, 6, 1, 8, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(d.ToLocalTime().ToUniversalTime().Ticks(), d.Ticks());
}

TEST(DateTime, UnixTimestamps) {
    EXPECT_EQ(DateTimeEx::FromUnixTimestampSeconds(86400).Day(), 2);
    const DateTime t = DateTimeEx::FromUnixTimestampMilliseconds(1'700'000'000'123);
    EXPECT_EQ(DateTimeExtensions::ToUnixTimestampSeconds(t), 1'700'000'000);
    EXPECT_EQ(DateTimeExtensions::ToUnixTimestampMilliseconds(t), 1'700'000'000'123);
    EXPECT_EQ(DateTimeExtensions::ToUnixTimestampMicroseconds(t), 1'700'000'000'123'000);
    const DateTime before(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc);
    // One second before the epoch gives 0, not -1.
    EXPECT_EQ(DateTimeExtensions::ToUnixTimestampSeconds(before), 0);
    const DateTime local = t.ToLocalTime();
    EXPECT_EQ(DateTimeExtensions::ToUnixTimestampSeconds(local), 1'700'000'000);
}

}  // namespace
}  // namespace pellix
