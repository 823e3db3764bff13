#pragma once
// Where the card views reach subsystems that are built on top of them: the end-of-game sequence
// and the sounds. Those subsystems fill these in when they start; until then (and in tests) a
// card simply does without: no finale progress, no bounce click, no voice bookkeeping.
#include "engine/Math.h"

namespace pellix {

class AnimTile;

struct TileHooks {
    // ---- End-of-game sequence ----
    // Progress of the final merge (0 to 1) and where it happens.
    static inline void (*endingSetP)(float p, Vec3 position) = nullptr;
    // The final card is locked in.
    static inline bool (*endingIsLocked)() = nullptr;
    // The final sequence has run to its end.
    static inline bool (*endingHasEnded)() = nullptr;
    // The final card finished its merge: the sequence takes over from the card's flip.
    static inline void (*endingBegin)(AnimTile* tile) = nullptr;

    // ---- Sounds ----
    // The click of a hopping card (must play, full volume).
    static inline void (*playBip)() = nullptr;

    // ---- Voices ----
    // A card turned face up with a new value (the voices choose greetings from these).
    static inline void (*noteNewCard)(AnimTile* tile) = nullptr;

    static bool EndingLocked() { return endingIsLocked && endingIsLocked(); }
    static bool EndingEnded() { return endingHasEnded && endingHasEnded(); }
};

}  // namespace pellix
