// The mixer and the effect pool: mixing 32 playing tracks (CPU per second of audio), playing a
// sound (allocates nothing), and the memory the decoded clips of the asset folder take.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "audio/KaAudio.h"
#include "audio/SoundNames.h"
#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace pellix {
namespace {
constexpr int kRate = 48000;

std::vector<std::unique_ptr<AudioClip>> MakeClips(int n, float seconds, int channels) {
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (int k = 0; k < n; ++k) {
        auto c = std::make_unique<AudioClip>();
        c->frequency = kRate;
        c->channels = channels;
        std::vector<float> s(size_t(seconds * kRate) * size_t(channels));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(0.01f * float(i + k));
        c->SetSamples(s);
        clips.push_back(std::move(c));
    }
    return clips;
}

// One second of audio (48 000 frames, in device-sized buffers of 512) from 32 looping tracks,
// half of them stereo, at a pitch that makes the mixer interpolate.
void BM_Mix32TracksOneSecond(benchmark::State& state) {
    Scene::Get().Clear();
    auto mono = MakeClips(16, 1.3f, 1), stereo = MakeClips(16, 1.7f, 2);
    for (int k = 0; k < 32; ++k) {
        auto* s = GameObject::Create("t")->AddComponent<AudioSource>();
        s->clip = k % 2 ? mono[size_t(k / 2)].get() : stereo[size_t(k / 2)].get();
        s->loop = true;
        s->pitch = 1.0f + 0.01f * float(k);
        s->Play();
    }
    std::vector<float> out(512 * 2);
    AudioMixer::Get().Sync();
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += 512) AudioMixer::Get().Render(out.data(), 512, kRate);
        benchmark::DoNotOptimize(out.data());
    }
    Scene::Get().Clear();
}
BENCHMARK(BM_Mix32TracksOneSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same 32 tracks, all stopped (an idle pool): one second of audio costs only clearing the
// buffers and asking each track whether it plays.
void BM_Mix32IdleTracksOneSecond(benchmark::State& state) {
    Scene::Get().Clear();
    auto clips = MakeClips(1, 1.3f, 1);
    for (int k = 0; k < 32; ++k)
        GameObject::Create("t")->AddComponent<AudioSource>()->clip = clips[0].get();
    std::vector<float> out(512 * 2);
    AudioMixer::Get().Sync();
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += 512) AudioMixer::Get().Render(out.data(), 512, kRate);
        benchmark::DoNotOptimize(out.data());
    }
    Scene::Get().Clear();
}
BENCHMARK(BM_Mix32IdleTracksOneSecond)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Playing a sound on the pool (the track choice, the source's start, the next sync) makes no
// allocation, also when every track is busy and it steals one.
void BM_PlayAllocatesNothing(benchmark::State& state) {
    Scene::Get().Clear();
    GameObject::Create("Audio")->AddComponent<KaAudio>();
    auto clips = MakeClips(8, 0.5f, 1);
    for (int k = 0; k < 40; ++k) KaAudio::Play(clips[size_t(k % 8)].get(), 1, true);
    AudioMixer::Get().Sync();
    int k = 0;
    bench::MeasureSteadyFrames(state, [&] {
        benchmark::DoNotOptimize(KaAudio::Play(clips[size_t(k++ % 8)].get(), 0.5f, true));
        AudioMixer::Get().Sync();
    });
    Scene::Get().Clear();
}
BENCHMARK(BM_PlayAllocatesNothing);

// The day music streamed through one looping source, as it plays on the board: CPU per second
// of audio, in device-sized buffers. Its decoding is most of what an idle window spends on sound.
void BM_MusicStreamOneSecond(benchmark::State& state) {
    const char* env = std::getenv("PELLIX_ASSET_DIR");
    Resources::SetAssetRoot(env && *env ? env : PELLIX_BENCH_ASSET_DIR);
    Scene::Get().Clear();
    AudioClip* music = Resources::LoadAudioStream(SoundNames::ClipPath(SoundNames::kMusicDay));
    if (!music) {
        state.SkipWithError("no day music in the asset folder");
        return;
    }
    auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
    s->clip = music;
    s->loop = true;
    s->Play();
    std::vector<float> out(512 * 2);
    AudioMixer::Get().Sync();
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += 512) AudioMixer::Get().Render(out.data(), 512, kRate);
        benchmark::DoNotOptimize(out.data());
    }
    Scene::Get().Clear();
    Resources::ClearCaches();
}
BENCHMARK(BM_MusicStreamOneSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Every effect and voice of the asset folder decoded, as the background decoder leaves them
// (music is streamed and counts its encoded bytes). PELLIX_ASSET_DIR picks another folder.
void BM_DecodedClipMemory(benchmark::State& state) {
    const char* env = std::getenv("PELLIX_ASSET_DIR");
    Resources::SetAssetRoot(env && *env ? env : PELLIX_BENCH_ASSET_DIR);
    std::vector<AudioClip*> clips;
    for (const std::string& name : SoundNames::AllClips()) {
        const std::string path = SoundNames::ClipPath(name);
        if (!Resources::Exists(path)) continue;
        clips.push_back(name.starts_with("Music/") ? Resources::LoadAudioStream(path)
                                                   : Resources::LoadAudioClip(path));
    }
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (AudioClip* c : clips) {
            if (!c) continue;
            if (!c->streamed()) c->EnsureDecoded();
            bytes += c->MemoryBytes();
        }
    }
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["clips"] = double(clips.size());
    Resources::ClearCaches();
}
BENCHMARK(BM_DecodedClipMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pellix
