#pragma once
// What each tutorial page does, as plain data in and out: how a page prepares the board when it
// opens, and what its per-frame check decides. The Tutorial component applies the answers to the
// game; tests read them without a scene.
#include <optional>
#include <string>
#include <vector>

namespace pellix::TutorialPages {

// The page names, in the order the tutorial shows them.
const std::vector<std::string>& Names();

// What a page does when it opens. Unset members leave the game as it is.
struct Entry {
    int numMovesTilNext = 1;         // moves after which the next page comes by itself; <= 0: never
    std::optional<bool> doSpawn;     // new cards enter after a move
    std::optional<bool> canMove;
    std::optional<bool> disableGold;
    std::optional<bool> noGold;
    std::optional<int> validNope;    // the value whose refused move the page expects
    int predict = 0;                 // the next card to enter (0: unchanged)
    bool findGold = false;
    bool showTitle = false;          // the first page's title art
    bool placeOneTwo = false;        // the 1 and the 2 on the empty board, moves allowed
    bool clearAllowNoSpawn = false;  // from here on, a move must change the board to count
    bool hideWalls = false;
    bool showMidBar = false;         // the mid-game bar's middle piece comes down
};
Entry OnEntry(const std::string& page);

// The first board: a 1 and a 2 on a diagonal, listed row by row from the top.
std::vector<int> OneTwoGrid();

// One frame as a page's check sees it. `cells` is indexed x + size * y.
struct Frame {
    std::string page;
    std::vector<int> cells;
    int gridSize = 4;
    int numMoves = 0;       // the game's move counter now
    int previousMoves = 0;  // and in the frame before
    int lastNumMoves = 0;   // when the page began
    bool didNope = false;   // the last move pushed the expected card against another
    int lastHighestMerge = -1;
    bool doSpawn = false;
};

// What a check decides for this frame, applied in this order: `doSpawn`, `predict`, a card enters
// (`spawnNow`), `doSpawnAfter`, then the page change (`skipOne` passes over the next page).
struct Decision {
    std::optional<bool> doSpawn;
    int predict = 0;
    bool spawnNow = false;
    std::optional<bool> doSpawnAfter;
    bool showWalls = false;
    bool skipOne = false;
    bool next = false;
};
Decision Check(const Frame& f);

// Board facts the checks use (ranks: 3 is 1, 6 is 2, 12 is 3, 24 is 4; 1 and 2 have none).
int HighestRank(const std::vector<int>& cells);
int CountCards(const std::vector<int>& cells);
int CountValue(const std::vector<int>& cells, int value);
// Two cards of `rank` lie side by side in a row or a column.
bool AdjacentRank(const std::vector<int>& cells, int size, int rank);
// The 1 and the 2 (the last found scanning x, then y) share a row or a column.
bool OneAndTwoLinedUp(const std::vector<int>& cells, int size);

}  // namespace pellix::TutorialPages
