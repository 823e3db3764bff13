#pragma once
// A frame player for one sprite: shows the numbered pictures "NAME0001", "NAME0002", ... of its
// atlas at a frame rate, forwards or backwards, once or looping, or follows the loudness of an
// audio source so that a mouth opens with the voice.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace pellix {

class AudioSource;
class TwoDeeSprite;

class TwoDeeAnimation : public Cloneable<TwoDeeAnimation> {
public:
    bool playOnAwake = true;
    std::string animationName;
    int numFrames = 0;  // 0: a single picture named exactly animationName
    float framesPerSecond = 30;
    bool loop = false;
    TwoDeeSprite* sprite = nullptr;
    std::string lastAnimation;  // the name last started; Play() of it again does nothing
    int startFrame = 0;
    int onFrame = 0;
    double lastFrame = 0;  // real time of the last frame change
    float timeScale = 1;
    int numSamples = 1024;
    AudioSource* source = nullptr;
    std::vector<float> samples;
    bool playingSound = false;

    TwoDeeAnimation() = default;
    TwoDeeAnimation(const TwoDeeAnimation& o);

    void Awake() override;
    void Update() override;

    bool isPlaying() const { return playing_; }
    void SetPlaying(bool playing);

    // Starts the animation at `t` times its frame rate (negative: backwards from the last
    // frame). Does nothing when this name was the last started, at the same time scale.
    void Play(float t);
    // Shows the frame at fraction p of the animation and stops frame-timed playback.
    void GotoP(float p);
    float GetP() const;
    void Stop();
    // Stops and forgets the last name, so the next Play restarts.
    void Clear();
    // The animation follows the source's loudness until its sound ends.
    void AttachAudio(AudioSource* audio);
    TwoDeeSprite* GetSprite() const { return sprite; }

    // Loudness (0 to 1) of a stretch of output samples: -15 dB to +12 dB about 0.1 RMS.
    static float LevelOf(const float* s, int n);

private:
    // Resolves the first frame's picture in the sprite's atlas; false when it is missing.
    bool Resolve();
    void ShowFrame();

    bool playing_ = false;
    int firstTexture_ = -1;
    std::string resolvedName_;
    std::string firstName_;  // the name of the first frame's picture
    static constexpr size_t kNameRoom = 48;
    int resolvedAtlas_ = -1;
};

}  // namespace pellix
