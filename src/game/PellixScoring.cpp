// Ranks and scores of cards, the running score, the highest rank of the game, and the test
// whether any move is left.
#include <climits>

#include "game/Pellix.h"

namespace pellix {

int Pellix::BoardScore() const {
    long long total = 0;
    for (int i = 0; i < gridLength; ++i)
        if (!grid[i].IsEmpty() && grid[i].value >= 3) total += GetScore(grid[i].value);
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

void Pellix::RecountScore() {
    score = BoardScore();
}

bool Pellix::FindHighestRank() {
    const int rank = GetHighestRank();
    if (rank <= highestRank) return false;
    highestRank = rank;
    return true;
}

bool Pellix::AnyMoveLeft() {
    for (int id = 1; id <= 4; ++id) {
        const ShiftResult r = ShiftGrid(grid, IdToDir(id));
        if (r.changedGrid || r.emptySlots >= 1) return true;
    }
    return false;
}

bool Pellix::GameOverTest(bool changedBoard, bool countUnchanged) {
    if (AnyMoveLeft()) {
        FindGold();
        if (changedBoard || countUnchanged) {
            ++numMoves;
            if (state != GameState::LOST) PredictFuture(-1);
            desireToSave = true;
        }
        return false;
    }
    FindGold();
    finishTime = DateTime::Now();
    return true;
}

}  // namespace pellix
