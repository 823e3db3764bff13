// The controller's and the cards' sounds, and the "audio" state member.
#include "audio/GameSound.h"

#include "audio/KaAudio.h"
#include "audio/KaMusic.h"
#include "engine/AudioClip.h"
#include "engine/Resources.h"
#include "engine/StateRegistry.h"
#include "game/Pellix.h"
#include "presentation/AnimTile.h"
#include "presentation/EmotionCore.h"

namespace pellix {
namespace {
const AudioClip* Load(std::string_view name) {
    return Resources::LoadAudioClip(SoundNames::ClipPath(name));
}
}  // namespace

SoundSet GameSound::LoadSound() {
    SoundSet s;
    s.whiff = Load(SoundNames::kWhiff);
    s.spawn = Load(SoundNames::kSpawn);
    for (int i = 0; i < SoundNames::kFinalCountTicks; ++i)
        s.finalCount[size_t(i)] = Load(SoundNames::FinalCount(i));
    s.fanfare = Load(SoundNames::kFanfare);
    s.click = Load(SoundNames::kClick);
    s.deepClick = Load(SoundNames::kDeepClick);
    s.whoosh = Load(SoundNames::kWhoosh);
    s.bip = Load(SoundNames::kBip);
    s.endingJingle = Load(SoundNames::kEndingJingle);
    // The sounds of the first move (its whiff, the new card's entry, a bounce) and of the first
    // press go ahead of the voices queued before them, or the first move would decode them on
    // the game's thread.
    for (const AudioClip* soon : {s.whiff, s.spawn, s.bip, s.click}) AudioClip::DecodeSoon(soon);
    return s;
}

void GameSound::Awake() {
    sound = LoadSound();
    StateRegistry::Register("audio", [] {
        return std::string("{\"sfxEnabled\":") + (KaAudio::sfxEnabled ? "true" : "false") +
               ",\"music\":" + KaMusic::StateJson() + ",\"tracks\":" + KaAudio::TracksJson() +
               "}";
    });
}
void GameSound::OnEnable() {
    GameSeams::Install(static_cast<SoundSeam*>(this));
}
void GameSound::OnDisable() {
    GameSeams::Uninstall(static_cast<SoundSeam*>(this));
}
void GameSound::OnDestroy() {
    GameSeams::Uninstall(static_cast<SoundSeam*>(this));
    StateRegistry::Unregister("audio");
}

void GameSound::PlayMoveSound(bool spawn) {
    KaAudio::Play(spawn ? sound.spawn : sound.whiff, kMoveVolume, false);
}
void GameSound::PlayFanfare() {
    KaAudio::Play(sound.fanfare, 1, false);
}
void GameSound::PlayCountSound(int index) {
    if (index < 0 || index >= int(sound.finalCount.size())) return;
    KaAudio::Play(sound.finalCount[size_t(index)], 1, false);
}
void GameSound::PlayNope() {
    if (EmotionCore* e = EmotionCore::I()) e->PlayNope();
}
void GameSound::ResetVoices() {
    if (EmotionCore* e = EmotionCore::I()) e->Reset();
}
void GameSound::PlayBip() {
    KaAudio::Play(sound.bip, 1, true);
}
void GameSound::NoteNewCard(AnimTile* tile) {
    if (tile) Pellix::newCards.push_back(tile);
}

}  // namespace pellix
