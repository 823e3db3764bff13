// When the cards speak: the greeting of a new high card, the interest chorus of three cards of
// the game's highest rank, silence while the finale is armed, the refusal, and the mouth that
// follows the voice.
#include <gtest/gtest.h>

#include "audio/AudioFixture.h"
#include "audio/KaAudio.h"
#include "audio/VoiceCore.h"
#include "cards/CardsFixture.h"
#include "engine/AudioSource.h"
#include "engine/AudioMixer.h"
#include "presentation/TwoDeeAnimation.h"

namespace pellix {
namespace {

// Runs the voice logic on a test board and judges it by which audio tracks are playing. SetUp
// gives one rank three generated lines for each of four voice kinds. The tests place cards, call
// VoiceStep or PlayNope directly, and use Frames when game time and sound must advance together.
// Profiles, tracks and the game's state are static, so each test starts by setting them afresh.
constexpr int kRank = 5;  // the 48
constexpr float kVoiceVolume = 0.8f;

// Tests flip ready while the seam is installed, so one test can cover both the armed and the
// unarmed case.
class ArmedEnding : public EndingSeam {
public:
    bool ready = false;
    bool IsReady() const override { return ready; }
};

// Frames of the game with the sound advancing alongside, as the null device does.
void Frames(int n) {
    // Room for 800 sample frames of two floats each. At 48000 Hz that is 1/60 s, the same as the
    // game step.
    std::vector<float> out(800 * 2);
    for (int i = 0; i < n; ++i) {
        // The game steps before the mix, so a voice started in this frame is already heard in it.
        test::RunFrames(1, 1.0f / 60);
        AudioMixer::Get().Mix(out.data(), 800, test::kRate);
    }
}

class VoicesTest : public test::CardsTest {
protected:
    void SetUp() override {
        // The base resets the engine and the seams, so it must run before the audio objects are
        // created and the ending is installed.
        CardsTest::SetUp();
        test::StoreFile::Set(true, true);
        // The last chosen variation is static and would otherwise carry over from the previous
        // test.
        VoiceOptions::ResetLast();
        GameObject* audio = GameObject::Create("Audio");
        audio->AddComponent<KaAudio>();
        emotion = audio->AddComponent<EmotionCore>();
        emotion->voiceVolume = kVoiceVolume;
        emotion->Reset();
        VoiceCore::profiles = {};
        VoiceProfile& v = VoiceCore::profiles[kRank];
        v.name = "0048";
        for (int i = 0; i < 3; ++i) {
            // The fixture's list owns the clips, while the profile keeps raw pointers to them.
            lines.push_back(test::MakeClip("interest" + std::to_string(i), 0.6f, 300.0f + 40 * i));
            v.interest.clips.push_back(lines.back().get());
            lines.push_back(test::MakeClip("greeting" + std::to_string(i), 0.6f, 500.0f + 40 * i));
            v.greetings.clips.push_back(lines.back().get());
            lines.push_back(test::MakeClip("no" + std::to_string(i), 0.6f, 700.0f + 40 * i));
            v.nope.clips.push_back(lines.back().get());
            lines.push_back(test::MakeClip("idle" + std::to_string(i), 0.6f, 900.0f + 40 * i));
            v.idle.clips.push_back(lines.back().get());
        }
        GameSeams::Install(&ending);
    }
    void TearDown() override {
        // The profiles outlive the fixture, so their pointers are dropped before the clips are
        // destroyed with it.
        VoiceCore::profiles = {};
        CardsTest::TearDown();
    }
    // Results come in track order, which the chorus test relies on when it reads entries 0 and 1.
    std::vector<const AudioSource*> Playing() const {
        std::vector<const AudioSource*> out;
        for (const auto& t : KaAudio::tracks)
            if (t.source->isPlaying()) out.push_back(t.source);
        return out;
    }
    bool IsGreeting(const AudioClip* c) const {
        for (const AudioClip* g : VoiceCore::profiles[kRank].greetings.clips)
            if (g == c) return true;
        return false;
    }
    // The voices see `card` turned face up this frame.
    void NewCard(AnimTile* card) {
        // The card counts as new for this one step only; clearing the list afterwards keeps later
        // steps from reacting to it again.
        Pellix::newCards = {card};
        emotion->VoiceStep(*p);
        Pellix::newCards.clear();
    }
    test::StoreFile store;
    std::vector<std::unique_ptr<AudioClip>> lines;
    EmotionCore* emotion = nullptr;
    ArmedEnding ending;
};

TEST_F(VoicesTest, ANewHighCardGreetsAndTheThirdOfItsRankStartsAChorusOfTwo) {
    AnimTile* a = Card(48, 0, 0);
    // The cards are placed directly on the board, so the highest rank has to be set by hand.
    Pellix::highestRank = kRank;
    NewCard(a);
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_TRUE(IsGreeting(playing[0]->clip)) << "a rank never seen in this game greets";
    Frames(60);  // the greeting ends
    ASSERT_TRUE(Playing().empty());

    AnimTile* b = Card(48, 2, 1);  // cells in index order: a (0), b (6), c (13)
    AnimTile* c = Card(48, 1, 3);
    // Only b is new, yet a speaks first because it has the lowest cell index, 0 against 6 and 13.
    NewCard(b);
    playing = Playing();
    ASSERT_EQ(playing.size(), 1u) << "the first card of the rank in cell order, at once";
    const AudioClip* line = playing[0]->clip;
    EXPECT_FALSE(IsGreeting(line));
    // Chorus voices play at half the voice volume, here 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(playing[0]->volume, kVoiceVolume * 0.5f);
    EXPECT_TRUE(a->IsPlaying()) << "the speaking card's face follows its voice";
    Frames(3);  // 0.05 s
    playing = Playing();
    ASSERT_EQ(playing.size(), 2u) << "the second repeats the line 0.05 s later";
    EXPECT_EQ(playing[0]->clip, line);
    EXPECT_EQ(playing[1]->clip, line);
    EXPECT_FLOAT_EQ(playing[1]->volume, kVoiceVolume * 0.5f);
    // Nine frames, or 0.15 s, have now passed since the first voice. A third one at the same 0.05
    // s spacing would have started, and the first two are still sounding.
    Frames(6);
    EXPECT_EQ(Playing().size(), 2u) << "the third stays silent";
    (void)c;
}

TEST_F(VoicesTest, NoGreetingWhileTheFinaleIsArmed) {
    AnimTile* a = Card(48, 0, 0);
    Pellix::highestRank = kRank;
    ending.ready = true;
    // A negative delay is already run out, so an idle line could be due, and a postponed delay is
    // easy to tell from the old value.
    emotion->nextIdle = -1;
    NewCard(a);
    EXPECT_TRUE(Playing().empty());
    EXPECT_GE(emotion->nextIdle, emotion->minIdleDelay) << "the idle voice is postponed";
    ending.ready = false;
    // The same card gets its voice once the finale is no longer armed, so the silent step did not
    // use it up.
    NewCard(a);
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(VoicesTest, ARefusalComesFromACardOfTheBagAndTheMouthMovesWithIt) {
    AnimTile* a = Card(48, 0, 0);
    // With a as the only card in the bag, the refusal must come from rank 5, whose profile is
    // filled.
    p->randomCards.Clear();
    p->randomCards.Add(a);
    emotion->nextIdle = -1;
    emotion->PlayNope();
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    // The draw records its index in lastVariation, which tells which of the three lines should be
    // playing.
    EXPECT_EQ(playing[0]->clip, VoiceCore::profiles[kRank].nope.clips[size_t(VoiceOptions::lastVariation)]);
    EXPECT_GT(emotion->nextIdle, 0);
    // The mouth opens with the sound and closes when it ends.
    float opened = 0;
    // The mouth follows the momentary level, so the widest opening over 20 frames is kept rather
    // than one frame's value.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        opened = std::max(opened, a->faceAnim->GetP());
    }
    EXPECT_GT(opened, 0.3f);
    EXPECT_EQ(a->GetAnimation(), "ani_rank5_noise");
    // Together with the 20 frames above this makes one second, longer than the 0.6 s line.
    Frames(40);
    EXPECT_FALSE(a->faceAnim->playingSound);
}

TEST_F(VoicesTest, AnIdleLineWaitsForBothTimersAndOnlyCountsDownWhileMovesAreAllowed) {
    AnimTile* a = Card(48, 0, 0);
    p->randomCards.Clear();
    p->randomCards.Add(a);
    const float dt = 1.0f / 60;
    // VoiceStep is called without running a frame, so the time step its timers subtract is set
    // here.
    Time::deltaTime = dt;
    // A delay of 0.01 s is shorter than one step of about 0.0167 s, so it runs out at once. If the
    // voice pause still holds, it stays at about -0.0067 instead of being redrawn.
    struct {
        const char* name;
        GameState state;
        bool canMove;
        float nextIdle, nextVoice;
        bool speaks;
        bool redrawn;     // the idle delay is drawn again from its range
        float idleAfter;  // otherwise its value after the step
    } cases[] = {
        {"both timers run out", GameState::PLAYING, true, 0.01f, 0, true, true, 0},
        {"the voice pause holds it", GameState::PLAYING, true, 0.01f, 5, false, false, 0.01f - dt},
        {"still waiting", GameState::PLAYING, true, 2, 0, false, false, 2 - dt},
        {"moves not allowed", GameState::PLAYING, false, 0.01f, 0, false, false, 0.01f},
        {"the game is over", GameState::LOST, true, 0.01f, 0, false, false, 0.01f},
    };
    for (const auto& c : cases) {
        // A line left over from the previous case would be counted as this one's.
        for (const auto& t : KaAudio::tracks) t.source->Stop();
        Pellix::state = c.state;
        Pellix::canMove = c.canMove;
        emotion->nextIdle = c.nextIdle;
        emotion->nextVoice = c.nextVoice;
        emotion->VoiceStep(*p);
        const auto playing = Playing();
        EXPECT_EQ(playing.size(), c.speaks ? 1u : 0u) << c.name;
        if (c.speaks) {
            bool idle = false;
            for (const AudioClip* l : VoiceCore::profiles[kRank].idle.clips) idle |= l == playing[0]->clip;
            EXPECT_TRUE(idle) << c.name;
            // One step of slack allows for the new pause being counted down within the same step.
            EXPECT_GE(emotion->nextVoice, emotion->minVoiceDelay - dt) << "a voice restarts the pause";
        }
        if (c.redrawn) {
            EXPECT_GE(emotion->nextIdle, emotion->minIdleDelay) << c.name;
            EXPECT_LE(emotion->nextIdle, emotion->maxIdleDelay) << c.name;
        } else {
            EXPECT_NEAR(emotion->nextIdle, c.idleAfter, 1e-6f) << c.name;
        }
    }
}

}  // namespace
}  // namespace pellix
