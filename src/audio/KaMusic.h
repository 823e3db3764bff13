#pragma once
// The background music: one day and one night track, the same piece in two arrangements of
// equal length, following the palette. The volume fades toward its goal and the finale turns it
// down; the switch is the device-local key "MusicState".
#include <string>

#include "util/KaSingleton.h"

namespace pellix {

class AudioClip;
class AudioSource;

class KaMusic : public KaSingleton<KaMusic> {
public:
    static constexpr int kSampleRate = 48000;
    // The night track starts where the day track is: a switch keeps the play position.
    static constexpr int kNightModeOffset = 0;

    // Scene data: the looping source and the two tracks.
    AudioSource* source = nullptr;
    const AudioClip* defaultMusic = nullptr;
    const AudioClip* nightMusic = nullptr;
    // Each frame the volume closes this fraction per second of its gap to the goal.
    float volumeSnap = 0.5f;

    // How far the finale turns the music down: the volume never exceeds 1 - volumeQuiet.
    static inline float volumeQuiet = 0;
    // Another program plays music; the game's music then stays silent unless overrideToggle.
    static inline bool externalMusicPlaying = false;
    static inline bool overrideToggle = false;

    static bool GetState();
    static void SetState(bool state);
    // Puts the palette's track on, continuing from the same sample position, silent at first.
    static void UpdateTrack();
    // The music scene has loaded: the track, the switch, and the volume at once (no fade).
    void Begin();

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    static float GoalVolume() { return goalVolume_; }
    // The "music" object of the "audio" state member.
    static std::string StateJson();

private:
    static inline float goalVolume_ = 0;
};

}  // namespace pellix
