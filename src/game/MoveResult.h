#pragma once
// What one move does to the card in one cell.

namespace pellix {

enum class MoveResult : int {
    SHIFT = 0,         // moves one cell along the move
    SQUISH = 1,        // cannot move and stays
    MERGE_SHIFT = 2,   // moves onto the card ahead and merges into it
    MERGE_SQUISH = 3,  // stays and receives the merging card
    WRAP = 4,          // leaves over the edge and re-enters at the opposite edge of its line
    EXIT = 5,          // leaves the board
    SHRINK = 6,        // disappears in place
};

constexpr const char* MoveResultName(MoveResult move) {
    switch (move) {
        case MoveResult::SHIFT:
            return "SHIFT";
        case MoveResult::SQUISH:
            return "SQUISH";
        case MoveResult::MERGE_SHIFT:
            return "MERGE_SHIFT";
        case MoveResult::MERGE_SQUISH:
            return "MERGE_SQUISH";
        case MoveResult::WRAP:
            return "WRAP";
        case MoveResult::EXIT:
            return "EXIT";
        case MoveResult::SHRINK:
            return "SHRINK";
    }
    return "UNKNOWN";
}

}  // namespace pellix
