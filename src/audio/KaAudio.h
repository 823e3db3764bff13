#pragma once
// Plays every one-shot sound (effects and card voices) on a fixed pool of sources made once at
// start, so playing a sound never creates anything.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "util/KaSingleton.h"

namespace pellix {

class AudioClip;
class AudioSource;

class KaAudio : public KaSingleton<KaAudio> {
public:
    struct Track {
        AudioSource* source = nullptr;
    };
    // What the track choice needs to know of one track.
    struct TrackInfo {
        bool playing = false;
        double timeLeft = 0;  // seconds of its clip still to play
    };

    // Sources in the pool (scene setting).
    int kMaxTracks = 32;
    static inline std::vector<Track> tracks;
    // Effects and voices are audible. With them off, sounds still start, at volume 0, and hold
    // their tracks. Loaded from the device-local key "sfxDisabled".
    static inline bool sfxEnabled = true;

    KaAudio() { frameCalls = false; }
    void Awake() override;
    void OnDestroy() override;

    // Plays `clip` on a free track, or (with `mustPlay`, when every track is busy) on the one
    // nearest its end, cutting it off. None when nothing plays: all busy without `mustPlay`, no
    // pool, or no clip (a missing clip is silence).
    static AudioSource* Play(const AudioClip* clip, float volume, bool mustPlay);

    // The track choice over the pool in creation order: the first free one; when all are busy,
    // -1 without `mustPlay`, else the one with the least time left (the first of equals).
    static int ChooseTrack(std::span<const TrackInfo> pool, bool mustPlay);
    // The volume a sound asked at `volume` plays at: silent with effects off, and halved while
    // the music switch is off.
    static float EffectiveVolume(float volume, bool effectsOn, bool musicOn);

    // The tracks that play now, as the "tracks" array of the "audio" state member.
    static std::string TracksJson();
    // A clip's name as the game knows it: the resource path without its extension.
    static std::string ClipName(const AudioClip* clip);

private:
    static inline std::vector<TrackInfo> info_;  // scratch for the choice, sized once
};

}  // namespace pellix
