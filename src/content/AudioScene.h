#pragma once
// The audio objects of the game scene (the effect pool, the voices, the sound set) and the music
// scene "x1Music".
namespace pellix {

class GameObject;

// The scene data of the voices.
namespace content {
inline constexpr float kVoiceVolume = 0.8f;
}

// Adds the audio player, the voices, the moods and the sound set under `root`.
void AddAudio(GameObject* root);
// Registers the builder of "x1Music": the music player with its day and night tracks.
void RegisterMusicScene();

}  // namespace pellix
