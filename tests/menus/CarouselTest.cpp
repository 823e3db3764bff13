// The "more" carousel's index maths and motion, and the plaques' order and pictures: pure tables,
// no scene.
#include <gtest/gtest.h>

#include <vector>

#include "menus/CarouselLayout.h"
#include "menus/MoreOptionsMenu2.h"
#include "menus/Plaque.h"
#include "menus/PlaqueSupply.h"

namespace pellix {
namespace {

// A 720-unit view: pages 640 apart, plaques 540.
CarouselLayout Layout(int numMenus, int numPlaques) {
    // Pages take the indices from 0 up and plaques those from -1 down, with the clearing page one
    // further. Two plaques give -2 - 1 = -3, one plaque gives just -1. showClearMenu must be set
    // before minIndex, which reads it.
    CarouselLayout l = CarouselLayout::ForWidth(720);
    l.numMenus = numMenus;
    l.showClearMenu = numPlaques >= 2;
    l.minIndex = -numPlaques - (l.showClearMenu ? 1 : 0);
    return l;
}

TEST(CarouselLayout, TheClearingPageStandsBeyondThePlaquesFromTwoGamesOn) {
    struct Case {
        int plaques, minIndex;
        bool clearing;
    };
    // The clearing page appears at two plaques, so minIndex jumps from -1 to -3 there.
    for (const Case c :
         {Case{0, 0, false}, Case{1, -1, false}, Case{2, -3, true}, Case{12, -13, true}}) {
        const CarouselLayout l = Layout(3, c.plaques);
        EXPECT_EQ(l.minIndex, c.minIndex) << c.plaques;
        EXPECT_EQ(l.showClearMenu, c.clearing) << c.plaques;
    }
}

TEST(CarouselLayout, IndicesAndOffsetsRoundTripAndTiesGoToTheEvenIndex) {
    const CarouselLayout l = Layout(3, 2);  // pages 0..2, plaques -1, -2, clearing -3
    struct Case {
        int index;
        float offset;
    };
    // Pages lie 640 apart. The first plaque stands at 630 and the second at 630 + 540 + 10 = 1180,
    // where the 10 is the extra gap beside the clearing page. That page follows 640 further on, at
    // 1820.
    for (const Case c : {Case{0, 0}, Case{1, -640}, Case{2, -1280}, Case{-1, 630}, Case{-2, 1180},
                         Case{-3, 1820}}) {
        EXPECT_FLOAT_EQ(l.IndexToOffset(c.index), c.offset) << c.index;
        EXPECT_EQ(l.OffsetToIndex(c.offset), c.index) << c.index;
    }
    // Exactly half-way: the even neighbour, from either side.
    EXPECT_EQ(l.OffsetToIndex(-320), 0);
    // 960 / 640 = 1.5 goes up to 2, while 1600 / 640 = 2.5 goes down to 2. Rounding halves away
    // from zero would give 3 for the second.
    EXPECT_EQ(l.OffsetToIndex(-960), 2);
    EXPECT_EQ(l.OffsetToIndex(-1600), 2);
    // On the plaque side the plaque spacing counts: 1.5 plaques is -2.
    EXPECT_EQ(l.OffsetToIndex(810), -2);
    // 500 / 540 is about 0.93, which rounds to the first plaque.
    EXPECT_EQ(l.OffsetToIndex(500), -1);
    // Without a clearing page the lowest plaque has no extra gap.
    const CarouselLayout one = Layout(3, 1);
    EXPECT_FLOAT_EQ(one.IndexToOffset(-1), 630);
}

// Runs frames of settling until the strip is at rest.
void SettleFully(CarouselMotion& m, const CarouselLayout& l) {
    // Ten simulated seconds. There is no check for rest, so slower settling would need more
    // frames.
    for (int i = 0; i < 600; ++i) m.Settle(l, 1.0f / 60);
}

TEST(CarouselMotion, AReleaseLandsAtMostOnePageFromWhereTheTouchBegan) {
    const CarouselLayout l = Layout(5, 2);
    struct Case {
        int start;
        float drag;  // world units the finger moved (negative: to the left, towards later pages)
        int lands;
    };
    // A drag of three pages still lands only one page from the start. A drag of 100 units is under
    // a sixth of a page and falls back to page 1.
    for (const Case c : {Case{0, -3 * 640.f, 1}, Case{2, -3 * 640.f, 3}, Case{3, 3 * 640.f, 2},
                         Case{1, -100, 1}, Case{0, 3 * 640.f, -1}}) {
        CarouselMotion m;
        // Both offsets start at the same place so that the strip is at rest, and touchIndex is the
        // page from which the one-page limit is measured.
        m.curOffset = m.targetOffset = l.IndexToOffset(c.start);
        m.touchIndex = c.start;
        for (int i = 0; i < 30; ++i) m.Drag(c.drag / 30, 1.0f / 60);  // followed one to one
        // While the finger is down the strip follows it beyond the limit; the limit takes effect
        // only in Settle. The tolerance covers the rounding of 30 added steps.
        EXPECT_NEAR(m.curOffset, l.IndexToOffset(c.start) + c.drag, 0.01f);
        SettleFully(m, l);
        EXPECT_EQ(l.OffsetToIndex(m.curOffset), c.lands) << c.start << " " << c.drag;
        EXPECT_NEAR(m.curOffset, l.IndexToOffset(c.lands), 0.5f);
    }
}

TEST(CarouselMotion, AFlickAlwaysMovesAtLeastOnePageAndNeverLeavesTheStrip) {
    const CarouselLayout l = Layout(3, 2);
    struct Case {
        int start;
        float vectorX;  // pixels per second; to the left shows later pages
        int lands;
    };
    // Even 40 pixels per second turns a page, though a drag that short would not. At the last
    // page, index 2 of three, the fastest flick stays where it is.
    for (const Case c : {Case{0, -50, 1}, Case{1, 50, 0}, Case{1, -40, 2}, Case{2, -5000, 2},
                         Case{0, 60, -1}, Case{-1, -60, 0}}) {
        CarouselMotion m;
        m.curOffset = m.targetOffset = l.IndexToOffset(c.start);
        m.touchIndex = c.start;
        m.Flick(l, c.vectorX, 720);
        SettleFully(m, l);
        EXPECT_EQ(l.OffsetToIndex(m.curOffset), c.lands) << c.start << " " << c.vectorX;
    }
}

TEST(CarouselMotion, FromThePlaquesTheStripStopsAtTheFirstPage) {
    const CarouselLayout l = Layout(3, 4);
    CarouselMotion m;
    m.curOffset = m.targetOffset = l.IndexToOffset(-2);
    m.touchIndex = -2;
    // The target is set directly, without Drag or Flick, so that only the clamping in Settle is
    // tried. It stops at page 0 although page 2 exists.
    m.targetOffset = l.IndexToOffset(2);  // dragged far to the pages
    SettleFully(m, l);
    EXPECT_EQ(l.OffsetToIndex(m.curOffset), 0);
    // With four plaques minIndex is -4 - 1 = -5, so a target at -9 is pulled back to the clearing
    // page.
    m.targetOffset = l.IndexToOffset(-9);  // and beyond the clearing page
    SettleFully(m, l);
    EXPECT_EQ(l.OffsetToIndex(m.curOffset), l.minIndex);
}

TEST(PlaqueSupply, RecordsGoBestFirstWithTheGameJustPlayedInFront) {
    auto info = [](int score, bool recap = false) {
        PlaqueSupply::PlaqueInfo i;
        i.score = score;
        i.isRecap = recap;
        return i;
    };
    // The recap has the lowest score and must still come first, so its flag outranks the score.
    std::vector<PlaqueSupply::PlaqueInfo> v = {info(300), info(900), info(120, true), info(900),
                                               info(450)};
    // Only the two records of 900 are named, to tell them apart after ordering: the sort has to be
    // stable.
    v[1].name = "first";
    v[3].name = "second";
    PlaqueSupply::Order(v);
    std::vector<int> scores;
    for (const auto& i : v) scores.push_back(i.score);
    EXPECT_EQ(scores, (std::vector<int>{120, 900, 900, 450, 300}));
    EXPECT_TRUE(v[0].isRecap);
    EXPECT_EQ(v[1].name, "first") << "equal scores keep their order";
}

TEST(Plaque, CellsAndNamesAsShown) {
    EXPECT_EQ(Plaque::CellFrame(1), "pellix_score_rankA");
    EXPECT_EQ(Plaque::CellFrame(2), "pellix_score_rankB");
    // Ranks 1 and 2 have frames of their own, and every higher value tried here shares the third.
    EXPECT_EQ(Plaque::CellFrame(3), "pellix_score_rankC");
    EXPECT_EQ(Plaque::CellFrame(12288), "pellix_score_rankC");
    // The single four-byte UTF-8 character becomes two tildes, which is its length in UTF-16
    // units.
    EXPECT_EQ(Plaque::ShownName("Ana \xF0\x9F\x98\x80"), "Ana ~~") << "faces the font lacks";
}

TEST(MoreOptionsMenu2, SwitchingTheHeadStartOffMovesItsCornerOnAndWrapsAfterThree) {
    using B = MoreOptionsMenu2::Boost;
    struct Case {
        B before, after;
    };
    // Switching on keeps the corner and switching off moves it on by one. From corner 3 it returns
    // to 0.
    for (const Case c : {Case{{false, 0}, {true, 0}}, Case{{true, 0}, {false, 1}},
                         Case{{true, 2}, {false, 3}}, Case{{true, 3}, {false, 0}},
                         Case{{false, 3}, {true, 3}}}) {
        EXPECT_EQ(MoreOptionsMenu2::Pressed(c.before), c.after)
            << c.before.on << " at " << c.before.corner;
    }
    EXPECT_FLOAT_EQ(MoreOptionsMenu2::ArrowDegrees(0), 45);
    // 45 - 3 * 90 = -225: the angle is left negative and not wrapped to 135.
    EXPECT_FLOAT_EQ(MoreOptionsMenu2::ArrowDegrees(3), -225);
}

}  // namespace
}  // namespace pellix
