/*
 * Assets are written into the fixture's folder and loaded back by relative name, to check path
 * rules, caching, failures and work done on other threads. A load that fails yields null and is
 * logged a single time however often it is repeated, while a load that succeeds returns the same
 * pointer again. Pictures and music tracks may be read ahead on a worker, and the result must
 * match what loading on the spot gives. Prefabs and scenes come from builder functions registered
 * under a name, and a scene load advances as frames are run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AssetFolderFixture.h"
#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageIO.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

using ResourcesTest = test::AssetFolderTest;

// A part that is exactly ".." is refused, but "..b" in "a/..b/c" is an ordinary folder name and
// passes. Absolute paths, backslashes and the empty path are refused as well.
TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetFolder) {
    const struct {
        const char* path;
        bool ok;
    } cases[] = {{"Atlases/A.png", true}, {"a/b/c.txt", true},  {"/etc/passwd", false},
                 {"../secret", false},    {"a/../../b", false}, {"", false},
                 {"a\\b", false},         {"..", false},        {"a/..b/c", true}};
    for (const auto& c : cases) EXPECT_EQ(Resources::IsSafeRelativePath(c.path), c.ok) << c.path;
    std::string out;
    EXPECT_FALSE(Resources::LoadText("../x", out));
}

TEST_F(ResourcesTest, DamagedTextureIsReportedOnceAndYieldsNull) {
    std::ofstream(dir.File("bad.png")) << "not a picture";
    EXPECT_EQ(Resources::LoadTexture("bad.png"), nullptr);
    EXPECT_EQ(Resources::LoadTexture("bad.png"), nullptr);
    // Two loads were tried above, so a count of 1 means the second one failed without another
    // message.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Cannot load texture 'bad.png'"), 1);
    EXPECT_EQ(Resources::LoadAudioClip("missing.ogg"), nullptr);
}

// A picture decoded on a worker thread is taken over when first needed; one that cannot be
// decoded is said once and never read again, so a draw each frame does not read it each frame.
TEST_F(ResourcesTest, APictureDecodedOnAWorkerIsTakenOverAndADamagedOneSaidOnce) {
    // Two rows of three pixels, four bytes each in the order red, green, blue, alpha. The distinct
    // values in the second row would expose swapped channels or rows.
    const uint8_t rgba[2 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                     1, 2, 3, 4,     5, 6, 7, 8,     9, 10, 11, 12};
    ASSERT_TRUE(WritePng(dir.File("good.png"), rgba, 3, 2));
    std::ofstream(dir.File("bad.png")) << "not a picture";
    for (const char* name : {"good.png", "bad.png"}) {
        Texture t;
        t.width = 3;
        t.height = 2;
        t.sourceFile = name;
        // The decode starts here and RestorePixels below collects it. The size is set by hand
        // beforehand, because this texture is put together without a loader.
        t.pendingDecode = Texture::DecodeAsync(name);
        const bool good = std::string(name) == "good.png";
        EXPECT_EQ(t.RestorePixels(), good) << name;
        EXPECT_FALSE(t.pendingDecode.valid()) << "the decode is taken over once";
        if (good) {
            // Pixel packs red into the top byte: the second pixel of row 0 is 0, 255, 0, 255 and
            // reads as 0x00FF00FF. Pixel (2, 1) is the last of the six, with bytes 9 to 12.
            EXPECT_EQ(t.Pixel(1, 0), 0x00FF00FFu);
            EXPECT_EQ(t.Pixel(2, 1), 0x090A0B0Cu);
        } else {
            // With the pending decode used up, a further call must fail at once and add no second
            // warning, which the count below confirms.
            EXPECT_FALSE(t.RestorePixels());
            EXPECT_EQ(Log::Count(LogLevel::Warning, "Picture 'bad.png' cannot be decoded"), 1);
        }
    }
}

// A streamed track read and opened on a worker is the track opened on the spot: the same
// header and bytes, the same buffers through the mixer, also when its first buffer was decoded
// there too. A damaged or missing one is said as on the spot, once, and yields null.
TEST_F(ResourcesTest, TracksOpenedOnAWorkerPlayAsTracksOpenedOnTheSpot) {
    constexpr int kFrames = 4800, kRate = 48000, kBuffer = 512;
    std::vector<float> stereo(size_t(kFrames) * 2);
    // i / 2 is a whole-number division, so the left and right samples of a frame get the same
    // value.
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = 0.4f * std::sin(0.05f * float(i / 2));
    std::filesystem::create_directories(dir.File("Music"));
    for (const char* name : {"Music/early.ogg", "Music/spot.ogg"}) {
        // The recorder lives for one pass of the loop, so it is destroyed, and its file finished,
        // before anything reads the track.
        WavRecorder w;
        ASSERT_TRUE(w.Open(dir.File(name), kRate));
        w.Append(stereo.data(), kFrames);
    }
    std::ofstream(dir.File("Music/damaged.ogg")) << "not a sound";
    // The second argument names the one track whose first buffer is decoded ahead as well.
    // spot.ogg is left out on purpose, so that its load below happens on the spot and gives
    // something to compare with.
    Resources::PrefetchAudioStreams({"Music/early.ogg", "Music/damaged.ogg", "Music/missing.ogg"},
                                    "Music/early.ogg");

    const AudioClip* early = Resources::LoadAudioStream("Music/early.ogg");
    const AudioClip* spot = Resources::LoadAudioStream("Music/spot.ogg");
    ASSERT_TRUE(early && spot);
    EXPECT_EQ(early->name, "Music/early.ogg");
    EXPECT_TRUE(early->streamed());
    EXPECT_EQ(early->frames(), kFrames);
    EXPECT_EQ(early->channels, 2);
    EXPECT_EQ(early->frequency, kRate);
    EXPECT_EQ(early->encoded(), spot->encoded());
    EXPECT_EQ(Resources::LoadAudioStream("Music/early.ogg"), early) << "cached for the run";

    EXPECT_TRUE(early->hasFirstReader());
    EXPECT_FALSE(spot->hasFirstReader());

    // The whole track in the mixer's buffers, from `start`.
    auto play = [&](const AudioClip* clip, int64_t start) {
        // Each call makes a new source, starts it and moves it to the wanted frame before the
        // first mix. The 4800 frames are mixed in ten calls, nine of 512 frames and a last one of
        // 192.
        AudioSource* source = GameObject::Create("Player")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
        source->SetTimeSamples(start);
        std::vector<float> out(size_t(kFrames) * 2);
        for (int at = 0; at < kFrames; at += kBuffer)
            AudioMixer::Get().Mix(out.data() + 2 * at, std::min(kBuffer, kFrames - at), kRate);
        // Without this the source could still be heard in the next call, and the comparisons
        // between clips would fail.
        source->Stop();
        return out;
    };
    // The order of these plays matters. A start at frame 1000 cannot use the reader prepared for
    // frame 0 and must leave it alone; the next play starts at 0 and takes it, and a third has to
    // manage without.
    const std::vector<float> later = play(early, 1000);
    EXPECT_TRUE(early->hasFirstReader()) << "kept for a start at frame 0";
    EXPECT_EQ(later, play(spot, 1000));
    const std::vector<float> played = play(early, 0);
    EXPECT_FALSE(early->hasFirstReader()) << "taken by the first start at frame 0";
    EXPECT_EQ(played, play(spot, 0));
    EXPECT_EQ(played, play(early, 0)) << "and a reader of its own afterwards";
    EXPECT_NEAR(played[2 * 100], stereo[2 * 100], 1e-3f) << "the track from its first frame";
    EXPECT_NEAR(played[2 * 101 + 1], stereo[2 * 101 + 1], 1e-3f);
    // Frame 4500 lies in the ninth mixer buffer, so this catches a fault where the prepared start
    // hands over to the rest of the track.
    EXPECT_NEAR(played[2 * 4500], stereo[2 * 4500], 1e-3f) << "past the first buffer";

    for (const char* name : {"Music/damaged.ogg", "Music/missing.ogg"}) {
        EXPECT_EQ(Resources::LoadAudioStream(name), nullptr) << name;
        EXPECT_EQ(Resources::LoadAudioStream(name), nullptr) << name;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error, "Cannot load audio clip 'Music/damaged.ogg': the file "
                                          "is damaged; it plays as silence"),
              1);
    EXPECT_EQ(Log::Count(LogLevel::Error,
                         "Cannot load audio clip 'Music/missing.ogg': missing; it plays as silence"),
              1);
}

TEST_F(ResourcesTest, TexturesAreCachedForTheRun) {
    auto tex = std::make_unique<Texture>(2, 2);
    // Ownership moves to Resources on the next line, so the plain pointer is kept to recognise the
    // texture. No file has this name, which means the load can only be answered from the cache.
    Texture* raw = tex.get();
    Resources::AddTexture("made/in/code", std::move(tex));
    EXPECT_EQ(Resources::LoadTexture("made/in/code"), raw);
}

TEST_F(ResourcesTest, PrefabsAndBackgroundScenesComeFromRegisteredBuilders) {
    int built = 0;
    Resources::RegisterBuilder("Menus/Pause", [&] {
        ++built;
        return GameObject::Create("Pause");
    });
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = Resources::Instantiate("Menus/Pause", parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(Resources::Instantiate("Menus/Nope"), nullptr);

    // The last argument is the number of steps the build is spread over, one for each frame, which
    // is why the loop below expects to run four times.
    Resources::RegisterBuilder(
        "x2Menus", [&] { return GameObject::Create("Menus"); }, 4);
    AsyncLoad* load = Resources::LoadSceneAsync("x2Menus");
    bool completed = false;
    // The callback is set before any frame runs, so the end of the load cannot be missed. It
    // records success only if the root already exists when it is called.
    load->completed = [&](AsyncLoad& l) { completed = l.root != nullptr; };
    float last = -1;
    int frames = 0;
    // The limit of 10 turns a load that never finishes into a failed check instead of an endless
    // loop.
    while (!load->isDone && frames < 10) {
        EXPECT_GE(load->progress, last);
        last = load->progress;
        test::RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 4) << "a scene of four steps is spread over four frames";
    EXPECT_TRUE(completed);
    EXPECT_EQ(load->root->sceneName, "x2Menus");
    EXPECT_FLOAT_EQ(load->progress, 1);
}

}  // namespace
}  // namespace pellix
