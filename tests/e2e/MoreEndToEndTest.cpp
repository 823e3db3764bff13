// The "more" carousel through the headless binary, played by a program: game after game is lost,
// counted and signed with a name; each time the carousel opens on that game's plaque, in front of
// the earlier games best first, with its score and name, and "Retry" deals the next game. At the
// end the pages, the plaques and the clearing page are paged by keys. Thirty games keep their best
// twelve best first; clearing and its undo hold over a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ImageIO.h"
#include "support/ScriptPlayer.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::PipedProcess;
using test::TempDir;

using Player = test::ScriptPlayer;

// The headless game in a 720 x 1280 window on the test's data and service folders, played
// through its standard input; `seed` empty: no fixed seed.
std::unique_ptr<PipedProcess> StartGame(const TempDir& dir, const std::string& seed) {
    std::vector<std::string> argv = {GameBinary(), "--headless", "--tutorial-done", "--size",
                                     "720x1280", "--data-dir", dir.File("data"), "--service-dir",
                                     dir.File("service"), "--script", "-"};
    if (!seed.empty()) argv.insert(argv.end(), {"--seed", seed});
    return std::make_unique<PipedProcess>(argv, dir.File("err.txt"));
}

// Plays the game under way to its end with a simple key loop, counts it and signs it with
// `name`; returns the state once the carousel shows, and the game's score through `score`.
// With `replace` the name the entry offers (the last one signed) is taken back first.
// `moveWait` is the frames let pass after each move.
json PlayAndSign(Player& p, json s, const std::string& name, int& score, bool replace = false,
                 int moveWait = 7) {
    const char* keys[] = {"Left", "Down", "Right", "Down"};
    for (int i = 0; i < 2000 && s["game"]["state"] == "PLAYING"; ++i)
        s = p.Key(keys[i % 4], moveWait);
    EXPECT_EQ(s["game"]["state"], "LOST");
    score = s["game"]["boardScore"].get<int>();
    // A move counts the cards; one after the count leaves for the name entry.
    for (int i = 0; i < 40 && s["menu"] != "NameMenu"; ++i) s = p.Key("Down", 10);
    EXPECT_EQ(s["menu"], "NameMenu") << s["frame"] << s["game"].dump();
    if (replace) {
        s = p.Send("@+60 state\n");
        const size_t offered = s["name"]["text"].get<std::string>().size();
        for (size_t i = 0; i < offered; ++i) s = p.Key("Backspace", 1);
        EXPECT_EQ(s["name"]["text"], "");
    }
    s = p.Send("@+60 text " + name + "\n@+2 key down Return\n@+1 key up Return\n@+30 state\n");
    for (int i = 0; i < 10 && s["menu"] != "MoreMasterMenu"; ++i) s = p.Send("@+30 state\n");
    return p.Send("@+60 state\n");  // the camera's travel down to it
}

TEST(MoreEndToEnd, EachSignedGameLeadsTheCarouselAndTheRestFollowBestFirst) {
    TempDir dir;
    // A player who signs by hand (a first run signs automatically).
    test::PrepareReturningDevice(dir.File("data"), {{"Autosign", 0}});
    auto game = StartGame(dir, "3");
    ASSERT_TRUE(game->started());
    Player p(*game);
    json s = p.Send("@110 state\n");
    s = p.Tap(s, "Play", 40);
    std::vector<int> scores;
    constexpr int kGames = 3;
    for (int g = 0; g < kGames; ++g) {
        ASSERT_EQ(s["game"]["state"], "PLAYING") << "game " << g << " " << s["menu"] << s["menus"];
        const std::string name = "P" + std::to_string(g + 1);
        int score = 0;
        s = PlayAndSign(p, s, name, score);
        ASSERT_EQ(s["menu"], "MoreMasterMenu");
        const json& more = s["more"];
        EXPECT_EQ(more["index"], -1) << "the carousel opens on the game just played";
        ASSERT_EQ(more["numPlaques"], g + 1);
        ASSERT_EQ(more["plaques"].size(), size_t(g + 1));
        EXPECT_TRUE(more["plaques"][0]["recap"].get<bool>());
        EXPECT_EQ(more["plaques"][0]["score"], score);
        EXPECT_NE(more["plaques"][0]["name"].get<std::string>().find(name), std::string::npos);
        std::vector<int> rest;
        for (size_t i = 1; i < more["plaques"].size(); ++i)
            rest.push_back(more["plaques"][i]["score"]);
        std::vector<int> best = scores;
        std::sort(best.rbegin(), best.rend());
        EXPECT_EQ(rest, best) << "the earlier games, best first";
        EXPECT_EQ(more["minIndex"], g == 0 ? -1 : -(g + 1) - 1)
            << "the clearing page from two games on";
        scores.push_back(score);
        if (g + 1 < kGames) s = p.Tap(s, "Retry", 60);
    }
    // Keys page the strip: Left to the plaques' end, E back towards the pages.
    s = p.Key("Left", 40);
    EXPECT_EQ(s["more"]["index"], -2);
    s = p.Key("E", 40);
    s = p.Key("E", 40);
    EXPECT_EQ(s["more"]["index"], 0);
    const int last = s["more"]["numMenus"].get<int>() - 1;
    for (int i = 0; i < last; ++i) s = p.Key("E", 40);
    EXPECT_EQ(s["more"]["index"], last);
    s = p.Key("E", 40);
    EXPECT_EQ(s["more"]["index"], last) << "the last page is the end of the strip";
    EXPECT_EQ(p.Quit(), 0);
}

// Clicks that are heard now: playing click tracks at a volume above zero.
int ClicksHeard(const json& s) {
    int n = 0;
    for (const json& t : s["audio"]["tracks"])
        if ((t["clip"] == "Audio/click" || t["clip"] == "Audio/deepClick") &&
            t["volume"].get<double>() > 0)
            ++n;
    return n;
}

// Opens the title's carousel on a fresh or kept data folder and walks to page `page`.
json OpenPage(Player& p, int page) {
    json s = p.Send("@110 state\n");
    s = p.Key("M", 90);
    for (int i = 0; i < 6 && s["more"]["index"].get<int>() < page; ++i) s = p.Key("E", 40);
    EXPECT_EQ(s["more"]["index"], page);
    return s;
}

// The plaques' scores and names, in the carousel's order.
std::vector<std::pair<int, std::string>> Plaques(const json& more) {
    std::vector<std::pair<int, std::string>> out;
    for (const json& q : more["plaques"]) out.emplace_back(q["score"], q["name"]);
    return out;
}

// Thirty games played to their end and signed each with its own name. The device keeps the
// best sixteen and the carousel shows the best twelve: after each game that game leads, in front
// of the best of the rest; on a restart the carousel holds the best twelve of all thirty, best
// first, each with its own score and name.
TEST(MoreEndToEnd, ThirtySignedGamesAreKeptBestFirstWithTheirNames) {
    TempDir dir;
    test::PrepareReturningDevice(dir.File("data"), {{"Autosign", 0}});
    constexpr int kGames = 30;
    constexpr size_t kShown = 12;
    auto bestFirst = [](std::vector<std::pair<int, std::string>> v) {
        std::stable_sort(v.begin(), v.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        return v;
    };
    std::vector<std::pair<int, std::string>> played;
    {
        auto game = StartGame(dir, "5");
        ASSERT_TRUE(game->started());
        Player p(*game);
        json s = p.Tap(p.Send("@110 state\n"), "Play", 40);
        for (int g = 0; g < kGames; ++g) {
            ASSERT_EQ(s["game"]["state"], "PLAYING") << "game " << g << " " << s["menu"];
            // Names of different lengths, so one cut short or mixed up shows.
            const std::string name = "Pl" + std::string(size_t(g % 5), char('a' + g % 26)) +
                                     std::to_string(g + 1);
            int score = 0;
            s = PlayAndSign(p, s, name, score, true, 5);
            ASSERT_EQ(s["menu"], "MoreMasterMenu");
            const auto shown = Plaques(s["more"]);
            ASSERT_FALSE(shown.empty());
            EXPECT_TRUE(s["more"]["plaques"][0]["recap"].get<bool>());
            EXPECT_EQ(shown[0], std::make_pair(score, name)) << "game " << g;
            // Behind it the best of the others: eleven when this game is among the best
            // twelve, else twelve.
            const auto before = bestFirst(played);
            const size_t better = size_t(std::count_if(
                played.begin(), played.end(), [&](const auto& q) { return q.first >= score; }));
            const size_t rest = std::min(before.size(), better < kShown ? kShown - 1 : kShown);
            std::vector<int> want, got;
            for (size_t i = 0; i < rest; ++i) want.push_back(before[i].first);
            for (size_t i = 1; i < shown.size(); ++i) got.push_back(shown[i].first);
            EXPECT_EQ(got, want) << "game " << g;
            played.emplace_back(score, name);
            if (g + 1 < kGames) s = p.Tap(s, "Retry", 60);
        }
        EXPECT_EQ(p.Quit(), 0);
    }
    const auto best = bestFirst(played);
    ASSERT_GT(best[kShown - 1].first, best.back().first) << "the games differ in score";
    auto game = StartGame(dir, "5");
    ASSERT_TRUE(game->started());
    Player p(*game);
    json s = OpenPage(p, 0);
    ASSERT_EQ(s["more"]["numPlaques"], int(kShown));
    auto shown = Plaques(s["more"]);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, best[i].first) << "plaque " << i;
        // Each plaque carries the name its game was signed with.
        EXPECT_NE(std::find(played.begin(), played.end(), shown[i]), played.end())
            << shown[i].first << " " << shown[i].second;
    }
    EXPECT_EQ(s["more"]["minIndex"], -int(kShown) - 1);
    EXPECT_EQ(p.Quit(), 0);
}

// Two recorded games, cleared on the clearing page at the strip's far left (with its question),
// brought back by its undo, and cleared again: each outcome is what the next run finds.
TEST(MoreEndToEnd, ClearingAndItsUndoEmptyAndRefillThePlaquesAndSurviveARestart) {
    TempDir dir;
    // Walks the strip to its far left, the clearing page.
    auto toClearing = [](Player& p, json s) {
        for (int i = 0; i < 8 && s["more"]["index"] != s["more"]["minIndex"]; ++i)
            s = p.Key("Q", 40);
        EXPECT_EQ(s["more"]["index"], s["more"]["minIndex"]);
        return s;
    };
    // Clear, then "Delete" on the question; back on the clearing page.
    auto clear = [](Player& p, json s) {
        s = p.Tap(s, "Clear", 40);
        EXPECT_EQ(s["menu"], "ConfirmDeleteMenu");
        s = p.Tap(s, "Delete", 60);
        EXPECT_EQ(s["menu"], "MoreMasterMenu");
        return s;
    };
    std::vector<std::pair<int, std::string>> kept;
    {
        auto game = StartGame(dir, "3");
        ASSERT_TRUE(game->started());
        Player p(*game);
        json s = p.Tap(p.Send("@110 state\n"), "Play", 40);
        int score = 0;
        s = PlayAndSign(p, s, "Ann", score);
        s = p.Tap(s, "Retry", 60);
        s = PlayAndSign(p, s, "Bo", score);
        ASSERT_EQ(s["more"]["numPlaques"], 2);
        ASSERT_EQ(s["more"]["minIndex"], -3) << "the clearing page beyond the two plaques";
        ASSERT_EQ(s["records"]["games"], 2);
        kept = Plaques(s["more"]);
        s = toClearing(p, s);
        s = clear(p, s);
        EXPECT_EQ(s["records"]["highScore"], 0) << s["records"];
        EXPECT_EQ(s["records"]["games"], 0) << "the statistics go with them";
        const int left = s["more"]["numPlaques"];
        EXPECT_LE(left, 1) << "at most the game just played, as its recap";
        for (const json& q : s["more"]["plaques"]) EXPECT_TRUE(q["recap"].get<bool>());
        EXPECT_EQ(s["more"]["index"], s["more"]["minIndex"]) << "still on the clearing page";
        // The same button now undoes: both plaques and the record come back.
        s = p.Tap(s, "Clear", 60);
        EXPECT_EQ(s["more"]["numPlaques"], 2);
        EXPECT_EQ(Plaques(s["more"]), kept);
        EXPECT_EQ(s["records"]["highScore"], std::max(kept[0].first, kept[1].first));
        EXPECT_EQ(s["records"]["games"], 2);
        EXPECT_EQ(p.Quit(), 0);
    }
    {
        auto game = StartGame(dir, "3");
        ASSERT_TRUE(game->started());
        Player p(*game);
        json s = OpenPage(p, 0);
        ASSERT_EQ(s["more"]["numPlaques"], 2) << "the undo is kept";
        EXPECT_EQ(s["records"]["games"], 2);
        auto shown = Plaques(s["more"]), want = kept;
        std::sort(shown.begin(), shown.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown, want);
        s = clear(p, toClearing(p, s));
        EXPECT_EQ(s["more"]["numPlaques"], 0);
        EXPECT_EQ(s["records"]["highScore"], 0);
        EXPECT_EQ(p.Quit(), 0);
    }
    auto game = StartGame(dir, "3");
    ASSERT_TRUE(game->started());
    Player p(*game);
    json s = OpenPage(p, 0);
    EXPECT_EQ(s["more"]["numPlaques"], 0) << "the clearing is kept";
    EXPECT_EQ(s["records"]["games"], 0);
    EXPECT_EQ(s["more"]["minIndex"], 0) << "no plaques, no clearing page";
    EXPECT_EQ(s["records"]["highScore"], 0);
    EXPECT_EQ(p.Quit(), 0);
}

TEST(MoreEndToEnd, TheOptionSwitchesWorkAndSurviveARestart) {
    TempDir dir;
    bool signedAtFirst = false;
    {
        auto game = StartGame(dir, "");
        ASSERT_TRUE(game->started());
        Player p(*game);
        json s = OpenPage(p, 0);
        ASSERT_TRUE(s["more"]["options"]["SfxButton"].get<bool>());
        // Sound off is silent; back on, one click says so.
        s = p.Tap(s, "SfxButton", 1);
        EXPECT_FALSE(s["more"]["options"]["SfxButton"].get<bool>());
        EXPECT_EQ(ClicksHeard(s), 0) << s["audio"].dump();
        s = p.Send("@+60 state\n");
        s = p.Tap(s, "SfxButton", 1);
        EXPECT_TRUE(s["more"]["options"]["SfxButton"].get<bool>());
        EXPECT_EQ(ClicksHeard(s), 1) << s["audio"].dump();
        // Night on and off twice: the day look and the day music again.
        for (int i = 0; i < 4; ++i) {
            s = p.Tap(s, "NightButton", 10);
            EXPECT_EQ(s["more"]["options"]["NightButton"].get<bool>(), i % 2 == 0);
            EXPECT_EQ(s["audio"]["music"]["clip"], i % 2 == 0 ? "Music/night" : "Music/day");
        }
        s = p.Tap(s, "NightButton", 10);  // and night once more, to be kept
        s = p.Key("E", 40);
        ASSERT_EQ(s["more"]["index"], 1);
        const json& o = s["more"]["options"];
        signedAtFirst = o["SignButton"].get<bool>();  // a first run may set it
        EXPECT_FALSE(o["BoostButton"].get<bool>());
        EXPECT_EQ(o["frameRate"], 60);
        EXPECT_TRUE(o.contains("FullscreenButton")) << "the desktop shows the full-screen switch";
        s = p.Tap(s, "SignButton", 5);
        EXPECT_NE(s["more"]["options"]["SignButton"].get<bool>(), signedAtFirst);
        s = p.Tap(s, "BatteryButton", 5);
        EXPECT_EQ(s["more"]["options"]["frameRate"], 30) << "the saver halves the rate at once";
        // Head start on at corner 0, off (corner 1), on again at corner 1.
        struct Step {
            bool on;
            float arrow;
        };
        for (const Step& step : {Step{true, 45}, Step{false, -45}, Step{true, -45}}) {
            s = p.Tap(s, "BoostButton", 5);
            EXPECT_EQ(s["more"]["options"]["BoostButton"].get<bool>(), step.on);
            EXPECT_FLOAT_EQ(s["more"]["options"]["boostArrow"].get<float>(), step.arrow);
        }
        s = p.Tap(s, "FullscreenButton", 5);
        EXPECT_TRUE(s["more"]["options"]["FullscreenButton"].get<bool>());
        EXPECT_EQ(p.Quit(), 0);
    }
    auto game = StartGame(dir, "");
    ASSERT_TRUE(game->started());
    Player p(*game);
    json s = OpenPage(p, 0);
    EXPECT_TRUE(s["more"]["options"]["SfxButton"].get<bool>());
    EXPECT_TRUE(s["more"]["options"]["NightButton"].get<bool>());
    EXPECT_EQ(s["audio"]["music"]["clip"], "Music/night");
    EXPECT_EQ(s["more"]["options"]["frameRate"], 30) << "the saver is on from the start";
    s = p.Key("E", 40);
    EXPECT_NE(s["more"]["options"]["SignButton"].get<bool>(), signedAtFirst);
    EXPECT_TRUE(s["more"]["options"]["BoostButton"].get<bool>());
    EXPECT_FLOAT_EQ(s["more"]["options"]["boostArrow"].get<float>(), -45);
    EXPECT_TRUE(s["more"]["options"]["BatteryButton"].get<bool>());
    EXPECT_EQ(p.Quit(), 0);
}

TEST(MoreEndToEnd, TweetSavesThePlaquesPictureAndCopiesTheMessage) {
    TempDir dir;
    auto game = StartGame(dir, "3");
    ASSERT_TRUE(game->started());
    Player p(*game);
    json s = p.Tap(p.Send("@110 state\n"), "Play", 40);
    int score = 0;
    s = PlayAndSign(p, s, "Ann", score);
    ASSERT_EQ(s["more"]["index"], -1);
    s = p.Tap(s, "Tweet", 3);
    ASSERT_TRUE(s["more"].contains("share")) << s["more"].dump();
    const json& share = s["more"]["share"];
    EXPECT_NE(share["message"].get<std::string>().find(std::to_string(score % 1000)),
              std::string::npos)
        << share;
    EXPECT_FALSE(share["note"].get<std::string>().empty());
    // The picture lies under the data folder given, and is a PNG of the plaque's shape.
    const std::string picture = share["picture"];
    EXPECT_EQ(picture.rfind(dir.File("data") + "/Pictures/pellix-", 0), 0u) << picture;
    std::ifstream in(picture, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), rgba, w, h));
    EXPECT_GT(w, 300);
    EXPECT_NEAR(double(w) / h, 280.0 / 360, 0.05) << w << "x" << h;
    // A second share the same second is a second file, not the first one overwritten.
    s = p.Tap(s, "Tweet", 3);
    EXPECT_NE(s["more"]["share"]["picture"], picture);
    // On the pages there is no plaque to share.
    s = p.Key("E", 40);
    ASSERT_EQ(s["more"]["index"], 0);
    for (const json& b : s["buttons"]) EXPECT_NE(b["name"], "Tweet");
    EXPECT_EQ(p.Quit(), 0);
}

// WCAG contrast of two sRGB colours (0..255 channels).
double Contrast(const uint8_t* a, const uint8_t* b) {
    auto lum = [](const uint8_t* c) {
        double l[3];
        for (int i = 0; i < 3; ++i) {
            const double v = c[i] / 255.0;
            l[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Around a text's centre in a screenshot: the commonest colour is the ground it sits on, and the
// pixel that differs most from it is the core of a letter. Returns their contrast.
double WritingContrast(const std::string& png, const json& at) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!DecodeImage(bytes.data(), bytes.size(), rgba, w, h)) return 0;
    const int cx = int(at[0].get<float>()), cy = int(at[1].get<float>());
    std::map<uint32_t, int> counts;
    auto px = [&](int x, int y) { return &rgba[(size_t(y) * w + x) * 4]; };
    for (int y = std::max(0, cy - 8); y < std::min(h, cy + 8); ++y)
        for (int x = std::max(0, cx - 40); x < std::min(w, cx + 40); ++x) {
            const uint8_t* c = px(x, y);
            ++counts[uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]];
        }
    if (counts.empty()) return 0;
    const uint32_t g = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                           return a.second < b.second;
                       })->first;
    const uint8_t ground[3] = {uint8_t(g >> 16), uint8_t(g >> 8), uint8_t(g)};
    double best = 1;
    for (const auto& [c, n] : counts) {
        const uint8_t ink[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        best = std::max(best, Contrast(ground, ink));
    }
    return best;
}

TEST(MoreEndToEnd, PlaqueWritingStandsOutFromThePlaqueByDayAndByNight) {
    TempDir dir;
    auto game = StartGame(dir, "3");
    ASSERT_TRUE(game->started());
    Player p(*game);
    json s = p.Tap(p.Send("@110 state\n"), "Play", 40);
    int score = 0;
    s = PlayAndSign(p, s, "Ann", score);
    s = p.Tap(s, "Retry", 60);
    s = PlayAndSign(p, s, "Bo", score);
    ASSERT_EQ(s["more"]["index"], -1);
    // The recap plaque and a gray one, in the day look, then both again by night.
    for (const char* look : {"day", "night"}) {
        for (int index : {-1, -2}) {
            while (s["more"]["index"].get<int>() > index) s = p.Key("Q", 40);
            while (s["more"]["index"].get<int>() < index) s = p.Key("E", 40);
            ASSERT_EQ(s["more"]["index"], index);
            const std::string shot = dir.File(std::string(look) + std::to_string(-index) + ".png");
            s = p.Send("@+1 screenshot " + shot + "\n@+1 state\n");
            ASSERT_TRUE(s["more"].contains("plaqueText")) << s["more"].dump();
            // The time is small writing; the name and the score are large.
            for (const char* text : {"name", "time", "score"}) {
                const double c = WritingContrast(shot, s["more"]["plaqueText"][text]);
                EXPECT_GE(c, std::string(text) == "time" ? 4.5 : 3.0)
                    << look << " plaque " << index << " " << text << " measures " << c << ":1";
            }
        }
        if (std::string(look) == "night") break;
        while (s["more"]["index"].get<int>() < 0) s = p.Key("E", 40);
        s = p.Tap(s, "NightButton", 60);
    }
    EXPECT_EQ(p.Quit(), 0);
}

}  // namespace
}  // namespace pellix
