#pragma once
// The card views' socket for the subsystems built on top of them: the finale and the sounds.
//
// Each subsystem implements one of the small interfaces below (every method has a do-nothing
// default, so it overrides only what it needs) and installs one object of it. The finale's
// `EndingSeam` and the sound's `SoundSeam` (game/GameSeams.h) extend these two, and
// `GameSeams::Install` puts them here as well: a subsystem installs one object once and the
// controller and the card views talk to the same one.
//
// Until something is installed (and in tests after `Reset()`) the cards get the defaults: no
// finale progress, never locked, no bounce click, no voice bookkeeping. The installer owns its
// object and uninstalls it (`Uninstall`) before destroying it.
#include "engine/Math.h"

namespace pellix {

class AnimTile;

// What a card view asks of the end-of-game sequence.
class TileEndingSeam {
public:
    virtual ~TileEndingSeam() = default;
    // The final merge runs: `p` from 0 to 1, at `position` (the merging card's world position;
    // the origin for the card that is merged into).
    virtual void SetProgress(float /*p*/, Vec3 /*position*/) {}
    // The final card is locked in: cards stop bouncing and stay dark.
    virtual bool IsLocked() const { return false; }
    // The final sequence has run to its end.
    virtual bool HasEnded() const { return false; }
    // The final card finished its merge: the sequence takes over from the card's flip.
    virtual void Begin(AnimTile* /*tile*/) {}
};

// What a card view asks of the sounds and voices.
class TileSoundSeam {
public:
    virtual ~TileSoundSeam() = default;
    // The click of a hopping card (must play, full volume).
    virtual void PlayBip() {}
    // A card turned face up with a new value (the voices choose greetings from these).
    virtual void NoteNewCard(AnimTile* /*tile*/) {}
};

struct TileHooks {
    // Installs a subsystem's object, replacing the one before.
    static void Install(TileEndingSeam* ending) { ending_ = ending; }
    static void Install(TileSoundSeam* sound) { sound_ = sound; }
    // Uninstalls `seam` if it is the installed one.
    static void Uninstall(TileEndingSeam* seam) {
        if (ending_ == seam) ending_ = nullptr;
    }
    static void Uninstall(TileSoundSeam* seam) {
        if (sound_ == seam) sound_ = nullptr;
    }
    // Every socket back to its default.
    static void Reset() {
        ending_ = nullptr;
        sound_ = nullptr;
    }

    // The installed object, or the do-nothing default.
    static TileEndingSeam& Ending() { return ending_ ? *ending_ : defaultEnding_; }
    static TileSoundSeam& Sound() { return sound_ ? *sound_ : defaultSound_; }

private:
    static inline TileEndingSeam* ending_ = nullptr;
    static inline TileSoundSeam* sound_ = nullptr;
    static inline TileEndingSeam defaultEnding_;
    static inline TileSoundSeam defaultSound_;
};

}  // namespace pellix
