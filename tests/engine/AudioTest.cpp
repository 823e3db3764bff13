#include <gtest/gtest.h>

#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        clip.frequency = 100;
        clip.channels = 1;
        clip.SetSamples(std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f});  // four frames
        source = GameObject::Create("s")->AddComponent<AudioSource>();
        source->clip = &clip;
    }
    void TearDown() override { test::ResetEngine(); }
    std::vector<float> Mix(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        AudioMixer::Get().Mix(out.data(), frames, 100);
        return out;
    }
    AudioClip clip;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotPlaysItsFramesThenStops) {
    source->volume = 0.5f;
    source->Play();
    auto out = Mix(6);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[7], 0.25f);
    EXPECT_FLOAT_EQ(out[8], 0.0f) << "after four frames the clip has ended";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopWrapsAndPitchSpeedsUp) {
    source->loop = true;
    source->pitch = 2;
    source->Play();
    Mix(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 2) << "six frames of a four-frame loop at double speed";
}

TEST_F(AudioTest, MixIsClippedAndPauseSilencesAllButIgnorePause) {
    clip.SetSamples(std::vector<float>{0.9f, 0.9f, 0.9f, 0.9f});
    AudioSource* second = GameObject::Create("t")->AddComponent<AudioSource>();
    second->clip = &clip;
    source->Play();
    second->Play();
    EXPECT_FLOAT_EQ(Mix(1)[0], 1.0f);
    AudioMixer::Get().paused = true;
    second->ignorePause = true;
    EXPECT_NEAR(Mix(1)[0], 0.9f, 1e-4f) << "16-bit samples";
    AudioMixer::Get().paused = false;
}

TEST_F(AudioTest, MeterHoldsTheLatestOutputNewestLast) {
    clip.SetSamples(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    source->Play();
    Mix(4);
    float last[2];
    source->GetOutputData(last, 2);
    EXPECT_NEAR(last[0], 0.3f, 1e-4f);
    EXPECT_NEAR(last[1], 0.4f, 1e-4f);
    EXPECT_GT(source->OutputLevel(), 0.0f);
    // Asking for more than the meter holds: the oldest part is silence, the newest stays last.
    std::vector<float> many(AudioSource::kMeterSize + 8);
    source->GetOutputData(many.data(), int(many.size()));
    EXPECT_FLOAT_EQ(many.front(), 0.0f);
    EXPECT_NEAR(many.back(), 0.4f, 1e-4f);
}

TEST_F(AudioTest, DamagedClipDataIsRefused) {
    AudioClip c;
    const uint8_t junk[] = {'O', 'g', 'g', 'S', 0, 1, 2, 3};
    EXPECT_FALSE(c.Decode(junk, sizeof junk));
    EXPECT_FALSE(c.Decode(nullptr, 0));
}

}  // namespace
}  // namespace pellix
