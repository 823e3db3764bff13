#include "presentation/TwoDeeAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
constexpr float kReferenceRms = 0.1f;
constexpr float kQuietDb = -15, kLoudDb = 12;
// Frames fall due on frame boundaries; without this slack a 30 fps animation at 60 frames a
// second would wait a third frame whenever the two frame times add up a hair short.
constexpr double kFrameSlack = 1e-4;
}  // namespace

TwoDeeAnimation::TwoDeeAnimation(const TwoDeeAnimation& o)
    : Cloneable<TwoDeeAnimation>(o),
      playOnAwake(o.playOnAwake),
      animationName(o.animationName),
      numFrames(o.numFrames),
      framesPerSecond(o.framesPerSecond),
      loop(o.loop),
      numSamples(o.numSamples) {}

void TwoDeeAnimation::Awake() {
    if (!sprite) sprite = gameObject()->GetComponent<TwoDeeSprite>();
    // The meter's buffer and room for the names are made here, so a card that starts speaking
    // or changes its face allocates nothing.
    samples.assign(static_cast<size_t>(std::max(numSamples, 1)), 0.0f);
    for (std::string* s : {&animationName, &lastAnimation, &resolvedName_, &firstName_})
        s->reserve(kNameRoom);
    if (playOnAwake && !animationName.empty()) Play(1);
}

void TwoDeeAnimation::SetPlaying(bool playing) {
    if (playing) {
        Play(1);
    } else {
        Stop();
    }
}

bool TwoDeeAnimation::Resolve() {
    if (!sprite) return false;
    if (resolvedName_ == animationName && resolvedAtlas_ == sprite->atlasIndex() &&
        firstTexture_ >= 0)
        return true;
    firstName_.assign(animationName);
    if (numFrames != 0) firstName_ += "0001";
    firstTexture_ = sprite->GetTextureIndex(firstName_);
    resolvedName_ = animationName;
    resolvedAtlas_ = sprite->atlasIndex();
    return firstTexture_ >= 0;
}

void TwoDeeAnimation::ShowFrame() {
    if (!Resolve()) return;
    // Frame pictures are numbered from 0001 and sort in order, so they follow the first one.
    sprite->SetTexture(firstTexture_ + std::clamp(onFrame, 0, std::max(numFrames - 1, 0)));
}

void TwoDeeAnimation::Play(float t) {
    if (animationName == lastAnimation && t == timeScale) return;
    lastAnimation = animationName;
    timeScale = t;
    onFrame = t >= 0 ? 0 : std::max(numFrames - 1, 0);
    startFrame = onFrame;
    playing_ = true;
    ShowFrame();
    lastFrame = Time::realtimeSinceStartup();
}

void TwoDeeAnimation::GotoP(float p) {
    onFrame = std::min(static_cast<int>(std::floor(numFrames * p)), numFrames - 1);
    onFrame = std::max(onFrame, 0);
    ShowFrame();
    if (!playingSound) playing_ = false;
}

float TwoDeeAnimation::GetP() const {
    if (numFrames < 2) return 1;
    return static_cast<float>(onFrame) / static_cast<float>(numFrames - 1);
}

void TwoDeeAnimation::Stop() {
    playing_ = false;
    playingSound = false;
    source = nullptr;
}

void TwoDeeAnimation::Clear() {
    Stop();
    lastAnimation.clear();
}

void TwoDeeAnimation::AttachAudio(AudioSource* audio) {
    source = audio;
    samples.assign(static_cast<size_t>(std::max(numSamples, 1)), 0.0f);
    playingSound = audio != nullptr;
    Play(1);
    playing_ = playingSound || playing_;
}

float TwoDeeAnimation::LevelOf(const float* s, int n) {
    if (n <= 0) return 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    const double rms = std::sqrt(sum / n);
    if (rms <= 0) return 0;
    const double db = 20 * std::log10(rms / kReferenceRms);
    return std::clamp(static_cast<float>((db - kQuietDb) / (kLoudDb - kQuietDb)), 0.0f, 1.0f);
}

void TwoDeeAnimation::Update() {
    if (playingSound) {
        const bool sounding = source && source->isPlaying() && source->clip &&
                              source->timeSamples() < source->clip->frames();
        if (!sounding) {
            Stop();
            return;
        }
        // The source keeps a short window of its latest output; a longer request is padded.
        const int n = std::min(static_cast<int>(samples.size()), AudioSource::kMeterSize);
        source->GetOutputData(samples.data(), n);
        GotoP(LevelOf(samples.data(), n));
        return;
    }
    if (!playing_) return;
    const double rate = framesPerSecond * Time::timeScale * std::abs(timeScale);
    if (rate <= 0) return;
    const double now = Time::realtimeSinceStartup();
    if (now - lastFrame + kFrameSlack <= 1.0 / rate) {
        Engine::ChangeDueAt(lastFrame + 1.0 / rate - kFrameSlack);  // an idle window wakes for it
        return;
    }
    int next = onFrame + (timeScale >= 0 ? 1 : -1);
    if (loop && numFrames > 0) next = ((next % numFrames) + numFrames) % numFrames;
    if (next >= 0 && next < numFrames) {
        onFrame = next;
        ShowFrame();
        lastFrame = now;
        Engine::ChangeDueAt(lastFrame + 1.0 / rate - kFrameSlack);
    } else {
        onFrame = std::clamp(next, 0, std::max(numFrames - 1, 0));
        ShowFrame();
        playing_ = false;
    }
}

}  // namespace pellix
