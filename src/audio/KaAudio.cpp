// The pool of effect and voice sources, and the choice of a track for each sound.
#include "audio/KaAudio.h"

#include <nlohmann/json.hpp>

#include "audio/KaMusic.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "persistence/LocalSave.h"
#include "persistence/KaRemember.h"

namespace pellix {

void KaAudio::Awake() {
    KaSingleton<KaAudio>::Awake();
    // An instance that is not the singleton must leave the shared static pool alone.
    if (I() != this) return;
    tracks.clear();
    tracks.reserve(size_t(std::max(kMaxTracks, 0)));
    for (int i = 0; i < kMaxTracks; ++i) {
        GameObject* child = GameObject::Create("Track" + std::to_string(i), gameObject());
        tracks.push_back({child->AddComponent<AudioSource>()});
    }
    // Kept the same length as `tracks`, because Play uses one index for both.
    info_.assign(tracks.size(), TrackInfo{});
    LocalSave local;
    sfxEnabled = !KaRemember::Bool("sfxDisabled");
}

void KaAudio::OnDestroy() {
    // Tested before the base class's OnDestroy, while the singleton can still be compared with
    // this one.
    if (I() == this) {
        tracks.clear();
        info_.clear();
    }
    KaSingleton<KaAudio>::OnDestroy();
}

// The strict comparison keeps the first of equals: with all busy and 2.0, 0.5 and 0.5 s left,
// track 1 is taken. An empty pool gives -1 even with `mustPlay`.
int KaAudio::ChooseTrack(std::span<const TrackInfo> pool, bool mustPlay) {
    for (size_t i = 0; i < pool.size(); ++i)
        if (!pool[i].playing) return int(i);
    if (!mustPlay) return -1;
    int best = -1;
    for (size_t i = 0; i < pool.size(); ++i)
        if (best < 0 || pool[i].timeLeft < pool[size_t(best)].timeLeft) best = int(i);
    return best;
}

// A sound asked at 0.8 plays at 0.4 while the music is off.
float KaAudio::EffectiveVolume(float volume, bool effectsOn, bool musicOn) {
    float v = effectsOn ? volume : 0.0f;
    if (!musicOn) v *= 0.5f;
    return v;
}

AudioSource* KaAudio::Play(const AudioClip* clip, float volume, bool mustPlay) {
    if (!clip || tracks.empty()) return nullptr;
    // The play state is read afresh on every call, as tracks fall free when their clips end.
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AudioSource* s = tracks[i].source;
        TrackInfo& t = info_[i];
        t.playing = s->isPlaying();
        t.timeLeft = t.playing && s->clip ? double(s->clip->length()) - s->time() : 0;
    }
    const int k = ChooseTrack(info_, mustPlay);
    if (k < 0) return nullptr;
    AudioSource* s = tracks[size_t(k)].source;
    // The chosen track may still be sounding, and its source is reused, so every setting is
    // written again. The caller may adjust the returned source, but a later sound can take it
    // over.
    s->Stop();
    s->clip = clip;
    s->volume = EffectiveVolume(volume, sfxEnabled, KaMusic::GetState());
    s->pitch = 1;
    s->loop = false;
    s->Play();
    return s;
}

std::string KaAudio::ClipName(const AudioClip* clip) {
    if (!clip) return {};
    std::string name = clip->name;
    // Only a dot after the last slash starts an extension: "a/b.wav" becomes "a/b", while "a.b/c"
    // stays whole.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && name.find('/', dot) == std::string::npos)
        name.resize(dot);
    return name;
}

std::string KaAudio::TracksJson() {
    nlohmann::json list = nlohmann::json::array();
    for (const Track& t : tracks)
        if (t.source && t.source->isPlaying())
            list.push_back({{"clip", ClipName(t.source->clip)}, {"volume", t.source->volume}});
    return list.dump();
}

}  // namespace pellix
