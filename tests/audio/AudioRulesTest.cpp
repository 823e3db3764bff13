// The effect pool's track choice and volume rule, the music's night switch and fade, the voice
// lines (loading by name, no repeats) and the choir.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioFixture.h"
#include "audio/Choir.h"
#include "audio/KaAudio.h"
#include "audio/KaMusic.h"
#include "audio/VoiceCore.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/EmotionCore.h"
#include "presentation/PaletteSwapper.h"

namespace pellix {
namespace {

using TI = KaAudio::TrackInfo;

// Tests the audio classes inside the test process, with time moved by hand: Mix advances the
// playing sources by a number of samples, while Update calls set volumes and hand over between
// sources. Which of the two ran last therefore decides what a check sees. The track pool, mixer,
// scene, palette and stored switches are shared static state, which the AudioRules fixture sets up
// and clears around each test. The first two tests call plain functions on values and need none of
// it. Most clips are tones owned by the test, while the sources hold bare pointers to them.
struct ChoiceCase {
    const char* name;
    std::vector<TI> pool;
    bool mustPlay;
    // An index into the pool, or -1 when the sound gets no track.
    int expected;
};

// Each pool entry is a busy flag and the seconds left. With 1, 0.1 and 2 seconds left, a sound
// that must play takes index 1; the same pool gives -1 to one that need not.
TEST(TrackChoice, FirstFreeElseNearestItsEndOnlyWhenItMustPlay) {
    const ChoiceCase cases[] = {
        {"first free", {{true, 1}, {false, 0}, {false, 0}}, false, 1},
        {"first free, must play", {{true, 1}, {true, 2}, {false, 0}}, true, 2},
        {"all busy: dropped", {{true, 1}, {true, 0.1}, {true, 2}}, false, -1},
        {"all busy, must play: least left", {{true, 1}, {true, 0.1}, {true, 2}}, true, 1},
        {"equal time left: the first", {{true, 0.5}, {true, 0.2}, {true, 0.2}}, true, 1},
        {"no pool", {}, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaAudio::ChooseTrack(c.pool, c.mustPlay), c.expected) << c.name;
}

// With a requested volume of 0.5, music off gives 0.25. Effects off gives 0 whatever the music
// switch says.
TEST(TrackChoice, VolumeIsHalvedWithTheMusicOffAndSilentWithEffectsOff) {
    struct {
        bool effects, music;
        float expected;
    } cases[] = {{true, true, 0.5f}, {true, false, 0.25f}, {false, true, 0}, {false, false, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(KaAudio::EffectiveVolume(0.5f, c.effects, c.music), c.expected)
            << "effects " << c.effects << " music " << c.music;
}

class AudioRules : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        PaletteSwapper::Reset();
        VoiceOptions::ResetLast();
        test::StoreFile::Set(true, true);
    }
    // The scene goes before the caches, since its sources may point at cached clips. The asset
    // root is put back because a test may have aimed it at a temporary folder that is gone by now.
    void TearDown() override {
        Scene::Get().Clear();
        Resources::ClearCaches();
        Resources::SetAssetRoot(test::AssetDir());
    }
    // Adding the component fills the static KaAudio::tracks, which the static Play draws on, so
    // callers can ignore the returned pointer. Clearing the scene means a new pool has to be made.
    KaAudio* MakePool() {
        auto* a = GameObject::Create("Audio")->AddComponent<KaAudio>();
        EXPECT_EQ(KaAudio::tracks.size(), 32u);
        return a;
    }
    // One Mix call for the whole stretch: 0.1 s is 4800 stereo frames. No Update runs, so
    // positions move but fades and hand-overs do not.
    static void MixSeconds(double s) {
        std::vector<float> out(size_t(s * test::kRate) * 2 + 2);
        AudioMixer::Get().Mix(out.data(), int(s * test::kRate), test::kRate);
    }
    // As a member it opens its file before SetUp stores the switches and closes it after TearDown.
    test::StoreFile store;
};

TEST_F(AudioRules, TheThirtyThirdSoundOfAFrameIsDroppedOrTakesTheTrackNearestItsEnd) {
    MakePool();
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (int i = 0; i < 32; ++i) clips.push_back(test::MakeClip("c" + std::to_string(i), 1.0f + 0.01f * float(i)));
    // Clips are played in order onto the first free track, so clip 7 lands on track 7. The others
    // last 1.00 to 1.31 s.
    clips[7] = test::MakeClip("short", 0.3f);  // the one nearest its end
    for (auto& c : clips) ASSERT_NE(KaAudio::Play(c.get(), 1, false), nullptr);
    // Leaves 0.2 s on track 7 and at least 0.9 s on the rest.
    MixSeconds(0.1);
    auto extra = test::MakeClip("extra", 0.5f);
    EXPECT_EQ(KaAudio::Play(extra.get(), 1, false), nullptr) << "all 32 busy: dropped";
    AudioSource* s = KaAudio::Play(extra.get(), 1, true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, KaAudio::tracks[7].source) << "the sound nearest its end is cut off";
    EXPECT_EQ(s->clip, extra.get());
    // The new clip begins at its own start, not at the 4800 frames the old one had reached.
    EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioRules, PlayUsesTheStoredSwitchesAndEffectsOffStillHoldTheirTracks) {
    auto clip = test::MakeClip("c", 0.5f);
    struct {
        bool music, sfx;
        float volume;
    } cases[] = {{true, true, 0.5f}, {false, true, 0.25f}, {true, false, 0}};
    for (const auto& c : cases) {
        test::StoreFile::Set(c.music, c.sfx);
        MakePool();
        AudioSource* s = KaAudio::Play(clip.get(), 0.5f, false);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->volume, c.volume) << "music " << c.music << " sfx " << c.sfx;
        // Volume 0 is not the same as dropped: the source runs on silently and keeps its track.
        EXPECT_TRUE(s->isPlaying());
        // Drops the pool and the playing source, so the next case starts with every track free.
        Scene::Get().Clear();
    }
}

TEST_F(AudioRules, NightSwitchKeepsTheWrappedPositionStartsSilentAndFadesIn) {
    auto day = test::MakeClip("day", 2.0f, 220, 2);
    auto night = test::MakeClip("night", 1.5f, 330, 2);  // shorter, to see the wrap
    GameObject* o = GameObject::Create("x1Music");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = day.get();
    source->loop = true;
    source->Play();
    auto* music = o->AddComponent<KaMusic>();
    // The fields are wired by hand and must be set before Begin, which already acts on the
    // source's volume.
    music->source = source;
    music->defaultMusic = day.get();
    music->nightMusic = night.get();
    music->Begin();
    EXPECT_FLOAT_EQ(source->volume, 1) << "the switch is on: full volume at once";
    MixSeconds(1.75);
    const int64_t at = source->timeSamples();
    ASSERT_EQ(at, int64_t(1.75 * test::kRate));
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    KaMusic::UpdateTrack();
    EXPECT_EQ(source->clip, night.get());
    // 1.75 s is frame 84000 and the night clip has 72000, so it goes on at 12000, or 0.25 s.
    EXPECT_EQ(source->timeSamples(), at % night->frames()) << "the position, wrapped";
    EXPECT_FLOAT_EQ(source->volume, 0);
    Time::deltaTime = 0.1f;
    music->Update();
    // 0.5 * 0.1 is 5% of the gap to 1: from 0 to 0.05, then 5% of the remaining 0.95 more, to
    // 0.0975.
    EXPECT_FLOAT_EQ(source->volume, 0.05f) << "closes 0.5 x frame time of its gap";
    music->Update();
    EXPECT_NEAR(source->volume, 0.05f + 0.95f * 0.05f, 1e-6f);
    KaMusic::volumeQuiet = 0.98f;
    music->Update();
    // The cap is 1 - 0.98 = 0.02; without it this step would have reached about 0.143.
    EXPECT_NEAR(source->volume, 0.02f, 1e-6f) << "the finale's cap";
    // The field is static: back at 0 it no longer holds the volume down, so the silence checked
    // next comes from the switch, and later tests do not inherit the cap.
    KaMusic::volumeQuiet = 0;
    KaMusic::SetState(false);
    EXPECT_FLOAT_EQ(source->volume, 0) << "off is silent at once";
    EXPECT_FALSE(KaMusic::GetState());
    KaMusic::UpdateTrack();
    EXPECT_EQ(source->clip, night.get()) << "the same track: nothing changes";
}

TEST_F(AudioRules, VoiceListsStopAtTheFirstMissingNumberAndADamagedLineIsSilent) {
    // This folder leaves out the real Voices, so the listing below holds just what the test
    // writes. The Clip calls also create the Voices directory that the damaged file needs.
    test::AssetFolder assets;
    assets.Clip("Voices/0048_interest_1.ogg", 0.2f, 300);
    assets.Clip("Voices/0048_interest_2.ogg", 0.2f, 310);
    assets.Clip("Voices/0048_interest_4.ogg", 0.2f, 320);  // after a gap: not a line
    {
        std::FILE* f = std::fopen((assets.Root() + "/Voices/0048_no_1.ogg").c_str(), "wb");
        std::fputs("RIFF and then nothing of the kind", f);
        std::fclose(f);
    }
    std::filesystem::create_directory(assets.Root() + "/Voices/0048_idle_1.ogg");
    Resources::SetAssetRoot(assets.Root());
    // Starts the count afresh, so the single line expected for the damaged file can only come from
    // this test.
    Log::ClearRecord();
    // Looked up one by one, and in the folder's listing as the game's start does.
    const std::vector<std::string> listing = Resources::RegularFilesIn("Voices");
    // A null pointer asks for the one-by-one lookup; both ways must find the same lines.
    const std::vector<std::string>* const ways[] = {&listing, nullptr};
    VoiceOptions nope;
    for (const std::vector<std::string>* listed : ways) {
        SCOPED_TRACE(listed ? "listed" : "looked up");
        const VoiceOptions interest = VoiceCore::GetVariations(5, "0048", "interest", listed);
        EXPECT_EQ(interest.rank, 5);
        // Number 3 is missing, so the search ends at 2 and never takes up 4.
        ASSERT_EQ(interest.clips.size(), 2u);
        EXPECT_EQ(interest.clips[1]->name, "Voices/0048_interest_2.ogg");
        EXPECT_TRUE(VoiceCore::GetVariations(5, "0048", "greeting", listed).clips.empty());
        EXPECT_TRUE(VoiceCore::GetVariations(5, "0048", "idle", listed).clips.empty())
            << "a folder is no line";
        nope = VoiceCore::GetVariations(5, "0048", "no", listed);
        ASSERT_EQ(nope.clips.size(), 1u) << "a damaged line keeps its number";
    }
    MakePool();
    AudioSource* s = nope.Play(false);
    ASSERT_NE(s, nullptr);
    // 0.1 s of stereo at 48 kHz.
    std::vector<float> out(2 * 4800);
    AudioMixer::Get().Mix(out.data(), 4800, test::kRate);
    EXPECT_FALSE(s->isPlaying()) << "it plays as silence and frees its track";
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    EXPECT_EQ(Log::Count("0048_no_1"), 1) << "one clear line";
    nope.Play(false);
    EXPECT_EQ(Log::Count("0048_no_1"), 1) << "and only one";
}

TEST_F(AudioRules, NoLineIsSaidTwiceInARow) {
    MakePool();
    // Declared outside the loop because sources from the first round still point at its clip
    // during the second.
    std::vector<std::unique_ptr<AudioClip>> owned;
    for (int lines : {1, 3}) {
        VoiceProfile p;
        p.name = "0096";
        for (int i = 0; i < lines; ++i) {
            owned.push_back(test::MakeClip("line" + std::to_string(i), 0.05f));
            p.idle.clips.push_back(owned.back().get());
        }
        // The last line said is remembered outside the profile, so it must be cleared for the new
        // round to start without a predecessor.
        VoiceOptions::ResetLast();
        const AudioSource* first = p.Play(EmoteType::IDLE);
        ASSERT_NE(first, nullptr);
        const AudioClip* prev = first->clip;
        // Nothing is mixed, so no track is ever freed: both rounds together take 1 + 21 = 22 of
        // the 32. Many more requests would fail for want of a track, not because of a repeat.
        for (int k = 0; k < 20; ++k) {
            const AudioSource* s = p.Play(EmoteType::IDLE);
            if (lines == 1) {
                EXPECT_EQ(s, nullptr) << "a single line is never repeated";
                break;
            }
            ASSERT_NE(s, nullptr);
            // Only the line just before is ruled out; an older one may come back.
            EXPECT_NE(s->clip, prev) << "request " << k;
            prev = s->clip;
        }
        EXPECT_EQ(p.Play(EmoteType::NOPE), nullptr) << "a kind without lines plays nothing";
    }
}

// A choir with three child sources, one for each part. The rig owns the clips and the scene owns
// the objects, so the rig must outlive any mixing. The times in the tests rest on parts of 1, 2
// and 1 seconds.
struct ChoirRig {
    std::unique_ptr<AudioClip> intro = test::MakeClip("intro", 1.0f, 200, 2);
    std::unique_ptr<AudioClip> loop = test::MakeClip("loop", 2.0f, 250, 2);
    std::unique_ptr<AudioClip> outro = test::MakeClip("outro", 1.0f, 300, 2);
    Choir* choir = nullptr;
    ChoirRig() {
        GameObject* o = GameObject::Create("Choir");
        choir = o->AddComponent<Choir>();
        auto source = [&](const AudioClip* c) {
            auto* s = GameObject::Create("part", o)->AddComponent<AudioSource>();
            s->clip = c;
            return s;
        };
        choir->startSource = source(intro.get());
        choir->midSource = source(loop.get());
        choir->endSource = source(outro.get());
        // Static, so a choir finished in an earlier test would otherwise leave it set.
        Choir::complete = false;
    }
    // One 1/60 s frame: the choir's step, then the mix.
    void Frame() const {
        // Update comes first and sees the position of the previous mix; after Frame() the position
        // is 800 samples ahead of the volumes.
        choir->Update();
        std::vector<float> out(800 * 2);
        AudioMixer::Get().Mix(out.data(), 800, test::kRate);
    }
};

TEST_F(AudioRules, ChoirNeverStartsAtAVolumeOfFiveHundredthsAndCompletesOnStop) {
    ChoirRig rig;
    rig.choir->volume = 0.05f;
    for (int i = 0; i < 120; ++i) rig.Frame();
    EXPECT_FALSE(rig.choir->IsPlaying());
    EXPECT_FALSE(Choir::complete);
    // Nothing is playing, so there is no outro to wait for and one frame is enough.
    rig.choir->stop = true;
    rig.Frame();
    EXPECT_TRUE(Choir::complete) << "as soon as stop is set";
}

TEST_F(AudioRules, ChoirCrossFadesIntroLoopAndOutro) {
    ChoirRig rig;
    Choir& c = *rig.choir;
    c.volume = 0.8f;
    rig.Frame();
    ASSERT_TRUE(c.startSource->isPlaying());
    EXPECT_NEAR(c.startSource->time(), Choir::kIntroSkip + 1.0 / 60, 1e-3) << "starts 0.1 s in";
    // The choir plays at half its volume field: 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(c.startSource->volume, 0.4f);
    // Half-way through the intro's last quarter second: both at half.
    while (c.startSource->time() < 1.0 - 0.25 + 0.125 - 1e-3) rig.Frame();
    // An extra step without a mix, so that the volumes match the position just reached. That is
    // 0.1 + 47/60 = 0.883 s, 53% through the fade, which puts the loop at about 0.213, inside the
    // tolerance around 0.2.
    c.Update();
    EXPECT_TRUE(c.midSource->isPlaying());
    EXPECT_NEAR(c.startSource->volume + c.midSource->volume, 0.4f, 1e-5f);
    EXPECT_NEAR(c.midSource->volume, 0.2f, 0.02f);
    // Half a second, more than the intro has left.
    for (int i = 0; i < 30; ++i) rig.Frame();
    EXPECT_FALSE(c.startSource->isPlaying());
    EXPECT_TRUE(c.midSource->loop);
    c.stop = true;
    // Five seconds at most, enough for the 2 s loop to reach its end; the loop stops at the first
    // frame of the outro, before it can finish.
    for (int i = 0; i < 300 && !c.endSource->isPlaying(); ++i) rig.Frame();
    ASSERT_TRUE(c.endSource->isPlaying()) << "the loop hands over to the outro";
    EXPECT_FALSE(c.midSource->loop);
    EXPECT_FALSE(Choir::complete);
    for (int i = 0; i < 120 && !Choir::complete; ++i) rig.Frame();
    EXPECT_TRUE(Choir::complete);
    // Completion comes kOutroTail before the outro's end, not at the end; the upper limit allows
    // three frames of delay.
    EXPECT_GE(c.endSource->time(), 1.0 - Choir::kOutroTail - 1e-3);
    EXPECT_LT(c.endSource->time(), 1.0 - Choir::kOutroTail + 0.05);
}

TEST_F(AudioRules, ChoirFallsSilentWhenTheFinaleFallsBackAndStartsOver) {
    ChoirRig rig;
    Choir& c = *rig.choir;
    c.volume = 0.8f;
    // 1.5 s, past the 0.9 s the intro lasts after its skip, so the loop is playing alone.
    for (int i = 0; i < 90; ++i) rig.Frame();
    ASSERT_TRUE(c.midSource->isPlaying());
    ASSERT_FALSE(c.startSource->isPlaying());
    c.volume = 0.1f;  // 0.05 after the scale
    rig.Frame();
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_FLOAT_EQ(c.atVolume(), 0);
    c.volume = 0.09f;
    rig.Frame();
    EXPECT_FALSE(c.IsPlaying());
    // The same 0.1 that silenced the playing choir on the way down starts it on the way up from
    // 0.09, so the outcome depends on the step before as well as the value.
    c.volume = 0.1f;
    rig.Frame();
    EXPECT_TRUE(c.startSource->isPlaying()) << "the intro again";
}

}  // namespace
}  // namespace pellix
