// The tutorial's page scripts: entry set-ups and per-frame checks over plain board data.
#include "tutorial/TutorialPages.h"

#include <cmath>

#include "game/BoardGeometry.h"

namespace pellix::TutorialPages {
namespace {
int RankOf(int value) {
    return value > 0 ? BoardGeometry::GetRank(value) : 0;
}
// Past the end of the list a cell reads as empty, but x = size would wrap into the next row, so
// callers check the edge themselves.
int At(const std::vector<int>& cells, int size, int x, int y) {
    const size_t i = size_t(x + size * y);
    return i < cells.size() ? cells[i] : 0;
}
}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {
        "010Welcome", "020OneTwo",  "030Swiping",   "040Rearrange", "050Add",
        "060Auspicious", "070Spawn", "080Make6",    "085Grow",      "090Twins",
        "095Twins",   "100Fantastic", "110Ones",    "120Twos",      "125Make24",
        "140Pellix",  "145Goal",    "150Next"};
    return names;
}

Entry OnEntry(const std::string& page) {
    // A page not listed below keeps the defaults: it changes nothing and gives way after one move.
    Entry e;
    if (page == "010Welcome") {
        e.showTitle = true;
    } else if (page == "020OneTwo") {
        e.placeOneTwo = true;
        e.clearAllowNoSpawn = true;
    } else if (page == "030Swiping" || page == "040Rearrange" || page == "050Add") {
        e.numMovesTilNext = -1;
    } else if (page == "060Auspicious") {
        e.hideWalls = true;
    } else if (page == "070Spawn") {
        e.doSpawn = true;
        e.canMove = true;
        e.disableGold = true;
        e.predict = 3;
    } else if (page == "080Make6") {
        e.doSpawn = false;
        e.numMovesTilNext = -1;
    } else if (page == "085Grow") {
        e.doSpawn = true;
        e.predict = 3;
    } else if (page == "090Twins") {
        // Stays 3 through 095Twins and 100Fantastic, which leave validNope unset, until 110Ones
        // makes it 1.
        e.validNope = 3;
        e.doSpawn = false;
        e.numMovesTilNext = -1;
    } else if (page == "095Twins") {
        e.doSpawn = true;
        e.predict = 3;
        e.numMovesTilNext = -1;
    } else if (page == "100Fantastic") {
        e.doSpawn = true;
        e.predict = 1;
    } else if (page == "110Ones") {
        e.validNope = 1;
        e.doSpawn = true;
        e.predict = 1;
        e.numMovesTilNext = -1;
    } else if (page == "120Twos") {
        e.validNope = 2;
        e.doSpawn = true;
        e.predict = 2;
        e.numMovesTilNext = -1;
    } else if (page == "125Make24") {
        e.doSpawn = true;
        e.predict = 1;
        e.numMovesTilNext = -1;
    } else if (page == "140Pellix") {
        e.doSpawn = true;
        e.noGold = false;
        e.disableGold = false;
        e.findGold = true;
    } else if (page == "145Goal") {
        e.disableGold = false;
        e.findGold = true;
    } else if (page == "150Next") {
        e.showMidBar = true;
        e.numMovesTilNext = 4;
    }
    return e;
}

std::vector<int> OneTwoGrid() {
    std::vector<int> v(16, 0);
    // Index 5 is row 1, column 1 and index 10 is row 2, column 2, so at first the cards share no
    // line.
    v[5] = 1;
    v[10] = 2;
    return v;
}

// Gives 0 for an empty board or one with only 1s and 2s, so a result of 1 means a 3 is the highest
// card.
int HighestRank(const std::vector<int>& cells) {
    int h = 0;
    for (int v : cells) h = std::max(h, RankOf(v));
    return h;
}

int CountCards(const std::vector<int>& cells) {
    int n = 0;
    for (int v : cells) n += v > 0;
    return n;
}

int CountValue(const std::vector<int>& cells, int value) {
    int n = 0;
    for (int v : cells) n += v == value;
    return n;
}

bool AdjacentRank(const std::vector<int>& cells, int size, int rank) {
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const int v = At(cells, size, x, y);
            if (v <= 0 || RankOf(v) != rank) continue;
            // Looking only right and up is enough: each pair is met from its lower-index card.
            if (x + 1 < size && At(cells, size, x + 1, y) == v) return true;
            if (y + 1 < size && At(cells, size, x, y + 1) == v) return true;
        }
    return false;
}

bool OneAndTwoLinedUp(const std::vector<int>& cells, int size) {
    // The different start values matter: with a card missing, -1 and -2 match neither each other
    // nor a real cell, so the result is false.
    int ox = -1, oy = -1, tx = -2, ty = -2;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const int v = At(cells, size, x, y);
            if (v == 1) ox = x, oy = y;
            if (v == 2) tx = x, ty = y;
        }
    return ox == tx || oy == ty;
}

namespace {
// Three cards: two 6s two cells apart in a line with a 3 between them. The 6s cannot meet, so
// a third 6 comes to help.
bool SixesAroundAThree(const std::vector<int>& cells, int size) {
    if (CountCards(cells) != 3 || CountValue(cells, 6) != 2) return false;
    int xs[2], ys[2], n = 0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (At(cells, size, x, y) == 6 && n < 2) xs[n] = x, ys[n++] = y;
    const int dx = xs[1] - xs[0], dy = ys[1] - ys[0];
    // For whole cells a distance of 2 leaves only (2, 0) and (0, 2), signs aside; 6s at (0, 1) and
    // (2, 1) need the 3 at (1, 1).
    if (std::abs(std::hypot(float(dx), float(dy)) - 2.0f) > 1e-4f) return false;
    if (dx % 2 != 0 || dy % 2 != 0) return false;
    return At(cells, size, xs[0] + dx / 2, ys[0] + dy / 2) == 3;
}
}  // namespace

// Looks at one frame and keeps nothing between calls. Pages without a branch get an empty decision
// and turn by Update's move count alone.
Decision Check(const Frame& f) {
    Decision d;
    const int onPage = f.numMoves - f.lastNumMoves;  // moves made on this page
    const bool moved = f.numMoves != f.previousMoves;
    const std::string& p = f.page;
    if (p == "030Swiping") {
        if (onPage > 0) {
            d.showWalls = true;
            d.skipOne = OneAndTwoLinedUp(f.cells, f.gridSize);
            d.next = true;
        }
    } else if (p == "040Rearrange") {
        d.next = onPage > 0 && OneAndTwoLinedUp(f.cells, f.gridSize);
    } else if (p == "050Add") {
        d.next = HighestRank(f.cells) == 1;
    } else if (p == "080Make6") {
        d.next = HighestRank(f.cells) == 2;
    } else if (p == "090Twins") {
        if (onPage == 1) d.doSpawn = false;
        // The third move turns the page even if no refused push was seen; the 3 enters before
        // 095Twins opens.
        if (f.didNope || onPage >= 3) {
            d.doSpawn = true;
            d.predict = 3;
            d.spawnNow = true;
            d.next = true;
        }
    } else if (p == "095Twins") {
        if (onPage == 1) d.doSpawn = false;
        // The 6 that enters makes four cards, so the pattern no longer matches on the next frame
        // and one helper is enough.
        if (SixesAroundAThree(f.cells, f.gridSize)) {
            d.doSpawn = true;
            d.predict = 6;
            d.spawnNow = true;
            d.doSpawnAfter = false;
        }
        d.next = HighestRank(f.cells) == 3;
    } else if (p == "110Ones") {
        // Up to two moves keep a 1 as the next card, the third stops new cards, and the fourth
        // sends in a 2 and turns the page.
        if (onPage < 3) d.predict = 1;
        if (onPage >= 3) d.doSpawn = false;
        if (onPage >= 4) {
            d.doSpawn = true;
            d.predict = 2;
            d.spawnNow = true;
            d.next = true;
        }
    } else if (p == "120Twos") {
        if (onPage < 4) {
            d.predict = 2;
        } else {
            d.doSpawn = false;
            if (f.lastHighestMerge == 1) {
                d.doSpawn = true;
                d.predict = 1;
                d.spawnNow = true;
                d.next = true;
            } else {
                // A 24 already on the board turns this page, and 125Make24 then passes on its own
                // first check, which looks for the same rank.
                d.next = HighestRank(f.cells) == 4;
            }
        }
    } else if (p == "125Make24") {
        // A local copy, so the test below sees spawning switched off by this very frame's
        // decision, which f.doSpawn does not show yet.
        bool doSpawn = f.doSpawn;
        if (onPage > 0) d.predict = 3;
        if (onPage >= 2) d.doSpawn = doSpawn = false;
        const int n = CountCards(f.cells);
        const bool countFits = n == 9 || n == 8 || n == 6 || n == 4;
        // The moved test limits this to the frame in which a move was counted, so a helper card
        // comes at most once per move. The adjacency tests hold it back while two equal 3s, 6s or
        // 12s lie side by side.
        if (moved && onPage > 0 && !doSpawn && countFits &&
            !AdjacentRank(f.cells, f.gridSize, 1) && !AdjacentRank(f.cells, f.gridSize, 2) &&
            !AdjacentRank(f.cells, f.gridSize, 3)) {
            d.doSpawn = true;
            // Two 6s and one 3 bring a 6; equal counts bring a 3.
            d.predict = CountValue(f.cells, 6) > CountValue(f.cells, 3) ? 6 : 3;
            d.spawnNow = true;
            d.doSpawnAfter = false;
        }
        d.next = HighestRank(f.cells) == 4;
    }
    return d;
}

}  // namespace pellix::TutorialPages
