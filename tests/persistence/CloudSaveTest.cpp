// The merge rule, the cloud save's exchange with the online service, two devices sharing one
// service, and the local blob surviving process death.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "persistence/NrbfDictionary.h"
#include "persistence/PersistenceFixture.h"
#include "persistence/SaveMerge.h"
#include "persistence/Scoreboard.h"

namespace pellix {
namespace {

using test::PersistenceTest;
using test::RunFrames;

// Builds a dictionary from literal pairs, adding them one at a time in the order written. The
// tests use it for both sides of a merge and for the result they expect.
CloudDictionary Dict(std::initializer_list<std::pair<const char*, CloudValue>> entries) {
    CloudDictionary d;
    for (const auto& [k, v] : entries) d.Add(k, v);
    return d;
}

// GCC 12 with the sanitizers takes the empty CloudValue{} moved into the table below for one
// whose int "may be used uninitialized" (a false positive in std::variant's move).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The first argument of MergeDictionaries is the local copy and the second the server's, and the
// order matters: where the two kinds differ, as with 5 against "5", the second one's value stays.
TEST(SaveMergeTest, KeysMergeByKind) {
    // Keys that carry this id count as this device's own. "NamedevX" ends in it, so the local
    // "mine" is kept over the server's "theirs", while the plain key "S" follows the server.
    KaDevices::localId = "devX";
    // In the last two rows DeviceChangesdevY decides who holds the fresher copy of devY's strings.
    // With 3 locally against 2 on the server, the local score0devY "new" wins; with 1 against 2,
    // the server's does. The counter itself merges as any int does, to the larger value.
    struct Case {
        const char* what;
        CloudDictionary local, server, want;
    } cases[] = {
        {"counters grow, shared strings and flags follow the cloud unless it has none",
         Dict({{"A", 5}, {"B", std::string("x")}, {"C", true}}),
         Dict({{"A", 7}, {"B", std::string()}, {"C", false}, {"D", 1}}),
         Dict({{"A", 7}, {"B", std::string("x")}, {"C", false}, {"D", 1}})},
        {"local int larger", Dict({{"A", 9}}), Dict({{"A", 7}}), Dict({{"A", 9}})},
        {"64-bit ints", Dict({{"L", int64_t{1} << 40}}), Dict({{"L", int64_t{3}}}),
         Dict({{"L", int64_t{1} << 40}})},
        {"shared string follows the cloud", Dict({{"S", std::string("mine")}}),
         Dict({{"S", std::string("theirs")}}), Dict({{"S", std::string("theirs")}})},
        {"this device's string stays", Dict({{"NamedevX", std::string("mine")}}),
         Dict({{"NamedevX", std::string("theirs")}}), Dict({{"NamedevX", std::string("mine")}})},
        {"only local and only server keys survive", Dict({{"L", 1}}), Dict({{"S", 2}}),
         Dict({{"S", 2}, {"L", 1}})},
        {"kinds differ: the server's stays", Dict({{"K", 5}}), Dict({{"K", std::string("5")}}),
         Dict({{"K", std::string("5")}})},
        {"server holds none: the local value", Dict({{"K", 5}}), Dict({{"K", CloudValue{}}}),
         Dict({{"K", 5}})},
        {"local holds none: the server's", Dict({{"K", CloudValue{}}}), Dict({{"K", 3}}),
         Dict({{"K", 3}})},
        {"another device's string from the copy it changed last",
         Dict({{"Device0", std::string("devY")}, {"DeviceChangesdevY", 3},
               {"score0devY", std::string("new")}}),
         Dict({{"Device0", std::string("devY")}, {"DeviceChangesdevY", 2},
               {"score0devY", std::string("old")}}),
         Dict({{"Device0", std::string("devY")}, {"DeviceChangesdevY", 3},
               {"score0devY", std::string("new")}})},
        {"an older copy of another device's string does not win",
         Dict({{"Device0", std::string("devY")}, {"DeviceChangesdevY", 1},
               {"score0devY", std::string("old")}}),
         Dict({{"Device0", std::string("devY")}, {"DeviceChangesdevY", 2},
               {"score0devY", std::string("new")}}),
         Dict({{"Device0", std::string("devY")}, {"DeviceChangesdevY", 2},
               {"score0devY", std::string("new")}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveMerge::MergeDictionaries(c.local, c.server), c.want) << c.what;
    // The id is static, so it is cleared here to keep tests that run later in this process from
    // starting out as devX.
    KaDevices::localId.clear();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(PersistenceTest, ASaveBeforeTheFirstLoadWaitsForIt) {
    KaRemember::Int("RecordRank", 4);
    // No load has finished yet, so committing now could put a state on the service that was never
    // merged with what it holds. The request is only remembered, in doCloudSaveAfterLoad.
    cloud().SaveState(true);
    EXPECT_TRUE(cloud().doCloudSaveAfterLoad);
    // The local copy is kept current all the same: the next start merges from it.
    EXPECT_TRUE(AtomicFile::Exists(cloud().LocalSavePath()));
    // No further SaveState call follows: the finished load has to carry out the remembered save by
    // itself, which the log line and the cleared flags below confirm.
    SignInAndLoad();
    EXPECT_TRUE(cloud().initialLoadDone);
    EXPECT_FALSE(cloud().doCloudSaveAfterLoad);
    EXPECT_FALSE(cloud().needToSave);
    EXPECT_TRUE(Log::Contains("Saved Game data is saved!"));
    EXPECT_TRUE(AtomicFile::Exists(cloud().LocalSavePath()));
}

TEST_F(PersistenceTest, AFailedCommitKeepsTheSaveForTheNextForcedOne) {
    // The first load must be over before the fault is set. Otherwise SaveState would merely be put
    // off and the commit would never get as far as failing.
    SignInAndLoad();
    KaRemember::Int("RecordRank", 5);
    service->SetFaults({.failCommit = true});
    cloud().SaveState(false);
    // Commits finish asynchronously. The frames give the service time to deliver the failure
    // before the flags are looked at.
    RunFrames(3);
    EXPECT_TRUE(Log::Contains("Saving Saved Game failed: NetworkError"));
    // The failed commit leaves needToSave set, so the record of 5 is not forgotten.
    EXPECT_TRUE(cloud().needToSave);
    service->SetFaults({});
    // Nothing has changed since the failure, so this save goes out only because needToSave is
    // still set.
    cloud().SaveState(true);
    RunFrames(3);
    EXPECT_FALSE(cloud().needToSave);

    // A change made while a commit is on its way still needs saving afterwards.
    KaRemember::Int("RecordRank", 6);
    cloud().SaveState(false);
    // The commit already under way carries 6. When its success arrives it must not clear
    // needToSave, or the 7 would stay unsaved until some later change.
    KaRemember::Int("RecordRank", 7);
    RunFrames(3);
    EXPECT_TRUE(cloud().needToSave);
}

TEST_F(PersistenceTest, ServiceFailuresLeaveTheMirrorAsItWas) {
    struct Case {
        LocalOnlineService::Faults faults;
        const char* log;
    } cases[] = {{{.failOpen = true}, "Loading Saved Game failed: NetworkError"},
                 {{.failRead = true}, "Loading Saved Game binary data failed!"}};
    for (const auto& c : cases) {
        // Each case is a fresh start of the same device. The faults are set after it and before
        // signing in, so they are in place when the load begins.
        StartDevice("deviceA", dataA.path());
        KaRemember::Int("x", 3);
        service->SetFaults(c.faults);
        SignInAndLoad();
        EXPECT_TRUE(Log::Contains(c.log)) << c.log;
        // A failed open or read does not count as a load. As the first fixture test shows, saves
        // keep waiting while this is false.
        EXPECT_FALSE(cloud().initialLoadDone);
        // The mirror still holds the 3 written before the failure; a load that emptied it first
        // would leave Find without a value here.
        EXPECT_EQ(*cloud().localData.Find("x"), CloudValue(3));
    }
    StartDevice("deviceA", dataA.path());
    // Here sign-in itself fails, so no saved game is opened at all and the message is a different
    // one.
    service->SetFaults({.signedOut = true});
    SignInAndLoad();
    EXPECT_TRUE(Log::Contains("Couldn't log in to Google Play!"));
    EXPECT_FALSE(GooglePlayData::IsLoggedIn());
}

TEST_F(PersistenceTest, SilentSignInFailuresStartAtMostTwoInteractiveOnes) {
    service->SetFaults({.signedOut = true});
    // Runs 0 and 1 each report one failed sign-in and run 2 reports none, because the count kept
    // in Preferences has reached 2. It outlives the restarts since each StartDevice uses the same
    // directory.
    for (int run = 0; run < 3; ++run) {
        StartDevice("deviceA", dataA.path());
        service->SetFaults({.signedOut = true});
        // The record is emptied for each run, so the count below covers this run alone.
        Log::ClearRecord();
        SignInAndLoad();
        EXPECT_EQ(Log::Count("Couldn't log in to Google Play!"), run < 2 ? 1 : 0) << run;
    }
    EXPECT_EQ(Preferences::GetInt(GooglePlayData::AUTOLOGIN_KEY), 2);
}

// Plays a finished game's record into the scoreboard as the end of a game does.
void AddGame(Scoreboard& board, int score, int rank) {
    Score s;
    s.name = "P";
    s.score = score;
    s.rank = rank;
    // The individual values do not matter to these tests; the same filler goes into each of them.
    s.values.fill(3);
    board.AddScore(s, DateTime::Now());
}

// Device A saves two scores, B loads them and adds a third, then A starts again and must see all
// three. Each device has its own data directory, and only the service is shared.
TEST_F(PersistenceTest, TwoDevicesShareScoresAndTheirRegistry) {
    SignInAndLoad();
    std::string idA = KaDevices::localId;
    {
        Scoreboard board("");
        // The load finished before this board existed, so the update is handed to it directly. The
        // boards further down are built before signing in and need no such call.
        board.CloudUpdatedEvent({});
        AddGame(board, 900, 5);
        AddGame(board, 300, 3);
        KaRemember::String("Name" + idA, "Ann");
        cloud().SaveState(true);
        RunFrames(3);
        // An assertion, not an expectation: if A's commit had not gone through, B would have
        // nothing to load and the checks below would mislead.
        ASSERT_FALSE(cloud().needToSave);
    }

    StartDevice("deviceB", dataB.path());
    std::string idB = KaDevices::localId;
    Scoreboard boardB("");
    KaRemember::String("Name" + idA, "stale copy");  // B's view of A's key must not win
    SignInAndLoad();
    // The boards list the highest score first: 900, then 300. B sees both as not local because
    // they were earned on A.
    ASSERT_EQ(boardB.allScores.size(), 2u);
    EXPECT_EQ(boardB.allScores[0].score, 900);
    EXPECT_FALSE(boardB.allScores[0].local);
    EXPECT_EQ(KaDevices::Count(), 2);
    // A registered first and holds index 0, so B is appended at 1.
    EXPECT_EQ(KaDevices::localIndex, 1);
    EXPECT_EQ(KaDevices::GetDeviceId(0), idA);
    EXPECT_EQ(KaDevices::GetDeviceId(1), idB);
    AddGame(boardB, 600, 4);
    // 600 falls between 900 and 300 and so lands at index 1.
    EXPECT_EQ(boardB.allScores[1].score, 600);
    cloud().SaveState(true);
    RunFrames(3);

    StartDevice("deviceA", dataA.path());
    Scoreboard boardA("");
    SignInAndLoad();
    EXPECT_EQ(KaDevices::Count(), 2);
    // A finds its own id in the shared registry and keeps its index instead of being entered a
    // second time, so the count stays at 2.
    EXPECT_EQ(KaDevices::localIndex, 0);
    ASSERT_EQ(boardA.allScores.size(), 3u);
    EXPECT_EQ(boardA.allScores[1].score, 600);
    // The key ends in A's id, so only A's copy counts. B's "stale copy" must have changed it
    // neither on the service nor here.
    EXPECT_EQ(KaRemember::String("Name" + idA), "Ann");
}

TEST_F(PersistenceTest, ConflictingCommitsAreMergedBeforeTheLoserGoes) {
    SignInAndLoad();
    KaRemember::Int("fromA", 1);
    // Device B opens the same saved game before A commits: both build on one version.
    LocalOnlineService other(serviceDir.path());
    // A second service object on the same directory plays device B. It is not driven by the
    // frames, so its callbacks arrive only when Pump is called.
    other.Authenticate(true, nullptr);
    other.Pump();
    SavedGameMetadata opened;
    other.OpenSavedGame(GooglePlayCloudSave::savedGamesFilename, DataSource::ReadNetworkOnly,
                        ConflictResolution::UseMostRecentlySaved,
                        [&](OnlineStatus, SavedGameMetadata g) { opened = g; });
    other.Pump();
    ASSERT_TRUE(opened.IsOpen());
    // A commits first. B then commits from metadata opened before that, so its version does not
    // build on A's and the two end up competing.
    cloud().SaveState(true);
    RunFrames(3);
    CloudDictionary fromB = Dict({{"fromB", 2}});
    other.CommitSavedGame(opened, "B", NrbfDictionary::Write(fromB), nullptr);
    other.Pump();

    std::vector<uint8_t> data;
    other.OpenSavedGame(
        GooglePlayCloudSave::savedGamesFilename, DataSource::ReadNetworkOnly,
        ConflictResolution::UseMostRecentlySaved, [&](OnlineStatus, SavedGameMetadata g) {
            // The read starts inside the open's callback, so its own result can need a further
            // Pump after the one that delivered the open.
            other.ReadSavedGame(g, [&](OnlineStatus, std::vector<uint8_t> d) { data = d; });
        });
    for (int i = 0; i < 3; ++i) other.Pump();
    CloudDictionary now;
    ASSERT_TRUE(NrbfDictionary::Read(data.data(), data.size(), now));
    EXPECT_EQ(now, fromB) << "the newest version opens";

    // A's next load reads both versions, merges them and commits the merge; only then is the
    // competing one dropped.
    cloud().LoadState();
    // More frames than for a plain save, as the load has to open, read both versions, merge and
    // commit before it is finished.
    RunFrames(12);
    EXPECT_TRUE(Log::Contains("Merged 1 competing saved versions"));
    // Both keys must be there: fromA from one version and fromB from the other. Taking just the
    // newest version would have lost fromA.
    EXPECT_EQ(KaRemember::Int("fromA"), 1);
    EXPECT_EQ(std::get<int32_t>(cloud().GetValue("fromB", 0)), 2);
    SavedGameMetadata after;
    other.OpenSavedGame(GooglePlayCloudSave::savedGamesFilename, DataSource::ReadNetworkOnly,
                        ConflictResolution::UseMostRecentlySaved,
                        [&](OnlineStatus, SavedGameMetadata g) { after = g; });
    other.Pump();
    // Checked through the other service object, so it shows what is stored and not merely what A
    // remembers.
    EXPECT_TRUE(after.competing.empty());
}

TEST_F(PersistenceTest, DamagedServiceFilesAreRefusedNotTrusted) {
    SignInAndLoad();
    KaRemember::Int("keep", 4);
    cloud().SaveState(true);
    RunFrames(3);
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(serviceDir.path() + "/saves/" +
                                                service->Player().id + "/pellixSave")) {
        std::ofstream f(e.path(), std::ios::binary | std::ios::trunc);
        // The .json files get text that stops before its closing brace and has a string for seq;
        // the other files get bytes that are no saved dictionary.
        f << (e.path().extension() == ".json" ? "{\"seq\": \"many\"" : "garbage");
    }
    StartDevice("deviceA", dataA.path());
    SignInAndLoad();
    // Unlike a failed open or read, damaged content still ends in a finished load, so saving can
    // go on from the local copy.
    EXPECT_TRUE(cloud().initialLoadDone);
    EXPECT_EQ(KaRemember::Int("keep"), 4);  // the local copy stands
    EXPECT_FALSE(LocalOnlineService::IsValidName("../escape"));
    EXPECT_FALSE(LocalOnlineService::IsValidName(".."));
}

// A child keeps rewriting the store and the blob with one generation number in every key and
// reports each finished pair; killed at random moments, both must load whole afterwards.
TEST_F(PersistenceTest, KillDuringSavesLeavesWholeStoreAndBlob) {
    // Ends the fixture's own run first, because the child, and later this process, open the same
    // store by its path.
    EndRun();
    const std::string prefs = dataA.File(Preferences::kFileName);
    const std::string blob = dataA.File(GooglePlayCloudSave::localSaveFilename);
    // A fixed seed repeats the same delays on each run, although where exactly the kill lands
    // still varies.
    std::mt19937 rng(3);
    int reported = 0;
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child never returns into the test framework: its loop has no end, and it leaves by
        // SIGKILL or by _exit, which skips the exit handlers inherited from the parent.
        if (pid == 0) {
            close(fds[0]);
            if (!Preferences::Open(prefs)) _exit(2);
            // Goes on from the stored generation, so the numbers keep climbing over the rounds and
            // an old file cannot pass for a new one.
            for (int gen = Preferences::GetInt("gen") + 1;; ++gen) {
                CloudDictionary d;
                for (int k = 0; k < 50; ++k)
                    d.Set("k" + std::to_string(k), std::string(k + 1, 'a') + std::to_string(gen));
                d.Set("gen", gen);
                // The blob is written before the store, so it can be at most one generation ahead
                // and never behind. The checks below depend on this order.
                if (!AtomicFile::Replace(blob, NrbfDictionary::Write(d))) _exit(3);
                Preferences::SetInt("gen", gen);
                if (!Preferences::Save()) _exit(4);
                // Reported only when both files are finished. A write this small to a pipe is not
                // split, so the parent never reads half a number.
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(5);
            }
        }
        // The parent has to close its own write end, or the read loop below would never see the
        // end of the pipe and would hang.
        close(fds[1]);
        usleep(std::uniform_int_distribution<int>(1000, 30000)(rng));
        kill(pid, SIGKILL);
        // Waits until the child is really gone, so nothing writes to the files while they are
        // checked.
        waitpid(pid, nullptr, 0);
        int gen = 0;
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) reported = gen;
        close(fds[0]);

        ASSERT_TRUE(Preferences::Open(prefs));
        const int stored = Preferences::GetInt("gen");
        Preferences::Close();
        // A reported generation was saved before it was reported. A kill between the save and the
        // report leaves the store one ahead, hence not an equality.
        EXPECT_GE(stored, reported);
        if (!AtomicFile::Exists(blob)) {
            // Without a blob the child died before its first Replace finished, and so before any
            // generation could reach the store.
            EXPECT_EQ(stored, 0);
            continue;
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(AtomicFile::Read(blob, bytes, NrbfDictionary::kMaxBlobBytes));
        CloudDictionary d;
        ASSERT_TRUE(NrbfDictionary::Read(bytes.data(), bytes.size(), d)) << "round " << round;
        ASSERT_TRUE(d.Find("gen") && d.Find("k49")) << "round " << round << ": a torn blob";
        const int blobGen = std::get<int32_t>(*d.Find("gen"));
        // If the child dies after writing blob 8 but before saving the store, stored is 7 and
        // blobGen 8. Any other gap means that a write was lost or reordered.
        EXPECT_TRUE(blobGen == stored || blobGen == stored + 1) << blobGen << " vs " << stored;
        // k49 has the longest value, 50 letters and then the generation. If it matches the blob's
        // own "gen", the blob was not mixed from two generations.
        EXPECT_EQ(std::get<std::string>(*d.Find("k49")),
                  std::string(50, 'a') + std::to_string(blobGen));
    }
    // A killed write leaves at most its one temporary file behind.
    namespace fs = std::filesystem;
    int temps = 0;
    for (const auto& e : fs::directory_iterator(dataA.path()))
        temps += e.path().string().find(".tmp") != std::string::npos;
    // Counted after all 20 rounds, so leftovers of earlier kills must not pile up.
    EXPECT_LE(temps, 1);
}

}  // namespace
}  // namespace pellix
