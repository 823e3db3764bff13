/*
 * Checks the shared helpers for wrapping, nearest search, grid and angle maths, easing, text and
 * random ranges, mostly with hand-worked values. The cases concentrate on the edges: whether a
 * bound is included, what empty or reversed ranges give, and where values are clamped. Tests that
 * count log entries or draw random numbers reset the engine first, so that earlier tests do not
 * affect them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/TestSupport.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {

TEST(KaHelpWrap, IntExcludesMaxFloatIncludesIt) {
    EXPECT_EQ(KaHelp::Wrap(5, 0, 5), 0);
    // The int range 0 to 4 has a span of 4, so -1 becomes 3 and -9 becomes 3 after three spans.
    // The float version keeps 5 in 0 to 5, where the int version returns 0.
    EXPECT_EQ(KaHelp::Wrap(-1, 0, 4), 3);
    EXPECT_EQ(KaHelp::Wrap(-9, 0, 4), 3);
    EXPECT_EQ(KaHelp::Wrap(13, 10, 12), 11);
    EXPECT_FLOAT_EQ(KaHelp::Wrap(5.0f, 0.0f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(KaHelp::Wrap(-1.0f, 0.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(KaHelp::Wrap(725.0f, 0.0f, 360.0f), 5.0f);
}

TEST(KaHelpWrap, EmptyRangeIsLoggedAndEnds) {
    test::ResetEngine();
    // No value fits an empty or reversed range, so both overloads must log and return rather than
    // keep wrapping. One call to each makes the count of 2.
    KaHelp::Wrap(3, 4, 4);
    KaHelp::Wrap(3.0f, 4.0f, 2.0f);
    EXPECT_EQ(Log::Count(LogLevel::Error, "KaHelp.Wrap: MIN IS NOT LESS THAN MAX"), 2);
}

TEST(KaHelpClosest, FirstOfEquallyNearWinsAndEmptyIsMinusOne) {
    const std::vector<float> vals{1, 3};
    // 2 is exactly 1 away from both values, and the lower index wins.
    EXPECT_EQ(KaHelp::ClosestIndex(2.0f, vals), 0);
    EXPECT_EQ(KaHelp::ClosestIndex(2.5f, vals), 1);
    // Callers must test for -1 before using the result as an index.
    EXPECT_EQ(KaHelp::ClosestIndex(2.0f, std::vector<float>{}), -1);
    const std::vector<Vec2> pts{{0, 0}, {3, 4}, {1, 1}};
    EXPECT_EQ(KaHelp::ClosestIndex(Vec2{2.9f, 3.9f}, pts), 1);
    const std::vector<Vec3> pts3{{0, 0, 5}, {0, 0, 1}};
    EXPECT_EQ(KaHelp::ClosestIndex(Vec3{0, 0, 0}, pts3), 1);
}

TEST(KaHelpGrid, IndexAndAngles) {
    // The index is x + y * width: 3 + 2 * 4 = 11. TwoDee reverses it with 11 % 4 = 3 and 11 / 4 =
    // 2; the 99 does not enter either result.
    EXPECT_EQ(KaHelp::OneDee(3, 2, 4, 99), 11);
    EXPECT_EQ(KaHelp::TwoDee(11, 4, 99), (Vec2{3, 2}));
    EXPECT_NEAR(KaHelp::GetAngle({0, 1}), 90, 1e-4);
    EXPECT_NEAR(KaHelp::GetAngle({-1, 0}), 180, 1e-4);
    EXPECT_NEAR(KaHelp::GetAngleDiff({0, 0}, {1, 0}), 180, 1e-4);  // from two towards one
    const Vec2 v = KaHelp::Vector(2, 90);
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 2, 1e-5);
    // The tolerance itself still counts as close.
    EXPECT_TRUE(KaHelp::Close(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(KaHelp::Close(1.0f, 1.51f, 0.5f));
}

struct BlerpCase {
    float t;
    float expected;
};

TEST(KaHelpBlerp, BouncesBelowAndAboveAndSettles) {
    // The first and last tenth of t are the bounces, each overshooting by a tenth of the range: -1
    // at 0.05 and 11 at 0.95. Between them the value runs from 0 to 10, and t outside 0 to 1 rests
    // on an end.
    const BlerpCase cases[] = {{-1, 0},    {0, 0},      {0.05f, -1}, {0.1f, 0}, {0.5f, 5},
                               {0.9f, 10}, {0.95f, 11}, {1, 10},     {3, 10}};
    for (const auto& c : cases) EXPECT_NEAR(KaHelp::Blerp(0, 10, c.t), c.expected, 1e-4) << c.t;
    // Equal ends hold still outside the phases; Stretch is a bump at the end only.
    EXPECT_FLOAT_EQ(KaHelp::Blerp(4, 4, 0.5f, 0, 0), 4);
    EXPECT_FLOAT_EQ(KaHelp::Stretch(0.5f, 2, 0.1f, 0.2f), 0);
    // The closing phase is the last 0.2 of t, from 0.8 to 1, so 0.9 is its middle and gives the
    // full height of 2.
    EXPECT_NEAR(KaHelp::Stretch(0.9f, 2, 0.1f, 0.2f), 2, 1e-4);
}

TEST(KaHelpEasing, SmoothClampsOnlyWhenRepeating) {
    EXPECT_FLOAT_EQ(KaHelp::Smooth(0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(KaHelp::Smooth(1.5f, 1), 1);
    // The second argument is the number of passes. With none, the input comes back unclamped.
    EXPECT_FLOAT_EQ(KaHelp::Smooth(1.5f, 0), 1.5f);
    EXPECT_NEAR(KaHelp::Smooth(0.25f, 2), KaHelp::Smooth(KaHelp::Smooth(0.25f, 1), 1), 1e-6);
    EXPECT_NEAR(KaHelp::SmoothOut(0.5f), 0.70710677f, 1e-6);
    EXPECT_NEAR(KaHelp::SmoothIn(0.5f), 1 - 0.70710677f, 1e-6);
    EXPECT_FLOAT_EQ(KaHelp::FreeLerp(0, 10, 1.5f), 15);
    // (25 - 10) / (20 - 10) = 1.5, not clamped to 1. The vector form below works on x and y
    // separately and ignores z.
    EXPECT_FLOAT_EQ(KaHelp::Delerp(10, 20, 25), 1.5f);
    EXPECT_EQ(KaHelp::Delerp(Vec3{0, 0, 0}, Vec3{2, 4, 8}, Vec2{1, 1}), (Vec2{0.5f, 0.25f}));
}

struct TextCase {
    int n;
    const char* commas;
};

TEST(KaHelpText, CommasAndZeroes) {
    const TextCase cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {100000, "100,000"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) EXPECT_EQ(KaHelp::AddCommas(c.n), c.commas);
    EXPECT_EQ(KaHelp::PrependZeroes(7, 2), "07");
    // The width is a minimum, so longer numbers are never cut.
    EXPECT_EQ(KaHelp::PrependZeroes(123, 2), "123");
    EXPECT_EQ(KaHelp::PrependZeroes(5, 4), "0005");
}

TEST(KaHelpText, TimespanAsDaysHoursMinutesSeconds) {
    const DateTime start(2024, 3, 1, 10, 0, 0);
    EXPECT_EQ(KaHelp::TimespanToString(start, start + TimeSpan::FromSeconds(62)), "00:00:01:02");
    const TimeSpan span = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) +
                          TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
    EXPECT_EQ(KaHelp::TimespanToString(start, start + span), "01:02:03:04");
    EXPECT_EQ(KaHelp::TimespanToString(start, start + TimeSpan::FromDays(123)), "123:00:00:00");
    // An unset date on either side gives empty text instead of a span of some two thousand years.
    EXPECT_EQ(KaHelp::TimespanToString(DateTime(), start), "");
    EXPECT_EQ(KaHelp::TimespanToString(start, DateTime()), "");
}

TEST(KaHelpText, CleanAndReverseKeepCharactersWhole) {
    // "a", e-acute, a CJK character, an emoji outside the Basic Multilingual Plane.
    const std::string s = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";
    // The emoji turns into two tildes, one for each half of its UTF-16 surrogate pair; the shorter
    // characters pass unchanged.
    EXPECT_EQ(KaHelp::CleanString(s), "a\xC3\xA9\xE4\xB8\xAD~~z");
    EXPECT_EQ(KaHelp::ReverseString("abc"), "cba");
    // Reversal goes by whole characters, since reversed bytes would be invalid UTF-8. The expected
    // literal is split because an "a" right after \xA9 would be read as another hex digit.
    EXPECT_EQ(KaHelp::ReverseString(s),
              "z\xF0\x9F\x98\x80\xE4\xB8\xAD\xC3\xA9"
              "a");
    EXPECT_EQ(KaHelp::ReverseString(""), "");
}

TEST(KaHelpRandom, RangesAndLettersStayInside) {
    test::ResetEngine(7);
    bool sawMin = false;
    for (int i = 0; i < 500; ++i) {
        const int v = KaHelp::Range(IntRange(2, 5));
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        // Values of 2, 3 and 4 alone would also satisfy a range that skipped its minimum, so 2
        // must turn up at least once in the 500 draws.
        sawMin = sawMin || v == 2;
        const float f = KaHelp::Range(FloatRange(-1, 1));
        ASSERT_GE(f, -1);
        ASSERT_LE(f, 1);
        const char c = KaHelp::RandomLetter();
        ASSERT_TRUE(c >= 'A' && c <= 'Z');
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(IntRange(2, 5).length(), 3);
    EXPECT_FLOAT_EQ(FloatRange(-1, 1).length(), 2);
}

TEST(KaHelpAssert, LogsOnlyWhenFalse) {
    test::ResetEngine();
    KaHelp::Assert(true, "never");
    // A false condition logs its text as an error and returns, so the checks after it still run.
    KaHelp::Assert(false, "WARNING: something");
    EXPECT_EQ(Log::Count("never"), 0);
    EXPECT_EQ(Log::Count(LogLevel::Error, "WARNING: something"), 1);
}

TEST(KaHelpConcat, KeepsOrder) {
    const std::vector<int> a{1, 2}, b{3};
    EXPECT_EQ(KaHelp::Concat<int>(a, b), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace pellix
