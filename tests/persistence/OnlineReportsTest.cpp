// Sign-in to the local online service (remembered players, the sign-in question, several
// devices and players on one folder), the report bookkeeping and id tables, leaderboards and
// achievements as the service keeps them, damaged files and processes posting at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "persistence/AchievementHelper.h"
#include "persistence/LocalSave.h"
#include "persistence/PersistenceFixture.h"
#include "persistence/Scoreboard.h"

namespace pellix {
namespace {
using test::PersistenceTest;
using test::RunFrames;

// Answers the sign-in question as the test says, and remembers what it was shown.
struct Prompt : SignInPrompt {
    std::vector<std::vector<OnlinePlayer>> asked;
    std::function<SignInChoice(const std::vector<OnlinePlayer>&)> reply =
        [](const std::vector<OnlinePlayer>&) { return SignInChoice{}; };
    void Ask(std::vector<OnlinePlayer> players, std::function<void(SignInChoice)> answer) override {
        asked.push_back(players);
        answer(reply(players));
    }
};

SignInChoice Create(const std::string& name) {
    return {SignInChoice::Kind::Create, "", name};
}

class OnlineTest : public PersistenceTest {
protected:
    // A run of device `id` on data folder `folder`, the sign-in question going to `prompt`.
    void Start(const std::string& id, const std::string& folder) {
        StartDevice(id, folder);
        service->SetSignInPrompt(&prompt);
    }
    LeaderboardPage Scores(const std::string& board, bool lowerIsBetter = false) {
        LeaderboardPage page;
        OnlineStatus status = OnlineStatus::InternalError;
        service->LoadScores(board, LeaderboardSpan::AllTime, lowerIsBetter, 50,
                            [&](OnlineStatus s, LeaderboardPage p) {
                                status = s;
                                page = std::move(p);
                            });
        RunFrames(2);
        EXPECT_EQ(status, OnlineStatus::Success);
        return page;
    }
    std::vector<std::string> Unlocked() {
        std::vector<std::string> ids;
        service->LoadAchievements([&](OnlineStatus, std::vector<AchievementRecord> r) {
            for (const auto& a : r) ids.push_back(a.id);
        });
        RunFrames(2);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    Prompt prompt;
};

TEST_F(OnlineTest, NameTablesIgnoreCase) {
    const GooglePlayData& g = *GooglePlayData::I();
    const std::pair<const char*, const char*> boards[] = {
        {"score", "board.score"},        {"SCORE", "board.score"},
        {"speedRun", "board.speedrun"},  {"mostrank12", "board.mostrank12"},
        {"MostRank13", ""},              {"BaseModeScore", ""},
    };
    for (const auto& [name, id] : boards) EXPECT_EQ(g.GetLeaderboardId(name), id) << name;
    const std::pair<const char*, const char*> achievements[] = {
        {"make48", "ach.make48"}, {"MAKE6144", "ach.make6144"}, {"lock96", "ach.lock96"},
        {"Lock192", ""},          {"beyond", "ach.beyond"},     {"Make12288", ""},
    };
    for (const auto& [name, id] : achievements) EXPECT_EQ(g.GetAchievementId(name), id) << name;
}

TEST_F(OnlineTest, EarnScoreKeepsOnlyABetterValue) {
    EXPECT_TRUE(GooglePlayData::EarnScore(800, "Score", true));
    KaRemember::Flush();
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(GooglePlayData::EarnScore(500, "Score", true));
    EXPECT_FALSE(Preferences::HasUnsavedChanges()) << "a worse score writes nothing";
    EXPECT_TRUE(GooglePlayData::EarnScore(900, "Score", true));
    LocalSave local;
    EXPECT_EQ(KaRemember::CryptoInt("EarnedScoreValueScore"), 900);
    EXPECT_TRUE(KaRemember::Bool("EarnedScoreScore"));
    EXPECT_FALSE(KaRemember::Bool("ReportedScoreScore"));
    // A value marked reported (by an older version) is earned again whatever it is.
    KaRemember::Bool("ReportedScoreScore", true);
    EXPECT_TRUE(GooglePlayData::EarnScore(5, "Score", true));
    EXPECT_EQ(KaRemember::CryptoInt("EarnedScoreValueScore"), 5);
}

TEST_F(OnlineTest, SilentSignInFailuresAskThePlayerTwiceInAllAndCancelSignsNobodyIn) {
    for (int run = 0; run < 3; ++run) {
        Start("deviceA", dataA.path());
        Log::ClearRecord();
        SignInAndLoad();
        EXPECT_EQ(prompt.asked.size(), size_t(std::min(run + 1, 2))) << run;
        EXPECT_EQ(Log::Count("Couldn't log in to Google Play!"), run < 2 ? 1 : 0) << run;
        EXPECT_FALSE(GooglePlayData::IsLoggedIn());
    }
    EXPECT_EQ(Preferences::GetInt(GooglePlayData::AUTOLOGIN_KEY), 2);

    // After a declined sign-in the player signs in by other means: the next frame notices, once.
    GooglePlayData::I()->Login();
    RunFrames(3);
    EXPECT_EQ(prompt.asked.size(), 3u);
    int raised = 0;
    GooglePlayData::LoginSucceeded.Add([&] { ++raised; });
    service->SetAutomaticPlayer("Ann");
    service->Authenticate(true, nullptr);
    RunFrames(3);
    EXPECT_TRUE(GooglePlayData::IsLoggedIn());
    EXPECT_EQ(Log::Count("Caught a missed login signal! Whew!"), 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(OnlineTest, DevicesSignInAsTheSameOrDifferentPlayersAndRankTogether) {
    prompt.reply = [](const std::vector<OnlinePlayer>&) { return Create("Ann"); };
    Start("deviceA", dataA.path());
    SignInAndLoad();
    ASSERT_TRUE(GooglePlayData::IsLoggedIn());
    EXPECT_TRUE(prompt.asked.at(0).empty());
    GooglePlayData::ReportScore(900, "Score");
    RunFrames(2);

    prompt.reply = [](const std::vector<OnlinePlayer>&) { return Create("Bob"); };
    Start("deviceB", dataB.path());
    SignInAndLoad();
    ASSERT_EQ(prompt.asked.size(), 2u);
    ASSERT_EQ(prompt.asked[1].size(), 1u);
    EXPECT_EQ(prompt.asked[1][0].displayName, "Ann");
    EXPECT_EQ(service->Player().displayName, "Bob");
    GooglePlayData::ReportScore(700, "Score");
    GooglePlayData::ReportScore(950, "score");  // ids are found whatever the case
    RunFrames(2);
    LeaderboardPage page = Scores("board.score");
    ASSERT_EQ(page.top.size(), 2u);
    EXPECT_EQ(page.top[0].displayName, "Bob");
    EXPECT_EQ(page.top[0].value, 950);
    EXPECT_EQ(page.top[1].displayName, "Ann");
    EXPECT_TRUE(page.hasOwn);
    EXPECT_EQ(page.own.rank, 1);

    // Device A comes back as Ann without being asked; a third device picks Ann from the list.
    Start("deviceA", dataA.path());
    SignInAndLoad();
    EXPECT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(service->Player().displayName, "Ann");
    EXPECT_EQ(Scores("board.score").own.rank, 2);
    test::TempDir dataC;
    prompt.reply = [](const std::vector<OnlinePlayer>& players) {
        return SignInChoice{SignInChoice::Kind::Existing, players.at(0).id, ""};
    };
    Start("deviceC", dataC.path());
    SignInAndLoad();
    EXPECT_EQ(prompt.asked.back().size(), 2u);
    EXPECT_EQ(service->Player().displayName, "Ann");
}

TEST_F(OnlineTest, SpeedRunIsPostedOnlyFromThe12288) {
    service->SetAutomaticPlayer("Ann");
    SignInAndLoad();
    ASSERT_TRUE(GooglePlayData::IsLoggedIn());
    Scoreboard board("");
    for (int rank : {12, 13}) {
        Score s;
        s.name = "Ann";
        s.rank = rank;
        s.score = 1000 * rank;
        s.startTimestamp = DateTime::Now();
        s.endTimestamp = s.startTimestamp + TimeSpan(61 * TimeSpan::kTicksPerMillisecond * 1000);
        board.ReportScore(&s);
        RunFrames(2);
        const LeaderboardPage speed = Scores("board.speedrun", true);
        ASSERT_EQ(speed.top.size(), rank == 13 ? 1u : 0u) << rank;
        if (rank == 13) {
            EXPECT_EQ(speed.top[0].value, 61000);
        }
    }
    EXPECT_EQ(Scores("board.score").top.at(0).value, 13000);
    EXPECT_EQ(Scores("board.rank").top.at(0).value, 3 << 12);
}

TEST_F(OnlineTest, AchievementsAreKeptPerPlayerWithTheirTimeAndWaitForSignIn) {
    AchievementHelper::Reset();
    // Start-up earns the record rank's before sign-in has answered: they wait for it, once.
    for (const char* name : {"Make3", "Make6", "Make12", "Make6"}) AchievementHelper::Earn(name);
    EXPECT_EQ(AchievementHelper::Waiting().size(), 3u);
    EXPECT_FALSE(Log::Contains("Reporting achievement"));
    service->SetAutomaticPlayer("Ann");
    SignInAndLoad();
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"ach.make12", "ach.make3", "ach.make6"}));
    EXPECT_EQ(Log::Count("Reporting achievement 'Make6'"), 1);
    EXPECT_TRUE(AchievementHelper::Waiting().empty());
    AchievementHelper::Earn("Beyond");
    AchievementHelper::Earn("NoSuchThing");  // no id: nothing is reported
    RunFrames(2);
    EXPECT_EQ(Unlocked().size(), 4u);
    AchievementHelper::ResetAll();
    EXPECT_EQ(Log::Count(LogLevel::Warning,
                         "Achievements NOT reset. Not implemented for this platform."),
              1);
    EXPECT_EQ(Unlocked().size(), 4u);

    // Another player on the same folder starts with none.
    service->SetAutomaticPlayer("Bob");
    service->Authenticate(false, nullptr);
    RunFrames(2);
    EXPECT_TRUE(Unlocked().empty());
    // A report the service cannot keep (its folder lock is a directory) is logged.
    std::filesystem::remove(serviceDir.File("lock"));
    std::filesystem::create_directory(serviceDir.File("lock"));
    GooglePlayData::ReportAchievement("Make24", 100);
    RunFrames(2);
    EXPECT_EQ(Log::Count("Failed to report achievement Make24"), 1);
    std::filesystem::remove(serviceDir.File("lock"));
    AchievementHelper::Reset();
}

TEST_F(OnlineTest, ADamagedLeaderboardReadsAsEmptyOnceSaidAndIsKeptAside) {
    service->SetAutomaticPlayer("Ann");
    SignInAndLoad();
    const std::string path = serviceDir.File("leaderboards/board.score.json");
    std::filesystem::create_directories(serviceDir.File("leaderboards"));
    // Cut short, of another shape, too big: each is said once, however often it is read.
    for (const char* content : {"{\"posts\": [", "{\"posts\": {\"a\": 1}}", "huge"}) {
        std::ofstream(path, std::ios::trunc) << content;
        if (std::string(content) == "huge") std::filesystem::resize_file(path, 3u << 20);
        Log::ClearRecord();
        EXPECT_TRUE(Scores("board.score").top.empty()) << content;
        EXPECT_TRUE(Scores("board.score").top.empty()) << content;
        EXPECT_EQ(Log::Count(LogLevel::Warning, "board.score.json"), 1) << content;
    }
    GooglePlayData::ReportScore(400, "Score");
    RunFrames(2);
    EXPECT_TRUE(AtomicFile::Exists(path + ".corrupt"));
    ASSERT_EQ(Scores("board.score").top.size(), 1u);
}

TEST_F(OnlineTest, ProcessesPostingAtOnceLoseNothing) {
    constexpr int kPosts = 20;
    const char* players[] = {"P1", "P2", "P1"};
    // The store's journal copier is a thread; a child forked while it holds a lock (the
    // allocator's, under the sanitizers) would wait for it forever. Children start from a
    // process with one thread.
    EndRun();
    std::vector<pid_t> children;
    for (const char* name : players) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            LocalOnlineService mine(serviceDir.path());
            mine.SetAutomaticPlayer(name);
            mine.Authenticate(false, nullptr);
            mine.Pump();
            int failed = !mine.IsAuthenticated();
            for (int i = 0; i < kPosts; ++i) {
                mine.ReportScore("board.score", 100 + i, [&](OnlineStatus s) {
                    failed += s != OnlineStatus::Success;
                });
                mine.ReportProgress("ach.make" + std::to_string(3 << (i % 12)), 100,
                                    [&](OnlineStatus s) { failed += s != OnlineStatus::Success; });
                mine.Pump();
            }
            _exit(failed == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    // A child that hangs fails the test here, named, rather than running into the test timeout.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(int(60 * test::SlowBuildFactor()));
    for (pid_t pid : children) {
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            usleep(10000);
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "a posting process did not finish within a minute";
            continue;
        }
        ASSERT_EQ(done, pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::ifstream in(serviceDir.File("leaderboards/board.score.json"));
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.contains("posts"));
    std::map<std::string, int> perName;
    for (const auto& p : j["posts"]) ++perName[p["name"].get<std::string>()];
    EXPECT_EQ(perName["P1"], 2 * kPosts);
    EXPECT_EQ(perName["P2"], kPosts);
    EXPECT_EQ(service->Players().size(), 2u) << "the same name made one profile";
}

}  // namespace
}  // namespace pellix
