// The game killed at a flush of its files (every fsync/fdatasync of the store, the local cloud
// copy and the service folder) or at a write of them (every write and rename in the data and
// service folders: the store commits without flushing, so only these stop the game between its
// writes and its commit), through a preloaded library, during a scripted run with two
// game-overs, then started again: the store opens, no game is lost or counted twice, and the
// statistics and high scores never shrink as the kill comes later. What is promised is stated,
// not how the store commits. The test command tries every flush and every data-folder write of
// the two score savings and a spread of the others; PELLIX_KILL_POINTS=all (scripts/kill-sweep)
// tries every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "e2e/TwoGames.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

constexpr int kSpreadPoints = 5;

// After a restart: whatever game comes back is counted and left, and its name entry signed
// (which records it), then the state is read.
const char* kRestartScript =
    "@130 mouse down 360 700\n@131 mouse up 360 700\n"
    "@170 mouse down 360 700\n@171 mouse up 360 700\n"
    "@300 mouse down 360 700\n@301 mouse up 360 700\n"
    "@330 key down Return\n@331 key up Return\n"
    "@420 state\n@421 quit\n";

std::vector<std::string> Entries(const std::string& master) {
    std::vector<std::string> out;
    std::istringstream in(master);
    for (std::string e; std::getline(in, e, '|');)
        if (!e.empty()) out.push_back(e);
    return out;
}

json LastState(const std::string& out) {
    json last;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (json j = json::parse(line, nullptr, false); j.is_object()) last = j;
    return last;
}

// How the kills are counted: by flush or by write.
struct KillMode {
    const char* tag;      // the library's log lines begin "[tag] N path"
    const char* logEnv;   // where the library logs what it counts
    const char* killEnv;  // the count to kill at
    bool watchesFolder;   // writes are counted in one folder (the run's own)
};
constexpr KillMode kFlushes{"sync", "PELLIX_SYNC_LOG", "PELLIX_KILL_AT_SYNC", false};
constexpr KillMode kWrites{"write", "PELLIX_WRITE_LOG", "PELLIX_KILL_AT_WRITE", true};

class KillPointTest : public ::testing::Test {
protected:
    void Sweep(const KillMode& mode);

    std::vector<std::string> Args(const TempDir& dir, const std::string& script,
                                  const std::vector<std::string>& env) {
        std::vector<std::string> args = {"/usr/bin/env",
                                         std::string("LD_PRELOAD=") + PELLIX_KILL_AT_SYNC_LIB,
                                         // Sanitizer builds: their runtime need not come first.
                                         "ASAN_OPTIONS=verify_asan_link_order=0"};
        args.insert(args.end(), env.begin(), env.end());
        args.insert(args.end(),
                    {GameBinary(), "--headless", "--tutorial-done", "--size", "720x1280",
                     "--seed", "21", "--lang", "en", "--log-level", "info", "--data-dir",
                     dir.File("data"), "--service-dir", dir.File("service"), "--script", script});
        return args;
    }
};

TEST_F(KillPointTest, AKillAtAnyFlushLosesAndDoublesNoGame) { Sweep(kFlushes); }
TEST_F(KillPointTest, AKillAtAnyWriteLosesAndDoublesNoGame) { Sweep(kWrites); }

void KillPointTest::Sweep(const KillMode& mode) {
    const std::string tag = std::string("[") + mode.tag + "] ";
    auto counted = [&](const TempDir& dir) {
        std::vector<std::string> env;
        if (mode.watchesFolder) env.push_back("PELLIX_WRITE_DIR=" + dir.File(""));
        return env;
    };
    TempDir scripts;
    const std::string play = scripts.File("play.txt"), restart = scripts.File("restart.txt");
    std::ofstream(play) << test::TwoGamesScript();
    std::ofstream(restart) << kRestartScript;

    // The run without a kill: its games and the flushes it makes.
    TempDir reference;
    std::vector<std::string> logged = counted(reference);
    logged.push_back(std::string(mode.logEnv) + "=stderr");
    const auto full = RunProcess(Args(reference, play, logged));
    ASSERT_EQ(full.exitCode, 0) << full.err;
    const json done = LastState(full.out);
    const auto games = Entries(done["records"]["master"].get<std::string>());
    ASSERT_EQ(games.size(), 2u) << "the script plays two games to their end";

    // Flushes, and those of the two score savings: from the record's "Done" to the service's
    // answer to the save that follows.
    // In the test command: every flush of the data folder while a score is saved (and the few
    // before its log line), the first of the service commit that follows, and a spread of the
    // others.
    const char* all = std::getenv("PELLIX_KILL_POINTS");
    const bool every = all && std::string(all) == "all";
    int flushes = 0, scoreFlushes = 0;
    std::set<int> points;
    {
        std::istringstream lines(full.err);
        bool saving = false, serviceTried = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(tag, 0) == 0) {
                const size_t space = line.find(' ', tag.size());
                flushes = std::stoi(line.substr(tag.size(), space - tag.size()));
                const bool service = line.find("/service", space) != std::string::npos;
                if (!saving) continue;
                ++scoreFlushes;
                if (every || !service || !serviceTried) points.insert(flushes);
                serviceTried = serviceTried || service;
            } else if (line.find("] Done") != std::string::npos) {
                // The record's own writes may come before its "Done": the few just before too.
                for (int k = std::max(1, flushes - 4); k <= flushes; ++k) points.insert(k);
                saving = true;
                serviceTried = false;
            } else if (line.find("Saved Game data is saved!") != std::string::npos) {
                saving = false;
            }
        }
    }
    ASSERT_GE(points.size(), 4u) << "each score saving flushes the store and the cloud copy";
    if (every) {
        for (int k = 1; k <= flushes; ++k) points.insert(k);
    } else {
        for (int i = 1; i <= kSpreadPoints; ++i) points.insert(i * flushes / (kSpreadPoints + 1));
    }

    struct Outcome {
        int point;
        std::vector<std::string> games;
        int highScore = -1, localScores = -1;
        std::string problem;
    };
    std::vector<Outcome> outcomes;
    for (int k : points) outcomes.push_back({k, {}});
    std::mutex mutex;
    size_t next = 0;
    auto worker = [&] {
        for (;;) {
            Outcome* o;
            {
                std::lock_guard lock(mutex);
                if (next == outcomes.size()) return;
                o = &outcomes[next++];
            }
            TempDir dir;
            std::vector<std::string> env = counted(dir);
            env.push_back(std::string(mode.killEnv) + "=" + std::to_string(o->point));
            const auto killed = RunProcess(Args(dir, play, env));
            if (killed.exitCode == 0) o->problem = "the run was not killed";
            const auto again = RunProcess(Args(dir, restart, {}));
            const json state = LastState(again.out);
            if (again.exitCode != 0 || !state.is_object()) {
                o->problem = "the restart failed: " + again.err;
                continue;
            }
            // A store killed while it was first made holds nothing yet and says so; any other
            // word from the store is damage.
            std::istringstream log(again.err);
            for (std::string line; std::getline(log, line);)
                if (line.find("Preferences:") != std::string::npos &&
                    line.find("is empty (0 bytes)") == std::string::npos)
                    o->problem = "the store did not open cleanly: " + line;
            o->games = Entries(state["records"]["master"].get<std::string>());
            o->highScore = state["records"]["highScore"].get<int>();
            o->localScores = state["records"]["localScores"].get<int>();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();

    size_t before = 0;
    int bestBefore = 0;
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(std::string("killed at ") + mode.tag + " " + std::to_string(o.point) +
                     " of " + std::to_string(flushes));
        EXPECT_EQ(o.problem, "");
        // The games kept are the run's first ones, each once, in order.
        ASSERT_LE(o.games.size(), games.size());
        EXPECT_TRUE(std::equal(o.games.begin(), o.games.end(), games.begin()));
        EXPECT_EQ(o.localScores, int(o.games.size())) << "one record per game";
        int best = 0;
        for (const auto& e : o.games) best = std::max(best, std::stoi(e.substr(2)));
        EXPECT_EQ(o.highScore, best);
        // A later kill never keeps less.
        EXPECT_GE(o.games.size(), before);
        EXPECT_GE(o.highScore, bestBefore);
        before = std::max(before, o.games.size());
        bestBefore = std::max(bestBefore, o.highScore);
    }
    std::printf("kill points: %zu of %d %ss (%d while saving a score), games kept after the "
                "last: %zu\n",
                outcomes.size(), flushes, mode.tag, scoreFlushes, before);
}

}  // namespace
}  // namespace pellix
