#pragma once
// Our own mixer: sums every playing source into stereo float frames.
//
// Two ways to drive it. Frame-locked (the null device, tests): Mix() brings the sources up to
// date, renders and brings their progress back, all on the game's thread. Threaded (a real
// device): the device's thread calls Render() whenever it needs frames, and the game's thread
// calls Sync() once per frame. A short lock guards the two; the game never holds it while it
// does anything slow, so the device keeps getting frames through a hitch of the game's thread.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace pellix {

class AudioSource;

// Writes the exact mix to a 16-bit stereo WAV file.
class WavRecorder {
public:
    ~WavRecorder() { Close(); }
    bool Open(const std::string& path, int rate);
    void Append(const float* stereo, int frames);
    void Close();  // writes the sizes into the header
    bool isOpen() const { return file_ != nullptr; }
    long long framesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    long long frames_ = 0;
    int rate_ = 48000;
    std::vector<short> buffer_;
};

class AudioMixer {
public:
    static AudioMixer& Get();
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);

    // Frame-locked: sync, render `frames` stereo frames at `rate` into `out` (size frames * 2,
    // clipped to [-1, 1]), sync again.
    void Mix(float* out, int frames, int rate);
    // Threaded, from the game's thread: settings and transport to the voices, progress back.
    void Sync();
    // Threaded, from the device's thread.
    void Render(float* out, int frames, int rate);

    float masterVolume = 1;
    bool paused = false;  // the application is paused: only ignorePause sources play
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // Every rendered frame also goes to this file (the --audio-out recording). Not owned.
    void SetRecorder(WavRecorder* recorder);

private:
    void SyncLocked();
    void RenderLocked(float* out, int frames, int rate);
    void PrepareClips();
    std::vector<AudioSource*> sources_;
    std::recursive_mutex mutex_;
    WavRecorder* recorder_ = nullptr;
    float masterVoice_ = 1;  // masterVolume as the render side sees it
};

// The device side: the platform back end pulls mixed audio each frame.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
    // Called once per frame on the main thread with the real seconds that passed.
    virtual void Pump(double seconds) = 0;
};

}  // namespace pellix
