#pragma once
// Decides the cards' moods. Every frame during play it lets the cards react to the board: a
// card glances at an equal neighbour it could merge with (sideways or up and down), looks back
// when the chance is gone, and smiles (or sighs, when dead) when left in peace. Its voice half
// (audio/EmotionVoices.cpp) decides when cards speak: greetings for new high cards, interest
// choruses, idle lines now and then, refusals.
#include <array>

#include "audio/EmoteType.h"
#include "game/BoardGeometry.h"
#include "util/KaSingleton.h"

namespace pellix {

class AnimTile;
class Pellix;
class AudioSource;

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

    // ---- Voices (tuning from the scene; these are the construction defaults) ----
    float minIdleDelay = 30, maxIdleDelay = 90;    // the idle-voice delay, seconds
    float minVoiceDelay = 30, maxVoiceDelay = 90;  // the pause after a voice, seconds
    float nextIdle = 0;   // seconds until the next idle voice
    float nextVoice = 0;  // seconds until an ordinary voice may play again; <= 0: free
    float voiceVolume = 1;
    // The new-card screen's card while that screen shows (set by the screen): it takes the idle
    // turn, with a line of `newCardEmote`.
    AnimTile* newCardTile = nullptr;
    EmoteType newCardEmote = EmoteType::IDLE;
    // The chorus: each further card of the rank follows this much later.
    static constexpr float kChorusStep = 0.05f;

    void Update() override;
    // The voices read this frame's new cards after the flips that turned them (routines) and
    // before the controller's next step empties the list.
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    // A new game: timers redrawn, the highest rank seen forgotten.
    void Reset();
    void ResetIdle();
    void ResetVoice();
    // A move changed nothing: a card of the bag refuses.
    void PlayNope();
    // A random card of the bag greets or shows interest.
    void PlayRandom();
    // A card says a line: a new one (`numPlays` 0), the clip of `useAudio` again (1), or
    // nothing (2 and more). The source, or none.
    AudioSource* PlayVoice(AnimTile* tile, int rank, EmoteType emote, int numPlays,
                           const AudioSource* useAudio);
    // Every card of `rank` in cell order: the first says an interest line, the second repeats
    // it a moment later, both at half volume; later cards stay silent.
    Routine FancyInterest(int rank);
    // The voice half of the per-frame step (LateUpdate runs it).
    void VoiceStep(Pellix& controller);

    // The face reactions of one frame over the controller's board.
    void FaceReactions(Pellix& controller);

private:
    float RandomIdleDelay() const;
    float RandomVoiceDelay() const;
    int numMoves_ = 0;
    int voiceMoves_ = 0;   // the controller's move count the voices saw last
    int highestRank_ = 0;  // the highest rank among new cards of this game
    std::array<bool, BoardGeometry::kMaxGridLength> marked_{};
};

}  // namespace pellix
