// The statistics' list of games merged from two copies: nothing lost, nothing doubled, a
// clearing that sticks, and the stored format kept.
#include <gtest/gtest.h>

#include "persistence/GameList.h"

namespace pellix {
namespace {

// A negative base stands for "same as the generation". List(2, {a, b}, 0) therefore makes a list
// at generation 2 that still reaches back to generation 0.
GameList List(int generation, std::vector<GameList::Game> games, int base = -1) {
    GameList l;
    l.generation = generation;
    l.base = base < 0 ? generation : base;
    l.games = std::move(games);
    return l;
}

// a and d have the same score text but different ids and remain two games. x and z are equal in
// every field and have no id, so only their position in the lists can tell them apart.
TEST(GameListTest, CopiesMergeWithoutLosingOrDoublingAGame) {
    const GameList::Game a{"A", "031200"}, b{"B", "041500"}, c{"C", "052000"}, d{"D", "031200"},
        x{"", "020090"}, y{"", "030120"}, z{"", "020090"};
    // In the row with {x, y} and {x, z}, x is the common start. The tails then come out as z, y
    // whichever copy is given first, so the result does not depend on the side.
    struct Case {
        const char* what;
        GameList one, two;
        std::vector<GameList::Game> want;
    } cases[] = {
        {"one extends the other", List(0, {a}), List(0, {a, b, c}), {a, b, c}},
        {"both grew from a common start: the common part, then both tails", List(0, {a, b}),
         List(0, {a, c}), {a, b, c}},
        {"equal scores from two devices stay two games", List(0, {a}), List(0, {d}), {a, d}},
        {"a game merged before in another order is kept once", List(0, {a, c, b}),
         List(0, {a, b, c, d}), {a, b, c, d}},
        {"a higher clearing generation wins outright", List(2, {c}), List(1, {a, b}), {c}},
        {"an undone clearing still merges with copies from before it", List(2, {a, b}, 0),
         List(0, {a, c}), {a, b, c}},
        {"games without ids: the longer when one extends the other", List(0, {x}),
         List(0, {x, y}), {x, y}},
        {"games without ids that both grew keep both tails", List(0, {x, y}), List(0, {x, z}),
         {x, z, y}},
        {"games without ids come before those with ids", List(0, {x, a}), List(0, {x, y, b}),
         {x, y, a, b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GameList::Merge(c.one, c.two).games, c.want);
        // Both sides of a merge come to the same list, so devices agree afterwards.
        EXPECT_EQ(GameList::Merge(c.two, c.one).games, GameList::Merge(c.one, c.two).games);
        // Devices merge again at later loads, so merging the result with one of its own sources
        // must change nothing.
        const GameList merged = GameList::Merge(c.one, c.two);
        EXPECT_EQ(GameList::Merge(merged, c.one).games, merged.games) << "merging again adds nothing";
    }
}

TEST(GameListTest, KeepsTheStoredFormatAndReadsDamageSafely) {
    GameList l = GameList::Read("031200|055000|", "", 0);
    ASSERT_EQ(l.games.size(), 2u);
    EXPECT_TRUE(l.games[0].id.empty());
    // Append gives the new game an id, while the two read without ids stay unnamed.
    l.Append("071234");
    EXPECT_EQ(l.Master(), "031200|055000|071234|");
    // Only the named game adds an entry, so three games are stored with one id. On reading, that
    // id has to go to the last game and not the first, which the round trip below checks.
    EXPECT_EQ(l.Ids(), l.games[2].id + "|");
    const GameList back = GameList::Read(l.Master(), l.Ids(), 0);
    EXPECT_EQ(back.games, l.games);

    // games counts the entries kept and named those with an id. "031200|xx|7||055000|" keeps two
    // of its entries, and "A|A|" names only one of two games.
    struct Case {
        const char* what;
        std::string master, ids;
        size_t games, named;
    } damaged[] = {
        {"damaged entries are dropped", "031200|xx|7||055000|", "", 2, 0},
        {"more ids than games: the ids are ignored", "031200|", "A|B|", 1, 0},
        {"a repeated id names only its first game", "031200|041500|", "A|A|", 2, 1},
        {"no master string", "", "A|", 0, 0},
    };
    for (const auto& c : damaged) {
        const GameList r = GameList::Read(c.master, c.ids, 0);
        EXPECT_EQ(r.games.size(), c.games) << c.what;
        size_t named = 0;
        for (const auto& g : r.games) named += !g.id.empty();
        EXPECT_EQ(named, c.named) << c.what;
    }
}

}  // namespace
}  // namespace pellix
