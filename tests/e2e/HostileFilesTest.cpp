// The game binary against every file it reads replaced by something hostile (a directory, a
// FIFO, a link to /dev/zero, an empty file, a huge one): it starts at once, says what it found
// in a warning or error line, and keeps the game in progress and the other files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "support/TestSupport.h"

namespace pellix {
namespace {
namespace fs = std::filesystem;
using test::GameBinary;
using test::RunProcess;
using test::SlowBuildFactor;
using test::TempDir;

enum class Folder { Data, Service, Assets };

struct FileCase {
    Folder folder;
    std::string file;     // relative to its folder; "NEWEST" stands for the newest version
    std::string mention;  // what the log line names
    bool holdsTheGame;    // the saved game lives in it: a fresh start is the fallback
    bool serviceUnused;   // the service must not change while it is there
    // Kinds with nothing to say at start: a lock file's content is never read, SQLite ignores
    // a journal without a valid header, and an effect is read in the background (one that
    // cannot be decoded is reported when first played).
    std::set<std::string> quietAtStart = {};
    // Read only by the window (on SDL's dummy video driver here): controller mappings.
    bool window = false;
    // The run that reads it, when starting is not enough (empty: start and look).
    std::string look = {};
    // Read only by a window that would ask the renderer probe: one on a virtual X server, on a
    // machine with a GPU node (a stand-in under PELLIX_DEV_DIR).
    bool probed = false;
};

// Pauses the game in progress and opens the leaderboard and achievement screens, which read
// the service's leaderboard and the player's achievements.
const std::string kScreensLook =
    "@120 key down Escape\n@121 key up Escape\n@170 open leaderboards\n"
    "@240 open achievements\n@300 state\n@301 quit\n";

std::ostream& operator<<(std::ostream& os, const FileCase& c) {
    return os << c.file;
}

const FileCase kFiles[] = {
    {Folder::Data, "prefs.db", "prefs.db", true, false},
    {Folder::Data, "prefs.db-wal", "prefs.db-wal", false, false, {"zero length", "huge"}},
    {Folder::Data, "device-id", "device-id", false, false},
    {Folder::Data, "localCloud.bytes", "localCloud.bytes", false, false},
    {Folder::Data, "gamecontrollerdb.txt", "gamecontrollerdb.txt", false, false, {"zero length"}, true},
    {Folder::Data, "renderer-probe.txt", "renderer-probe.txt", false, false, {}, true, {}, true},
    {Folder::Service, "account.json", "account.json", false, false},
    {Folder::Service, "players/PLAYER.json", "players/PLAYER.json", false, false},
    {Folder::Service, "leaderboards/board.score.json", "board.score.json", false, false, {},
     false, kScreensLook},
    {Folder::Service, "achievements/PLAYER.json", "achievements/PLAYER.json", false, false, {},
     false, kScreensLook},
    {Folder::Service, "lock", "/lock", false, true, {"zero length", "huge"}},
    {Folder::Service, "saves/PLAYER/pellixSave/NEWEST.json", "NEWEST.json", false, false},
    {Folder::Service, "saves/PLAYER/pellixSave/NEWEST.bin", "NEWEST.bin", false, false},
    {Folder::Service, "saves/PLAYER/pellixSave/next.json", "next.json", false, false},
    {Folder::Assets, "Localization/English.json", "English.json", false, false},
    {Folder::Assets, "Atlases/PellixAtlas.json", "PellixAtlas.json", false, false},
    {Folder::Assets, "Atlases/PellixAtlas.png", "PellixAtlas.png", false, false},
    // A strip of an atlas kept in strips (the cards, even at normal density).
    {Folder::Assets, "Atlases/pellixAtlasCards.1.png", "pellixAtlasCards.1.png", false, false},
    {Folder::Assets, "Audio/click.ogg", "click.ogg", false, false, {"zero length", "huge"}},
    {Folder::Assets, "Music/day.ogg", "day.ogg", false, false},
};

struct Kind {
    const char* name;
    void (*make)(const std::string& path);
};
const Kind kKinds[] = {
    {"directory", [](const std::string& p) { fs::create_directory(p); }},
    {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
    {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    {"zero length", [](const std::string& p) { std::ofstream{p}; }},
    {"huge",
     [](const std::string& p) {
         std::ofstream{p};
         fs::resize_file(p, 3ull << 30);  // sparse: no disk, but 3 GiB for a reader without limit
     }},
};

constexpr double kStartSeconds = 3.0;  // measured: about 0.2 s per run in the plain build
// A window draws every frame: about 0.5 s per run alone, but up to 10 s while the whole suite
// runs on a loaded machine; a reader that waited on a FIFO would wait for ever.
constexpr double kWindowStartSeconds = 15.0;

class HostileFiles : public ::testing::TestWithParam<FileCase> {
protected:
    std::vector<std::string> Args(const std::string& dir, const std::string& script) const {
        return {GameBinary(),    "--headless", "--tutorial-done",    "--seed",   "7",      "--size", "720x1280",
                "--data-dir",    dir + "/data",   "--script", script,   "--lang", "en",
                "--service-dir", dir + "/service"};
    }
    // The last state line.
    static nlohmann::json LastState(const std::string& out) {
        std::istringstream lines(out);
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        return nlohmann::json::parse(last, nullptr, false);
    }
    static std::vector<int> Cells(const std::string& out) {
        const auto j = LastState(out);
        if (j.is_discarded() || !j.contains("game")) return {};
        return j["game"]["cells"].get<std::vector<int>>();
    }
    // A game with two moves in progress: "Play" on the title screen (its centre read from the
    // state), then left and up.
    std::string PlayScript(const TempDir& base) const {
        // Read once the start-up glide (1 s) has brought the title into place.
        std::ofstream(base.File("title.txt")) << "@70 state\n@71 quit\n";
        TempDir fresh;
        const auto title = LastState(RunProcess(Args(fresh.path(), base.File("title.txt"))).out);
        int x = -1, y = -1;
        for (const auto& b : title.value("buttons", nlohmann::json::array()))
            if (b["name"] == "Play") {
                x = int(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2);
                y = int(b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2);
            }
        EXPECT_GE(x, 0) << "the title screen lists its Play button";
        const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        // Taps count once the game is ready, 1.8 s after the start.
        return "@110 mouse down" + at + "@111 mouse up" + at +
               "@160 key down Left\n@161 key up Left\n@190 key down Up\n@191 key up Up\n"
               "@230 state\n@240 quit\n";
    }
    static std::set<std::string> Listing(const std::string& folder) {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            names.insert(e.path().lexically_relative(folder).string());
        return names;
    }
    // A copy of the asset folder made of links, so one file can be replaced cheaply.
    static void MirrorAssets(const std::string& to) {
        const fs::path from = test::AssetDir();
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            const fs::path target = fs::path(to) / e.path().lexically_relative(from);
            if (e.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(e.path(), target);
        }
    }
};

TEST_P(HostileFiles, TheGameStartsAtOnceSaysWhatItFoundAndKeepsTheRest) {
    const FileCase& c = GetParam();
    const std::string realAssets = test::AssetDir();
    TempDir base;
    std::ofstream(base.File("play.txt")) << PlayScript(base);
    std::ofstream(base.File("look.txt")) << (c.look.empty() ? "@150 state\n@151 quit\n" : c.look);
    const auto played = RunProcess(Args(base.path(), base.File("play.txt")));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::vector<int> board = Cells(played.out);
    ASSERT_EQ(board.size(), 16u);
    ASSERT_GE(LastState(played.out)["game"]["numMoves"].get<int>(), 1) << "a game is in progress";

    // The player the device signed in as, and the newest committed version of their cloud save.
    std::string file = c.file, mention = c.mention;
    if (file.find("PLAYER") != std::string::npos) {
        std::string player;
        for (const auto& e : fs::directory_iterator(base.File("service/players")))
            player = e.path().stem().string();
        ASSERT_EQ(player.size(), 16u);
        file.replace(file.find("PLAYER"), 6, player);
        if (mention.find("PLAYER") != std::string::npos)
            mention.replace(mention.find("PLAYER"), 6, player);
    }

    if (file.find("NEWEST") != std::string::npos) {
        int newest = 0;
        const fs::path game = fs::path(base.File("service")) / file;
        for (const auto& e : fs::directory_iterator(game.parent_path()))
            if (e.path().extension() == ".json" && e.path().stem() != "next")
                newest = std::max(newest, std::stoi(e.path().stem().string()));
        ASSERT_GT(newest, 0);
        file.replace(file.find("NEWEST"), 6, std::to_string(newest));
        mention.replace(mention.find("NEWEST"), 6, std::to_string(newest));
    }

    std::optional<test::VirtualDisplay> xvfb;
    if (c.probed) {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
        xvfb.emplace();
        ASSERT_FALSE(xvfb->display().empty()) << xvfb->log();
        fs::create_directories(base.File("dev/dri"));
        std::ofstream(base.File("dev/dri/card0")) << "";
    }

    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempDir run;
        fs::copy(base.File("data"), run.File("data"), fs::copy_options::recursive);
        fs::copy(base.File("service"), run.File("service"), fs::copy_options::recursive);
        std::string assets = realAssets;
        if (c.folder == Folder::Assets) {
            assets = run.File("assets");
            MirrorAssets(assets);
        }
        const std::string folder = c.folder == Folder::Data      ? run.File("data")
                                   : c.folder == Folder::Service ? run.File("service")
                                                                 : assets;
        const std::string path = folder + "/" + file;
        std::error_code ec;
        fs::remove(path, ec);
        fs::create_directories(fs::path(path).parent_path(), ec);  // a file the game may not have made yet
        kind.make(path);
        const auto serviceBefore = Listing(run.File("service/saves"));

        ::setenv("PELLIX_ASSET_DIR", assets.c_str(), 1);
        std::vector<std::string> args = Args(run.path(), base.File("look.txt"));
        const char* videoBefore = std::getenv("SDL_VIDEODRIVER");
        const std::string videoDriver = videoBefore ? videoBefore : "";
        if (c.window) {
            // A window draws every frame: a small one keeps the run as quick as a headless one.
            std::erase(args, std::string("--headless"));
            *std::find(args.begin(), args.end(), "720x1280") = "270x480";
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        }
        if (c.probed) {
            // Under the sanitizers the X libraries' leaks would fail the exit code.
            args.insert(args.begin(),
                        {"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "-u", "SDL_RENDER_DRIVER",
                         "DISPLAY=:" + xvfb->display(), "PELLIX_DEV_DIR=" + base.File("dev"),
                         "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
        }
        const auto start = std::chrono::steady_clock::now();
        const auto r = RunProcess(args, c.window ? 40 : 20);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::setenv("PELLIX_ASSET_DIR", realAssets.c_str(), 1);
        if (videoBefore)
            ::setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");

        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_LT(seconds, (c.window ? kWindowStartSeconds : kStartSeconds) * SlowBuildFactor());
        const bool harmless = c.quietAtStart.count(kind.name) > 0;
        bool said = false;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            said = said || ((line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) &&
                            line.find(mention) != std::string::npos);
        EXPECT_TRUE(said || harmless) << r.err;
        if (!c.holdsTheGame) {
            EXPECT_EQ(Cells(r.out), board) << "the game in progress is kept";
        }
        if (c.serviceUnused && !harmless) {
            EXPECT_EQ(Listing(run.File("service/saves")), serviceBefore)
                << "nothing is committed without the folder's lock";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFiles, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             return test::CaseName(info.param.file);
                         });

}  // namespace
}  // namespace pellix
