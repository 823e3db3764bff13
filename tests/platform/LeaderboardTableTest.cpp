// The local service's leaderboard rules: ranking a period, pruning, reading untrusted rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/LeaderboardTable.h"

namespace pellix {
namespace {
using LeaderboardTable::Post;

const std::string kAnn = "00000000000000aa", kBob = "00000000000000bb", kCy = "00000000000000cc";

// A player gets one row, made from the best post in the period but labelled with the name from the
// newest one: Bob's 700 was posted as Bob, yet its row reads Bobby, from his post at 6000.
TEST(LeaderboardTableTest, RanksEachPlayersBestInThePeriod) {
    const std::vector<Post> posts = {
        {kAnn, "Ann", 500, 1000}, {kAnn, "Ann", 900, 5000}, {kBob, "Bob", 700, 2000},
        {kBob, "Bobby", 300, 6000}, {kCy, "Cy", 700, 1500},
    };
    // An ownRank of 0 means that Bob has no row in the period.
    struct Case {
        const char* what;
        int64_t from;
        bool lowerIsBetter;
        int maxRows;
        std::vector<std::pair<std::string, int64_t>> want;  // name, value in order
        std::vector<int> ranks;
        int ownRank;  // Bob's
    } cases[] = {
        {"all time, ties share a rank, the earlier post first", 0, false, 10,
         {{"Ann", 900}, {"Cy", 700}, {"Bobby", 700}}, {1, 2, 2}, 2},
        {"a later period leaves out older posts", 3000, false, 10,
         {{"Ann", 900}, {"Bobby", 300}}, {1, 2}, 2},
        {"lower is better", 0, true, 10, {{"Bobby", 300}, {"Ann", 500}, {"Cy", 700}},
         {1, 2, 3}, 1},
        {"the own row outside the top", 0, false, 1, {{"Ann", 900}}, {1}, 2},
        {"nothing in the period", 7000, false, 10, {}, {}, 0},
    };
    for (const Case& c : cases) {
        const LeaderboardPage page =
            LeaderboardTable::Rank(posts, c.from, c.lowerIsBetter, c.maxRows, kBob);
        ASSERT_EQ(page.top.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(page.top[i].displayName, c.want[i].first) << c.what << " row " << i;
            EXPECT_EQ(page.top[i].value, c.want[i].second) << c.what << " row " << i;
            EXPECT_EQ(page.top[i].rank, c.ranks[i]) << c.what << " row " << i;
        }
        // The own row is filled even when maxRows cuts it from the top: with one row allowed, Bob
        // still gets rank 2.
        EXPECT_EQ(page.hasOwn, c.ownRank > 0) << c.what;
        if (c.ownRank > 0) {
            EXPECT_EQ(page.own.rank, c.ownRank) << c.what;
        }
    }
}

TEST(LeaderboardTableTest, PruningKeepsTheBestEverAndTheLastWeek) {
    const int64_t now = 100LL * 24 * 3600 * 1000;
    // One millisecond outside the window kept as recent, so a post with this time stays only as
    // its player's highest or lowest value.
    const int64_t old = now - LeaderboardTable::kKeepRecentMs - 1;
    std::vector<Post> posts = {{kAnn, "Ann", 900, old}, {kAnn, "Ann", 100, old},
                               {kAnn, "Ann", 500, old + 1}, {kBob, "Bob", 50, old}};
    // Five posts more than the limit, with values and times rising together: the oldest five, 200
    // to 204, go and the newest stays.
    for (int i = 0; i < int(LeaderboardTable::kMaxRecentPerPlayer) + 5; ++i)
        posts.push_back({kAnn, "Ann", 200 + i, now - 1000 + i});
    LeaderboardTable::Prune(posts, now);
    auto count = [&](const std::string& id, int64_t value) {
        return std::count_if(posts.begin(), posts.end(),
                             [&](const Post& p) { return p.playerId == id && p.value == value; });
    };
    EXPECT_EQ(count(kAnn, 900), 1) << "the best ever stays";
    EXPECT_EQ(count(kAnn, 100), 1) << "so does the lowest, for lower-is-better boards";
    EXPECT_EQ(count(kAnn, 500), 0) << "an old post that is neither goes";
    EXPECT_EQ(count(kBob, 50), 1) << "a player's only post stays";
    EXPECT_EQ(count(kAnn, 200), 0) << "the oldest recent posts beyond the limit go";
    EXPECT_EQ(count(kAnn, 200 + int(LeaderboardTable::kMaxRecentPerPlayer) + 4), 1);
    // The full limit of recent posts plus three old ones: Ann's 900 and 100, and Bob's 50.
    EXPECT_EQ(posts.size(), LeaderboardTable::kMaxRecentPerPlayer + 3);
}

TEST(LeaderboardTableTest, UntrustedRowsAreLeftOut) {
    using nlohmann::json;
    const json good = {{"player", kAnn}, {"name", "Ann"}, {"value", 5}, {"time", 10}};
    // Changes one field of a valid row, so that a refusal can only be due to that field.
    auto with = [&](const char* key, json v) {
        json row = good;
        row[key] = std::move(v);
        return row;
    };
    // Nine entries: the good row, seven with one bad field, and a bare number in place of an
    // object. A bad entry adds to skipped and does not spoil the others.
    const json file = {{"posts",
                        {good, with("player", "../../etc"), with("name", ""),
                         with("name", std::string(65, 'x')), with("name", "a\x01z"),
                         with("name", "\xff\xfe"), with("value", "5"), with("time", -1), 7}}};
    std::vector<Post> posts;
    int skipped = 0;
    ASSERT_TRUE(LeaderboardTable::FromJson(file, posts, skipped));
    EXPECT_EQ(posts.size(), 1u);
    EXPECT_EQ(skipped, 8);
    std::vector<Post> none;
    // A wrong shape of the document itself, such as a bare array or posts that is not a list,
    // fails the whole read instead of counting as a skipped row.
    EXPECT_FALSE(LeaderboardTable::FromJson(json::array(), none, skipped));
    EXPECT_FALSE(LeaderboardTable::FromJson({{"posts", 3}}, none, skipped));
    EXPECT_TRUE(LeaderboardTable::IsDisplayName("Zoë 日本"));

    // What is written reads back the same.
    std::vector<Post> back;
    ASSERT_TRUE(LeaderboardTable::FromJson(LeaderboardTable::ToJson(posts), back, skipped));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "Ann");
    EXPECT_EQ(back[0].value, 5);
}

TEST(LeaderboardTableTest, PeriodsStartAtLocalMidnightAndMonday) {
    const int64_t now = 1766570400000;  // a Wednesday in December 2025, 10:00 UTC
    // Local midnight depends on the machine's time zone, so the results are checked against ranges
    // and calendar fields, not fixed values.
    const int64_t today = LeaderboardTable::StartOfToday(now);
    const int64_t week = LeaderboardTable::StartOfWeek(now);
    EXPECT_LE(today, now);
    EXPECT_GT(today, now - 24LL * 3600 * 1000);
    // The two starts coincide when today is a Monday, so equality is allowed here.
    EXPECT_LE(week, today);
    EXPECT_GT(week, today - 7LL * 24 * 3600 * 1000);
    // The table works in milliseconds and localtime_r() in seconds. In the result tm_wday counts
    // from Sunday as 0, which makes Monday 1.
    const std::time_t w = std::time_t(week / 1000);
    std::tm local{};
    localtime_r(&w, &local);
    EXPECT_EQ(local.tm_wday, 1);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(LeaderboardTable::SpanStart(LeaderboardSpan::AllTime, now), 0);
}

}  // namespace
}  // namespace pellix
