// The audio objects: the effect pool, voices, moods and sound set, and the music scene.
#include "content/AudioScene.h"

#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "audio/KaMusic.h"
#include "audio/SoundNames.h"
#include "audio/VoiceCore.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "presentation/EmotionCore.h"
#include "startup/Loader.h"

namespace pellix {

void AddAudio(GameObject* root) {
    GameObject* audio = GameObject::Create("Audio", root);
    audio->AddComponent<KaAudio>();
    audio->AddComponent<VoiceCore>();
    audio->AddComponent<GameSound>();
    audio->AddComponent<EmotionCore>()->voiceVolume = content::kVoiceVolume;
}

void RegisterMusicScene() {
    Resources::RegisterBuilder(Loader::kMusicScene, [] {
        GameObject* root = GameObject::Create(Loader::kMusicScene);
        auto* source = root->AddComponent<AudioSource>();
        auto* music = root->AddComponent<KaMusic>();
        music->source = source;
        music->defaultMusic =
            Resources::LoadAudioStream(SoundNames::ClipPath(SoundNames::kMusicDay));
        music->nightMusic =
            Resources::LoadAudioStream(SoundNames::ClipPath(SoundNames::kMusicNight));
        // The track loops from the moment the scene is there; Begin only changes it for night.
        source->clip = music->defaultMusic;
        source->loop = true;
        source->volume = 0;
        source->Play();
        return root;
    });
}

}  // namespace pellix
