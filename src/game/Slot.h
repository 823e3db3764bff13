#pragma once
// One board cell: the card standing on it and the scene objects that show it.
#include "engine/Math.h"
#include "game/SlotType.h"

namespace pellix {

class CardView;
class Transform;
class TwoDeeSprite;

class Slot {
public:
    int value = 0;  // 1, 2 or 3 * 2^k; 0 when empty
    bool gold = false;
    SlotType type = SlotType::EMPTY;
    int team = 0;                    // owner in a two-player variant; 0 is nobody
    Transform* sprite = nullptr;     // the cell's background
    TwoDeeSprite* twodee = nullptr;  // that background's sprite, for tinting
    CardView* tile = nullptr;        // the view standing on the cell
    Vec2 coords;

    Slot() = default;
    explicit Slot(Vec2 c) : coords(c) {}
    // Copies take the card and the coordinates, never the scene objects.
    Slot(const Slot& from) { Copy(from); }
    Slot& operator=(const Slot&) = delete;

    void Copy(const Slot& from) {
        value = from.value;
        type = from.type;
        coords = from.coords;
        gold = from.gold;
        team = from.team;
    }
    // Empties the cell; with `hideTile` its view goes back to the pool and is detached.
    void Clear(bool hideTile);

    bool IsEmpty() const { return type == SlotType::EMPTY; }
    bool CanMove() const { return type != SlotType::STONE; }
    bool CanWrap() const { return false; }
    bool CanExit(Vec2 moveDir) const;
    bool IsThree() const { return type == SlotType::NUMBER && value > 0 && value % 3 == 0; }

    // May the card in `slot1` move onto the card in `slot2`?
    static bool CanMerge(const Slot& slot1, const Slot& slot2);
};

}  // namespace pellix
