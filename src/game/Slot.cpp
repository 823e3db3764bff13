/*
 * Empties board cells and decides which card may move onto which, by team first, then type, then
 * value.
 */
#include "game/Slot.h"

#include "game/CardView.h"
#include "game/Pellix.h"

namespace pellix {

void Slot::Clear(bool hideTile) {
    // Without `hideTile` the view stays attached, so the caller still has it to deal with.
    if (hideTile && tile != nullptr) {
        Pellix::HideTile(tile);
        tile = nullptr;
    }
    value = 0;
    gold = false;
    type = SlotType::EMPTY;
    team = 0;
}

bool Slot::CanExit(Vec2 /*moveDir*/) const {
    return Pellix::fleeBoard;
}

bool Slot::CanMerge(const Slot& slot1, const Slot& slot2) {
    if (slot1.team != 0 && slot2.team != 0 && slot1.team != slot2.team) return false;
    if (slot1.type != SlotType::NUMBER) {
        return slot1.type == SlotType::POWERUP && slot2.type == SlotType::POWERUP &&
               slot1.value == slot2.value;
    }
    if (slot1.IsThree() && slot2.IsThree()) {
        return !Pellix::settings.onlyMergeSame || slot1.value == slot2.value;
    }
    // 1 and 2 sum to 3 and merge; 1 and 1, or 3 and 1, do not.
    return slot2.type == SlotType::NUMBER && (slot1.value + slot2.value) % 3 == 0;
}

}  // namespace pellix
