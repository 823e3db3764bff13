// The music player: track choice by palette, the switch, the fade and the finale's quieting.
#include "audio/KaMusic.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "audio/KaAudio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/PlatformServices.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "persistence/LocalSave.h"
#include "persistence/KaRemember.h"
#include "presentation/PaletteSwapper.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// A fade's volume moves on at least ten times a second, as a still window's frames came before
// it waited longer, until it is within a hundredth of its goal.
constexpr double kFadeStep = 0.1;
constexpr float kFadeDone = 0.01f;
}  // namespace

bool KaMusic::GetState() {
    LocalSave local;
    return KaRemember::Bool("MusicState");
}

void KaMusic::SetState(bool state) {
    {
        LocalSave local;
        KaRemember::Bool("MusicState", state);
    }
    KaMusic* music = I();
    if (!state || (!overrideToggle && externalMusicPlaying)) {
        goalVolume_ = 0;
        if (music && music->source) music->source->volume = 0;
    } else {
        goalVolume_ = 1;
    }
}

void KaMusic::UpdateTrack() {
    KaMusic* music = I();
    if (!music || !music->source) return;
    AudioSource* s = music->source;
    const AudioClip* wanted = PaletteSwapper::isNightMode() ? music->nightMusic
                                                            : music->defaultMusic;
    if (s->clip == wanted) return;
    const int64_t frames = wanted ? wanted->frames() : 0;
    const int64_t p = frames > 0 ? KaHelp::Wrap(int(s->timeSamples() + kNightModeOffset), 0,
                                                int(std::min<int64_t>(frames, INT32_MAX)))
                                 : 0;
    s->volume = 0;
    s->clip = wanted;
    s->loop = true;
    s->Play();
    s->SetTimeSamples(p);
}

void KaMusic::Begin() {
    externalMusicPlaying = Platform::Services().IsOtherAudioPlaying();
    UpdateTrack();
    SetState(GetState());
    if (source) source->volume = goalVolume_;
}

void KaMusic::Update() {
    if (!source) return;
    float v = source->volume;
    v += (goalVolume_ - v) * std::clamp(Time::deltaTime * volumeSnap, 0.0f, 1.0f);
    const float loudest = std::max(0.0f, 1 - volumeQuiet);
    source->volume = std::clamp(v, 0.0f, loudest);
    // A fade moves on in steps at least this close, also while an idle window waits.
    if (std::abs(std::min(goalVolume_, loudest) - source->volume) > kFadeDone)
        Engine::ChangeDueAt(Time::unscaledTime + kFadeStep);
}

void KaMusic::OnApplicationPause(bool paused) {
    if (source) source->volume = 0;
    if (!paused) {
        externalMusicPlaying = Platform::Services().IsOtherAudioPlaying();
        SetState(GetState());
    }
}

void KaMusic::OnDestroy() {
    if (I() == this) goalVolume_ = 0;
    KaSingleton<KaMusic>::OnDestroy();
}

std::string KaMusic::StateJson() {
    const KaMusic* music = I();
    const AudioSource* s = music ? music->source : nullptr;
    nlohmann::json j = {{"clip", nullptr}, {"volume", s ? s->volume : 0.0f}, {"state", GetState()}};
    if (s && s->clip) j["clip"] = KaAudio::ClipName(s->clip);
    return j.dump();
}

}  // namespace pellix
