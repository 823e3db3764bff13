/*
 * Checks how sources, clips and the mixer turn samples into output, with no audio device: each
 * playing test pulls frames from the mixer by hand and compares exact values. The fixture supplies
 * a tiny clip and a source that points to it; a test sets volume, pitch or loop, calls Play, then
 * mixes. Playback advances only by the frames asked for, so positions can be worked out on paper.
 * The streaming test swaps in longer clips and uses the in-memory one as the reference for the
 * streamed one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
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
        // The same rate as Mix asks for, so at pitch 1 one clip frame gives one output frame.
        clip.frequency = 100;
        clip.channels = 1;
        clip.SetSamples(std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f});  // four frames
        source = GameObject::Create("s")->AddComponent<AudioSource>();
        source->clip = &clip;
    }
    // Runs while clip is still alive; the source holds only a plain pointer to this fixture
    // member.
    void TearDown() override { test::ResetEngine(); }
    // Returns interleaved stereo, two floats per frame: frame n is at out[2n] and out[2n + 1],
    // even for the mono clip.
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
    // Index 7 is the right channel of the fourth and last frame; 0.5 times volume 0.5 gives 0.25.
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
    // Three output frames at pitch 2 advance six clip frames, and 6 mod 4 leaves position 2.
    EXPECT_EQ(source->timeSamples(), 2) << "six frames of a four-frame loop at double speed";
}

TEST_F(AudioTest, MixIsClippedAndPauseSilencesAllButIgnorePause) {
    clip.SetSamples(std::vector<float>{0.9f, 0.9f, 0.9f, 0.9f});
    AudioSource* second = GameObject::Create("t")->AddComponent<AudioSource>();
    second->clip = &clip;
    source->Play();
    second->Play();
    // Two sources at 0.9 sum to 1.8, which is limited to 1.
    EXPECT_FLOAT_EQ(Mix(1)[0], 1.0f);
    AudioMixer::Get().paused = true;
    second->ignorePause = true;
    EXPECT_NEAR(Mix(1)[0], 0.9f, 1e-4f) << "16-bit samples";
    // The mixer is reached through a global accessor, so the pause is lifted before other tests
    // mix.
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

// A streamed clip plays exactly as the same file decoded into memory: across the reader's
// refills (it decodes a few thousand frames at a time), between frames at an uneven pitch, and
// over the loop's wrap. Left and right differ, so crossed channels show too.
TEST_F(AudioTest, StreamedClipPlaysAsTheSameClipInMemory) {
    constexpr int kRate = 48000, kFrames = 10000;  // a little over two refills
    test::TempDir dir;
    const std::string path = dir.File("stream.wav");
    {
        std::vector<float> stereo;
        for (int i = 0; i < kFrames; ++i) {
            stereo.push_back(0.4f * std::sin(0.013f * float(i)));
            // The sign turns on every third frame, so the right channel jumps between neighbours
            // and a slip of one frame shows.
            stereo.push_back(0.3f * std::cos(0.0071f * float(i)) * (i % 3 == 0 ? -1.0f : 1.0f));
        }
        // The recorder goes out of scope before the file is read back; nothing here closes it
        // explicitly.
        WavRecorder w;
        ASSERT_TRUE(w.Open(path, kRate));
        w.Append(stereo.data(), kFrames);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    AudioClip memory, streamed;
    ASSERT_TRUE(memory.Decode(bytes.data(), bytes.size()));
    ASSERT_TRUE(streamed.OpenStream(bytes));
    ASSERT_TRUE(streamed.streamed());

    // In clip frames: the first case plays exactly to the end, the second stops near 9590, the
    // third covers about 10980 and wraps once, the last wraps twice and ends 500 into the third
    // pass.
    struct Case {
        float pitch;
        bool loop;
        int frames;
    } cases[] = {{1.0f, false, kFrames}, {1.37f, false, 7000}, {0.61f, true, 18000},
                 {1.0f, true, 2 * kFrames + 500}};
    for (const Case& c : cases) {
        std::vector<float> out[2];
        for (int k = 0; k < 2; ++k) {
            source->clip = k == 0 ? &memory : &streamed;
            source->pitch = c.pitch;
            source->loop = c.loop;
            source->Play();
            // Device-sized buffers, so a refill falls inside one.
            for (int done = 0; done < c.frames; done += 512) {
                std::vector<float> part(size_t(std::min(512, c.frames - done)) * 2);
                AudioMixer::Get().Mix(part.data(), int(part.size() / 2), kRate);
                out[k].insert(out[k].end(), part.begin(), part.end());
            }
            source->Stop();
        }
        ASSERT_EQ(out[0].size(), out[1].size());
        // Every mismatch is counted, but only the first three are printed.
        int differing = 0;
        for (size_t i = 0; i < out[0].size(); ++i)
            if (std::abs(out[0][i] - out[1][i]) > 1e-6f && differing++ < 3)
                ADD_FAILURE() << "pitch " << c.pitch << " loop " << c.loop << ": sample " << i
                              << " is " << out[1][i] << " streamed, " << out[0][i] << " in memory";
        EXPECT_EQ(differing, 0) << "pitch " << c.pitch << " loop " << c.loop;
    }
}

TEST_F(AudioTest, DamagedClipDataIsRefused) {
    AudioClip c;
    // Starts with the Ogg capture pattern, so a matching signature alone must not be enough.
    const uint8_t junk[] = {'O', 'g', 'g', 'S', 0, 1, 2, 3};
    EXPECT_FALSE(c.Decode(junk, sizeof junk));
    EXPECT_FALSE(c.Decode(nullptr, 0));
}

}  // namespace
}  // namespace pellix
