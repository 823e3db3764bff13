// Board cells: coordinates, conversions, set-up and read-only queries.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/Pellix.h"
#include "util/MagicNumbers.h"

namespace pellix {

namespace {

// Cell backgrounds sit this far behind the cards.
constexpr float kBackgroundDepth = 50;

}  // namespace

// Coordinates are filled for all kMaxGridLength cells, not just the cells in play, so SetGridSize
// can change the size later without touching them. Both arrays get the same index-to-coordinate
// mapping.
Pellix::Pellix() {
    for (int i = 0; i < kMaxGridLength; ++i) {
        grid[i].coords = TwoDeeMax(i);
        scratchGrid[i].coords = TwoDeeMax(i);
    }
}

void Pellix::SetGridSize(int size) {
    gridSize = size;
    gridLength = size * size;
    // The loops cover the largest grid, not the new one, so a background left outside a smaller
    // board is sent far away instead of staying where an earlier size put it.
    for (int x = 0; x < kMaxGridSize; ++x) {
        for (int y = 0; y < kMaxGridSize; ++y) {
            Transform* background = GetSlot(x, y).sprite;
            if (background == nullptr) continue;
            if (InBounds({static_cast<float>(x), static_cast<float>(y)})) {
                background->localPosition = CoordsToWorld(x, y) + Vec3(0, 0, kBackgroundDepth);
            } else {
                background->localPosition = Vec3(MagicNumbers::kVeryFarAway);
            }
        }
    }
}

void Pellix::ShowGrid(bool flag) {
    for (int i = 0; i < gridLength; ++i) {
        if (Transform* background = grid[i].sprite) background->gameObject()->SetActive(flag);
    }
}

std::vector<Slot*> Pellix::GetSlotsOfType(SlotType type) {
    std::vector<Slot*> out;
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y)
            if (GetSlot(x, y).type == type) out.push_back(&GetSlot(x, y));
    return out;
}

// Goes by type, not value; DoSpawn uses the EMPTY count to cap how many cards it places.
int Pellix::CountSlotsOfType(SlotType type) const {
    int n = 0;
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y) n += grid[OneDeeMax(x, y)].type == type ? 1 : 0;
    return n;
}

// Goes by value, whatever the type, so a POWERUP cell, which DoSpawn gives the value 3, counts as
// a tile.
int Pellix::CountTiles() const {
    int n = 0;
    for (int i = 0; i < gridLength; ++i) n += grid[i].value != 0 ? 1 : 0;
    return n;
}

int Pellix::CountRanks(int rank) const {
    int n = 0;
    for (int i = 0; i < gridLength; ++i)
        if (grid[i].value != 0 && GetRank(grid[i].value) == rank) ++n;
    return n;
}

// The pointers lead into grid itself: writing through them changes the board, and a later change
// to the board shows through them.
std::vector<Slot*> Pellix::GetSlotsWithRank(int rank) {
    std::vector<Slot*> out;
    for (int i = 0; i < gridLength; ++i)
        if (grid[i].value != 0 && GetRank(grid[i].value) == rank) out.push_back(&grid[i]);
    return out;
}

int Pellix::GetHighestRank() const {
    int best = 0;
    for (int i = 0; i < gridLength; ++i) {
        const int r = GetRank(grid[i].value);
        if (r > best) best = r;
    }
    return best;
}

bool Pellix::AdjacentRanks(int rank) const {
    // A pair needs two cards, so the neighbour search is skipped when there are fewer.
    if (CountRanks(rank) < 2) return false;
    const int value = GetValue(rank);
    static constexpr Vec2 kNeighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int i = 0; i < gridLength; ++i) {
        if (grid[i].value != value) continue;
        for (Vec2 d : kNeighbours) {
            const Vec2 n = grid[i].coords + d;
            // The bounds test must come first: for a cell at x = 0, the left neighbour has x = -1,
            // which must not be turned into an index.
            if (InBounds(n) && grid[OneDeeMax(n)].value == value) return true;
        }
    }
    return false;
}

std::vector<int> Pellix::GetBoard() const {
    std::vector<int> out(gridLength);
    for (int i = 0; i < gridLength; ++i) out[i] = grid[i].value;
    return out;
}

// Draws cells at random until one holds 3 or more, so 1s, 2s and empty cells are never returned.
// The scan beforehand is what lets the loop end: with no such card it would draw forever, so the
// result is nullptr instead.
Slot* Pellix::GetRandomRankedSlot() {
    bool any = false;
    for (int i = 0; i < gridLength; ++i) any = any || grid[i].value >= 3;
    if (!any) return nullptr;
    while (true) {
        Slot& s = grid[Random::Range(0, gridLength)];
        if (s.value >= 3) return &s;
    }
}

}  // namespace pellix
