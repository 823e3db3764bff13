#pragma once
// The game's sound set and its socket into the controller and the card views: move sounds, the
// count's ticks, the fanfare, the bounce click, the refusal voice, the new cards the voices
// greet. It also registers the "audio" member of script state queries.
#include <array>

#include "audio/SoundNames.h"
#include "engine/Component.h"
#include "game/GameSeams.h"

namespace pellix {

class AudioClip;

// The controller's sound set; a missing clip is none and plays as silence.
struct SoundSet {
    const AudioClip* whiff = nullptr;
    const AudioClip* spawn = nullptr;
    std::array<const AudioClip*, SoundNames::kFinalCountTicks> finalCount{};
    const AudioClip* fanfare = nullptr;
    const AudioClip* click = nullptr;
    const AudioClip* deepClick = nullptr;
    const AudioClip* whoosh = nullptr;
    const AudioClip* bip = nullptr;
    const AudioClip* endingJingle = nullptr;
};

class GameSound : public Component, public SoundSeam {
public:
    static inline SoundSet sound;

    static constexpr float kMoveVolume = 0.5f;

    GameSound() { frameCalls = false; }
    // Loads the set from the asset folder.
    static SoundSet LoadSound();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PlayMoveSound(bool spawn) override;
    void PlayFanfare() override;
    void PlayCountSound(int index) override;
    void PlayNope() override;
    void ResetVoices() override;
    void PlayBip() override;
    void NoteNewCard(AnimTile* tile) override;
};

}  // namespace pellix
