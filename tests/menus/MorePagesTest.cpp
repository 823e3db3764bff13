// The carousel's credit and link pages in the real main scene, with the device's web opener
// replaced by a recorder: an empty address hides its button (and a link page with nothing to
// open leaves the strip), a set one opens through the opener, and a profile pressed twice in
// quick succession opens once. Plus the address building as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "game/Pellix.h"
#include "menus/LinkPages.h"
#include "menus/MoreCreditsMenu.h"
#include "menus/MoreMasterMenu.h"
#include "menus/OutsideLinks.h"
#include "menus/SimpleButton.h"
#include "persistence/GooglePlayData.h"
#include "persistence/Score.h"
#include "persistence/Scoreboard.h"
#include "support/SceneHarness.h"
#include "support/TestSupport.h"

namespace pellix::test {
namespace {

// Answers like the desktop, and writes down every address it is asked to open.
class RecordingDevice : public FolderScreen {
public:
    using FolderScreen::FolderScreen;
    std::vector<std::string> opened;
    bool OpenUrl(const std::string& url) override {
        if (!IsSafeWebAddress(url)) return false;
        opened.push_back(url);
        return true;
    }
};

class MorePagesTest : public ::testing::Test, protected SceneHarness {
protected:
    void SetUp() override { saved_ = OutsideLinks::Get(); }
    void TearDown() override {
        CloseScene();
        Platform::Install(nullptr);
        OutsideLinks::Get() = saved_;
    }
    // Builds the game with the addresses as they stand and opens the carousel on the title.
    void Open() {
        Platform::Install(&device);
        BuildScene(dir.File("prefs.db"), true);
        Frames(112);
        Press(Key::M);
        Frames(90);  // the camera's travel down
        more = MoreMasterMenu::Load();
        ASSERT_TRUE(more && more->activated);
    }
    template <typename Page>
    Page* ShowPage() {
        for (int i = 0; i < int(more->subMenus.size()); ++i)
            if (auto* p = dynamic_cast<Page*>(more->subMenus[i])) {
                more->SetIndex(i);
                Frames(30);
                return p;
            }
        return nullptr;
    }
    bool Shown(const SimpleButton* b) { return b && b->gameObject()->activeInHierarchy(); }

    TempDir dir;
    RecordingDevice device{dir.path(), "recording-device"};
    MoreMasterMenu* more = nullptr;
    OutsideLinks saved_;
};

TEST_F(MorePagesTest, EmptyAddressesHideTheirButtonsAndTheLinkPagesWithNothingToOpen) {
    OutsideLinks::Get() = OutsideLinks{};
    Open();
    EXPECT_EQ(ShowPage<SoundtrackMenu>(), nullptr);
    EXPECT_EQ(ShowPage<MerchandiseMenu>(), nullptr);
    EXPECT_EQ(ShowPage<GlimmerjarMenu>(), nullptr);
    EXPECT_EQ(more->numMenus(), int(more->subMenus.size()));
    EXPECT_EQ(more->subHeaders.size(), more->subMenus.size());
    MoreCreditsMenu* credits = ShowPage<MoreCreditsMenu>();
    ASSERT_NE(credits, nullptr);
    for (int i = 0; i < MoreCreditsMenu::kEntries; ++i) {
        EXPECT_FALSE(Shown(credits->websiteButtons[i])) << i;
        EXPECT_FALSE(Shown(credits->profileButtons[i])) << i;
    }
}

TEST_F(MorePagesTest, SetAddressesShowTheirButtonsAndOpenThroughTheDevice) {
    OutsideLinks& links = OutsideLinks::Get();
    links = OutsideLinks{};
    links.soundtrack = "https://music.example/pellix";
    links.credits[1].website = "https://code.example/";
    Open();
    SoundtrackMenu* sound = ShowPage<SoundtrackMenu>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(ShowPage<MerchandiseMenu>(), nullptr) << "its address is empty";
    sound = ShowPage<SoundtrackMenu>();
    ASSERT_TRUE(Shown(sound->linkButton));
    Tap(sound->linkButton);
    MoreCreditsMenu* credits = ShowPage<MoreCreditsMenu>();
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(Shown(credits->websiteButtons[0]));
    ASSERT_TRUE(Shown(credits->websiteButtons[1]));
    EXPECT_FALSE(Shown(credits->profileButtons[1])) << "no handle";
    Tap(credits->websiteButtons[1]);
    EXPECT_EQ(device.opened,
              (std::vector<std::string>{"https://music.example/pellix", "https://code.example/"}));
}

TEST_F(MorePagesTest, AProfilePressedTwiceInQuickSuccessionOpensOnce) {
    OutsideLinks& links = OutsideLinks::Get();
    links = OutsideLinks{};
    // The app's own address is no web address, so the desktop refuses it and the web one follows.
    links.profileAppUrl = "pellixsocial://user?name=%s";
    links.profileWebUrl = "https://social.example/%s";
    links.credits[2].handle = "pellix art";
    Open();
    MoreCreditsMenu* credits = ShowPage<MoreCreditsMenu>();
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(Shown(credits->profileButtons[2]));
    // A double click: the second press comes a few frames after the first, once the profile has
    // opened in the browser beside the game.
    Tap(credits->profileButtons[2]);
    Frames(6);
    Tap(credits->profileButtons[2]);
    Frames(40);
    EXPECT_EQ(device.opened, (std::vector<std::string>{"https://social.example/pellix%20art"}));
    EXPECT_FALSE(credits->openingProfile());
    // Later the button opens again, except when the game was left for the app meanwhile: then
    // the web profile is not opened as well.
    Tap(credits->profileButtons[2]);
    credits->OnApplicationPause(true);
    Frames(40);
    EXPECT_EQ(device.opened.size(), 1u);
    Tap(credits->profileButtons[2]);
    Frames(40);
    EXPECT_EQ(device.opened.size(), 2u);
}

TEST_F(MorePagesTest, ACloudUpdateGathersThePlaquesAnewAQuarterOfASecondLater) {
    Open();
    ASSERT_EQ(more->numPlaques(), 0);
    // The merged copy brought two games of another device into the board.
    Scoreboard* board = Pellix::GetLeaderboard();
    ASSERT_NE(board, nullptr);
    for (int value : {300, 900}) {
        Score s;
        s.name = "Cloud";
        s.score = value;
        s.values[0] = 12;
        s.local = true;
        board->AddScore(s, DateTime::Now());
    }
    Log::ClearRecord();
    GooglePlayData::CloudDataLoaded.Invoke({"Leaderboard"});
    EXPECT_EQ(Log::Count("Detected cloud update event"), 1);
    Frames(13);
    EXPECT_EQ(more->numPlaques(), 0) << "not before a quarter of a second";
    Frames(3);
    EXPECT_EQ(more->numPlaques(), 2);
    EXPECT_EQ(more->minIndex(), -3) << "two games bring the clearing page";
    // Left, the carousel no longer listens.
    more->Deactivate();
    Log::ClearRecord();
    GooglePlayData::CloudDataLoaded.Invoke({"Leaderboard"});
    EXPECT_EQ(Log::Count("Detected cloud update event"), 0);
}

TEST(OutsideLinks, HandlesAndMessagesCannotChangeAnAddressesShape) {
    struct Case {
        std::string pattern, handle, expected;
    };
    for (const Case& c : std::vector<Case>{
             {"https://s.example/%s", "ann", "https://s.example/ann"},
             {"https://s.example/%s", "a/../b?x=1#y", "https://s.example/a%2F..%2Fb%3Fx%3D1%23y"},
             {"https://s.example/%s", "", ""},
             {"", "ann", ""},
             {"https://s.example/u?n=%s", "é &", "https://s.example/u?n=%C3%A9%20%26"}}) {
        EXPECT_EQ(OutsideLinks::Profile(c.pattern, c.handle), c.expected) << c.handle;
    }
    EXPECT_EQ(OutsideLinks::WithMessage("https://share.example/post", "I scored 1,234 & more!"),
              "https://share.example/post?text=I%20scored%201%2C234%20%26%20more%21");
    EXPECT_EQ(OutsideLinks::WithMessage("https://share.example/p?via=pellix", "a b"),
              "https://share.example/p?via=pellix&text=a%20b");
    EXPECT_EQ(OutsideLinks::WithMessage("", "a"), "");
}

}  // namespace
}  // namespace pellix::test
