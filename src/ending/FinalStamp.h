#pragma once
// The small score stamp that rises from a card while the final board is counted. The controller
// keeps a pool of sixteen, one per cell.
#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class LetterSpacer;
class TwoDeeSprite;

class FinalStamp : public Cloneable<FinalStamp> {
public:
    FinalStamp() = default;
    // Template copies find their own picture and text when they wake.
    FinalStamp(const FinalStamp& o) : Cloneable<FinalStamp>(o) {}

    static constexpr float kMoveDist = 65;
    static constexpr float kMoveTime = 1;
    static constexpr float kMoveSnap = 5;
    static constexpr float kDisappearTime = 0.25f;
    static constexpr float kStampScale = 0.75f;

    TwoDeeSprite* sprite = nullptr;
    LetterSpacer* text = nullptr;  // for scores beyond the stamp pictures

    void Awake() override;
    // Shows a stamp for a card of `rank` at `pos` (in its parent's space) and lifts it.
    void Go(Vec3 pos, int rank, Color color);
    // Fades the stamp out and parks it; nothing happens when it is not in use.
    void Fade();
    bool inUse() const { return inUse_; }

private:
    Routine Rise(Vec3 target);
    Routine FadeOut();
    bool inUse_ = false;
    RoutineId rising_ = 0;
};

}  // namespace pellix
