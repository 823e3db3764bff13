// Start-up on the real game scene: a first launch, an update from the version that kept plain
// ints (built from a stored fixture of that layout), a stored game with an empty board, the
// battery saver, and the moments of sign-in and readiness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PlatformServices.h"
#include "engine/Preferences.h"
#include "engine/StateRegistry.h"
#include "engine/Time.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "menus/MainMenu.h"
#include "menus/MidgameMenu.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "presentation/GameCamera.h"
#include "startup/Initialize.h"
#include "support/SceneHarness.h"
#include "support/TestSupport.h"

namespace pellix::test {
namespace {

constexpr int kFormerCells[16] = {3, 0, 0, 1, 0, 6, 0, 0, 2, 0, 0, 0, 0, 0, 12, 0};

class RecordingOnline : public OnlineSeam {
public:
    std::vector<std::string> earned;
    void EarnAchievement(const std::string& name) override { earned.push_back(name); }
};

class StartupTest : public ::testing::Test, protected SceneHarness {
protected:
    void SetUp() override { Platform::Install(&screen); }
    void TearDown() override {
        CloseScene();
        Platform::Install(nullptr);
    }

    std::string PrefsFile() const { return dir.File("prefs.db"); }

    // The store as version 1.0.1 left it: the saved game, the score bookkeeping and the most
    // cards of a rank as plain ints, each bag as separate ints ("Pseudo" + name + "Randomness",
    // "Index", "NumItems", "Item" + i, "NumList", "List" + i). `RecordMost4` was already
    // scrambled by a newer device through the cloud and must survive the update.
    void WriteFormerStore() {
        ASSERT_TRUE(Preferences::Open(PrefsFile()));
        KaRemember::Reset();
        KaRemember::Load();
        KaRemember::CryptoInt("RecordMost4", 7);
        KaRemember::Flush();
        KaRemember::Reset();
        Preferences::SetString("Version", "1.0.1");
        Preferences::SetInt("CompletedTutorial", 1);
        Preferences::SetInt("RecordRank", 5);
        Preferences::SetInt("RecordMost3", 4);
        Preferences::SetInt("EarnedScoreValueScore", 345);
        Preferences::SetInt("EarnedScoreValueMostRank3", 4);
        Preferences::SetInt("InProgress", 1);
        Preferences::SetInt("NumMoves", 12);
        for (int i = 0; i < 16; ++i) Preferences::SetInt("Grid" + std::to_string(i), kFormerCells[i]);
        Preferences::SetInt("NextValue", 2);
        for (const std::string bag : {"SpawnNumbers", "SpawnSpecial"}) {
            const std::string b = "Pseudo" + bag;
            Preferences::SetInt(b + "Randomness", 1);
            Preferences::SetInt(b + "Index", 1);
            Preferences::SetInt(b + "NumItems", 3);
            Preferences::SetInt(b + "NumList", 3);
            for (int i = 0; i < 3; ++i) {
                Preferences::SetInt(b + "Item" + std::to_string(i), i + 1);
                Preferences::SetInt(b + "List" + std::to_string(i), 3 - i);
            }
        }
        Preferences::Close();
    }

    // A device that has run today's version, with `ints` device-local.
    void WriteCurrentStore(const std::vector<std::pair<std::string, int>>& ints, bool emptyGame) {
        ASSERT_TRUE(Preferences::Open(PrefsFile()));
        KaRemember::Reset();
        KaRemember::Load();
        {
            LocalSave local;
            KaRemember::String("Version", KaRemember::kCurrentVersion);
            KaRemember::Bool("CompletedTutorial", true);
            for (const auto& [key, value] : ints) KaRemember::Int(key, value);
            if (emptyGame) {
                KaRemember::Bool("InProgress", true);
                for (int i = 0; i < 16; ++i) KaRemember::CryptoInt("Grid" + std::to_string(i), 0);
            }
        }
        KaRemember::Flush();
        KaRemember::Reset();
        Preferences::Close();
    }

    // Start-up decides for itself whether the tutorial is done, from the store.
    void Launch() {
        BuildScene(PrefsFile(), false);
        GameSeams::Install(&online);
    }
    static std::string LocalString(const std::string& key) {
        LocalSave local;
        return KaRemember::String(key);
    }
    static int LocalCryptoInt(const std::string& key) {
        LocalSave local;
        return KaRemember::CryptoInt(key);
    }
    static bool LocalBool(const std::string& key) {
        LocalSave local;
        return KaRemember::Bool(key);
    }

    TempDir dir;
    // The device's folder is the test's own, so no cloud copy of another test is read.
    FolderScreen screen{dir.path(), "startup-test"};
    RecordingOnline online;
};

TEST_F(StartupTest, AFirstLaunchSignsAutomaticallyNotesItsVersionAndStartsTheTutorial) {
    Launch();
    Frames(1);
    EXPECT_TRUE(KaRemember::firstRun);
    EXPECT_TRUE(LocalBool("Autosign"));
    EXPECT_EQ(LocalString("FirstVersion"), KaRemember::kCurrentVersion);
    EXPECT_EQ(LocalString("Version"), KaRemember::kCurrentVersion) << "no longer \"FirstRun\"";
    EXPECT_FALSE(Pellix::I()->ui.mainMenu->activated) << "the tutorial, not the title";
    EXPECT_EQ(Time::targetFrameRate, 60);
    EXPECT_EQ(Time::vSyncCount, 1);
    // The glide starts below the scene; the game is ready 0.8 s + 1 s after the start.
    GameCamera* cam = GameCamera::I();
    EXPECT_LT(cam->transform().position().y, -100.0f);
    Frames(64);
    EXPECT_NEAR(cam->transform().position().y, 0.0f, 1e-3f) << "the glide has ended";
    EXPECT_TRUE(GameSeams::Tutorial().IsActive());
    Frames(40);
    EXPECT_FALSE(Initialize::gameReady);
    Frames(10);
    EXPECT_TRUE(Initialize::gameReady);
    EXPECT_NE(StateRegistry::Query(0).find("\"startup\": {\"gameReady\":true}"), std::string::npos)
        << StateRegistry::Query(0).substr(0, 200);

    // The next launch is neither a first run nor a new version, and keeps the first version.
    CloseScene();
    Launch();
    Frames(2);
    EXPECT_FALSE(KaRemember::firstRun);
    EXPECT_FALSE(KaRemember::newVersion);
    EXPECT_EQ(LocalString("FirstVersion"), KaRemember::kCurrentVersion);
}

TEST_F(StartupTest, AnUpdateFromThePlainIntVersionConvertsTheStoreAndResumesTheGame) {
    WriteFormerStore();
    Launch();
    Frames(2);
    EXPECT_FALSE(KaRemember::firstRun);
    EXPECT_EQ(LocalString("Version"), KaRemember::kCurrentVersion);
    EXPECT_EQ(LocalString("FirstVersion"), "") << "the first version is unknown on an update";
    EXPECT_EQ(LocalCryptoInt("EarnedScoreValueScore"), 345);
    EXPECT_EQ(LocalCryptoInt("EarnedScoreValueMostRank3"), 4);
    EXPECT_EQ(KaRemember::CryptoInt("RecordMost3"), 4);
    EXPECT_EQ(KaRemember::CryptoInt("RecordMost4"), 7) << "a value written since is kept";
    {
        LocalSave local;
        EXPECT_EQ(KaRemember::Int("GamesSinceUpdate"), 0);
        EXPECT_EQ(KaRemember::Int("CelebrateRank"), 5);
    }
    // The game resumes on the bar with its board, next card and deal.
    Pellix* p = Pellix::I();
    EXPECT_TRUE(p->ui.midMenu->activated);
    EXPECT_FALSE(p->ui.mainMenu->activated);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p->grid[i].value, kFormerCells[i]) << "cell " << i;
    EXPECT_EQ(Pellix::numMoves, 12);
    EXPECT_EQ(p->futureValue, 2);
    EXPECT_EQ(p->numbers.list, (std::vector<int>{3, 2, 1}));

    // Sign-in comes 0.8 s after the start and earns again every best card up to the record.
    Frames(44);
    EXPECT_TRUE(online.earned.empty());
    Frames(4);
    EXPECT_EQ(online.earned, (std::vector<std::string>{"Make3", "Make6", "Make12", "Make24",
                                                       "Make48"}));

    // Once updated, a later launch changes nothing: the converted game resumes again.
    CloseScene();
    Launch();
    Frames(2);
    EXPECT_FALSE(KaRemember::newVersion);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Pellix::I()->grid[i].value, kFormerCells[i]);
    EXPECT_EQ(KaRemember::CryptoInt("RecordMost3"), 4);
}

TEST_F(StartupTest, AStoredGameWithAnEmptyBoardIsDiscardedAndTheTitleShows) {
    WriteCurrentStore({}, true);
    Launch();
    Frames(2);
    EXPECT_FALSE(Pellix::InProgress());
    EXPECT_TRUE(Pellix::I()->ui.mainMenu->activated);
    EXPECT_FALSE(Pellix::I()->ui.midMenu->activated) << "nothing to resume";
}

TEST_F(StartupTest, TheBatterySaverStartsAtThirtyFramesEverySecondBlank) {
    WriteCurrentStore({{"BatteryState", 1}}, false);
    Launch();
    Frames(1);
    EXPECT_EQ(Time::targetFrameRate, 30);
    EXPECT_EQ(Time::vSyncCount, 2);
}

TEST(StartupRules, ATabletIsAScreenKnownToBeWiderThanThreeInchesThatMayTurn) {
    struct Case {
        float dpi;
        int width;
        bool rotates, tablet;
    } cases[] = {
        {0, 2000, true, false},     // unknown density
        {96, 720, true, true},      // a desktop window: 7.5 in
        {320, 720, true, false},    // a phone: 2.25 in
        {320, 961, true, true},     // just over 3 in
        {320, 960, true, false},    // exactly 3 in
        {96, 720, false, false},    // no rotation allowed
    };
    for (const Case& c : cases)
        EXPECT_EQ(Initialize::IsTablet(c.dpi, c.width, c.rotates), c.tablet)
            << c.dpi << " dpi, " << c.width << " px";
}

}  // namespace
}  // namespace pellix::test
