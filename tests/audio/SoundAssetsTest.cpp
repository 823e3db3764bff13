// The built sound clips against the name list: every clip loads as the game loads it, in the
// format its use needs; effects share one loudness; the music loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/SoundNames.h"
#include "audio/VoiceCore.h"
#include "engine/AudioClip.h"
#include "engine/Resources.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

namespace names = SoundNames;

class SoundAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::ClearCaches();
        Resources::SetAssetRoot(test::AssetDir());
        if (!Resources::Exists(names::ClipPath(names::kMusicDay)))
            GTEST_SKIP() << "the sounds are not built in " << test::AssetDir() << " (ninja assets)";
    }
    void TearDown() override { Resources::ClearCaches(); }

    // Decoded into memory as the game decodes effects and voices (the music too, to measure).
    static const AudioClip* Load(std::string_view name) {
        const AudioClip* clip = Resources::LoadAudioClip(names::ClipPath(name));
        return clip && clip->EnsureDecoded() ? clip : nullptr;
    }
};

bool IsMusic(const std::string& name) {
    return name.rfind("Music/", 0) == 0;
}

double RmsDb(const AudioClip& c) {
    double sum = 0;
    for (int16_t v : c.samples) sum += double(v) * v;
    return 10 * std::log10(sum / double(c.samples.size()) / (32768.0 * 32768.0));
}

float Peak(const AudioClip& c) {
    int peak = 0;
    for (int16_t v : c.samples) peak = std::max(peak, std::abs(int(v)));
    return peak / 32768.0f;
}

TEST_F(SoundAssetsTest, EveryListedClipLoadsInItsFormat) {
    for (const std::string& name : names::AllClips()) {
        SCOPED_TRACE(name);
        const AudioClip* clip = Load(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency, 48000);
        EXPECT_EQ(clip->channels, IsMusic(name) ? 2 : 1);
        const float peak = Peak(*clip);
        EXPECT_LT(peak, 0.99f) << "clips";
        EXPECT_GT(peak, 0.05f) << "is nearly silent";
        if (name.rfind("Voices/", 0) == 0) {
            EXPECT_GE(clip->length(), 0.3f);
            EXPECT_LE(clip->length(), 1.5f);
        }
    }
    // Day and night have exactly the same length, so a switch keeps the position.
    EXPECT_EQ(Load(names::kMusicDay)->frames(), names::kMusicFrames);
    EXPECT_EQ(Load(names::kMusicNight)->frames(), names::kMusicFrames);
    // The list ends where the numbering ends: no fourth line the game would pick up unseen.
    EXPECT_FALSE(Resources::Exists(
        names::ClipPath(names::VoiceClip("0003", "greeting", names::kVoiceLines + 1))));
}

// The start finds every card's lines in one listing of the voice folder.
TEST_F(SoundAssetsTest, EveryCardHasAllItsVoiceLines) {
    VoiceCore::LoadProfiles();
    for (int rank = 1; rank <= names::kVoiceRanks; ++rank) {
        const VoiceProfile& p = VoiceCore::profiles[size_t(rank)];
        EXPECT_EQ(p.name, names::VoiceProfileName(rank));
        for (const VoiceOptions* lines : {&p.greetings, &p.idle, &p.interest, &p.nope})
            EXPECT_EQ(lines->clips.size(), size_t(names::kVoiceLines)) << p.name;
    }
    VoiceCore::profiles = {};
}

TEST_F(SoundAssetsTest, EffectsShareOneLoudness) {
    std::vector<std::string> effects = {
        std::string(names::kWhiff), std::string(names::kSpawn),       std::string(names::kFanfare),
        std::string(names::kClick), std::string(names::kDeepClick),   std::string(names::kWhoosh),
        std::string(names::kBip),   std::string(names::kEndingJingle)};
    for (int i = 0; i < names::kFinalCountTicks; ++i) effects.push_back(names::FinalCount(i));
    double quietest = 0, loudest = -200;
    for (const std::string& name : effects) {
        const AudioClip* clip = Load(name);
        ASSERT_NE(clip, nullptr) << name;
        const double db = RmsDb(*clip);
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
    }
    EXPECT_LE(loudest - quietest, 3.0);
}

// The second difference at the loop point against the clip's own: a jump there would click on
// every pass. The encoder's small error is independent at the two ends, hence the factor.
TEST_F(SoundAssetsTest, LoopsJoinWithoutAJump) {
    for (std::string_view name : {names::kMusicDay, names::kMusicNight, names::kChoirLoop}) {
        SCOPED_TRACE(std::string(name));
        const AudioClip* clip = Load(name);
        ASSERT_NE(clip, nullptr);
        const int64_t n = clip->frames();
        for (int c = 0; c < 2; ++c) {
            auto at = [&](int64_t i) { return double(clip->Sample((i % n + n) % n, c)); };
            std::vector<double> curvature;
            for (int64_t i = 1; i + 1 < n; i += 7)
                curvature.push_back(std::fabs(at(i - 1) - 2 * at(i) + at(i + 1)));
            std::nth_element(curvature.begin(), curvature.begin() + curvature.size() * 999 / 1000,
                             curvature.end());
            const double typicalHigh = 2 * curvature[curvature.size() * 999 / 1000];
            for (int64_t i : {int64_t(-1), int64_t(0)})
                EXPECT_LE(std::fabs(at(i - 1) - 2 * at(i) + at(i + 1)), typicalHigh)
                    << "channel " << c << " at the loop point";
        }
    }
}

}  // namespace
}  // namespace pellix
