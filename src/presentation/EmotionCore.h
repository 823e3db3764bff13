#pragma once
// Decides the cards' moods. Every frame during play it lets the cards react to the board: a
// card glances at an equal neighbour it could merge with (sideways or up and down), looks back
// when the chance is gone, and smiles (or sighs, when dead) when left in peace. The voices
// (greetings, interest choruses, idle lines, refusals) join this step with the audio.
#include <array>

#include "game/BoardGeometry.h"
#include "util/KaSingleton.h"

namespace pellix {

class AnimTile;
class Pellix;

class EmotionCore : public KaSingleton<EmotionCore> {
public:
    // Direction id (1 up, 2 left, 3 down, 4 right) of the last move or of the drag in progress;
    // the controller's drag preview sets it too.
    static inline int mergeDir = 1;
    // The drag fraction of the preview in progress (0 without a drag). The controller's drag
    // preview sets it with mergeDir.
    static inline float previewP = 0;
    // Below this drag fraction a card still considers the sides of the drag.
    static constexpr float kSideGlanceLimit = 0.25f;

    EmotionCore() { executionOrder = kExecutionOrder; }
    // After the controller's step, so the reactions see this frame's board and drag.
    static constexpr int kExecutionOrder = 100;

    void Update() override;
    void Reset();

    // The face reactions of one frame over the controller's board.
    void FaceReactions(Pellix& controller);

private:
    int numMoves_ = 0;
    std::array<bool, BoardGeometry::kMaxGridLength> marked_{};
};

}  // namespace pellix
