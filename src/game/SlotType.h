#pragma once
// What occupies a board cell.

namespace pellix {

enum class SlotType : int {
    EMPTY = 0,
    NUMBER = 1,   // an ordinary card
    STONE = 2,    // an immovable block
    POWERUP = 3,  // a special card, merging only with its equal
};

constexpr const char* SlotTypeName(SlotType type) {
    switch (type) {
        case SlotType::EMPTY:
            return "EMPTY";
        case SlotType::NUMBER:
            return "NUMBER";
        case SlotType::STONE:
            return "STONE";
        case SlotType::POWERUP:
            return "POWERUP";
    }
    return "UNKNOWN";
}

}  // namespace pellix
