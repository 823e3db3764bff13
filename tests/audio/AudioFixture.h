#pragma once
// Helpers for the audio tests: clips made in code, clip files written into a temporary asset
// folder that also links the build's pictures and fonts, and the store on a fresh file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <cmath>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/Preferences.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "support/TestSupport.h"

namespace pellix::test {

constexpr int kRate = 48000;

// A mono tone of `seconds` at `freq` Hz (frames from `seconds`, 48 kHz).
inline std::vector<float> Tone(float seconds, float freq, float amp = 0.3f) {
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amp * std::sin(6.2831853f * freq * float(i) / kRate);
    return s;
}

inline std::unique_ptr<AudioClip> MakeClip(const std::string& name, float seconds,
                                           float freq = 440, int channels = 1) {
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    c->frequency = kRate;
    c->channels = channels;
    std::vector<float> mono = Tone(seconds, freq);
    std::vector<float> inter;
    for (float v : mono)
        for (int k = 0; k < channels; ++k) inter.push_back(v);
    c->SetSamples(inter);
    return c;
}

// A clip file as libsndfile reads it (the format comes from the data, not the name).
inline void WriteClipFile(const std::string& path, float seconds, float freq, float amp = 0.3f) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WavRecorder w;
    w.Open(path, kRate);
    std::vector<float> mono = Tone(seconds, freq, amp), stereo;
    for (float v : mono) {
        stereo.push_back(v);
        stereo.push_back(v);
    }
    w.Append(stereo.data(), int(mono.size()));
    w.Close();
}

// A temporary asset folder: the build's folders linked in, clips written by the test.
class AssetFolder {
public:
    AssetFolder() {
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(AssetDir())) {
            const std::string name = e.path().filename().string();
            if (name == "Audio" || name == "Voices" || name == "Music") continue;
            fs::create_directory_symlink(e.path(), fs::path(dir.path()) / name);
        }
    }
    std::string Root() const { return dir.path(); }
    // Writes `relative` (e.g. "Audio/whiff.ogg").
    void Clip(const std::string& relative, float seconds, float freq, float amp = 0.3f) const {
        WriteClipFile(dir.File(relative), seconds, freq, amp);
    }
    // Every effect and voice clip the game names, short tones; music of `musicSeconds`.
    void AllClips(float musicSeconds = 2) const;

private:
    TempDir dir;
};

// The store on a fresh file, with the music switch and effects switch as given.
class StoreFile {
public:
    StoreFile() {
        Preferences::Open(dir.File("prefs.db"));
        KaRemember::Reset();
        KaRemember::Load();
    }
    ~StoreFile() {
        KaRemember::Reset();
        Preferences::Close();
    }
    static void Set(bool musicOn, bool sfxOn) {
        LocalSave local;
        KaRemember::Bool("MusicState", musicOn);
        KaRemember::Bool("sfxDisabled", !sfxOn);
    }

private:
    TempDir dir;
};

}  // namespace pellix::test
