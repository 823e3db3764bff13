#pragma once
// What the board rules tell a card view. The card views derive from this; the rules never see
// more of them, so they run headless and in tests without any drawing.
#include "engine/Math.h"
#include "game/SlotType.h"

namespace pellix {

class Slot;

class CardView {
public:
    virtual ~CardView() = default;

    // The view is on the board; false while it waits in the pool.
    bool inUse = false;

    // Taken from the pool for a new card: in use, alive, its card at rest (no offset, full size).
    virtual void Reuse() = 0;
    // Attaches the view to a cell and shows the cell's card (`rigVal`/`rigType` override them
    // when `rigType` is not EMPTY).
    virtual void SetSlot(Slot* newSlot, int rigVal, SlotType rigType) = 0;
    // Places the view on board coordinates at once.
    virtual void GotoCoords(Vec3 coords) = 0;
    // The new card slides in from outside the board along the move.
    virtual void Spawn(Vec2 moveDir) = 0;
    // Highest-card highlight: `highest` lights it, `force` ignores the view's own conditions.
    virtual void MakeGold(bool highest, bool force) = 0;
    // Back to the pool.
    virtual void Hide() = 0;
};

}  // namespace pellix
