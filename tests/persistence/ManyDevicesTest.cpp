// Devices sharing one online service folder, in turn and in parallel, with the service signed
// out or failing its commits, and a run that cannot reach the service at all: at the end every
// game of every device is in every device's statistics and scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "persistence/PersistenceFixture.h"
#include "persistence/Scoreboard.h"
#include "util/DateTime.h"

namespace pellix {
namespace {

namespace fs = std::filesystem;
using test::PersistenceTest;
using test::RunFrames;
using test::TempDir;

class ManyDevicesTest : public PersistenceTest {
protected:
    struct Device {
        std::string id;
        TempDir data;
    };

    // Starts device `d`'s run; signed in unless the service is switched to fail.
    void Start(Device& d, const LocalOnlineService::Faults& faults = {},
               const std::string& serviceFolder = "") {
        StartDevice(d.id, d.data.path(), serviceFolder.empty() ? sharedService : serviceFolder);
        service->SetFaults(faults);
        board = std::make_unique<Scoreboard>("");  // before sign-in, as the game makes it
        GooglePlayData::I()->Initialize();
        RunFrames(10);
        if (!GooglePlayData::IsLoggedIn() && !faults.signedOut) {
            GooglePlayData::I()->Login();  // the automatic attempts may be used up
            RunFrames(10);
        }
        Stats::Load();
    }

    // A counted game as the game records it: statistics, record and the end of the saved game
    // in one transaction, then a forced cloud save.
    void Play(int score, int rank = 3) {
        Score s;
        s.name = "P";
        s.score = score;
        s.rank = rank;
        s.values.fill(3);
        {
            KaRemember::Batch once;
            Stats::RecordGame(s);
            board->AddScore(s, DateTime::Now());
            KaRemember::Flush();
        }
        GooglePlayData::SaveState(true);
        RunFrames(4);
        played.push_back(score);
    }

    static std::vector<int> Sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::vector<int> StatsScores() {
        std::vector<int> v;
        for (int i = 0; i < Stats::GetNumGames(); ++i) v.push_back(Stats::GetScore(i));
        return Sorted(v);
    }
    std::vector<int> BoardScores() const {
        std::vector<int> v;
        for (const Score& s : board->allScores) v.push_back(s.score);
        return Sorted(v);
    }

    // Every device comes online once more and must hold every game played.
    void ExpectEveryDeviceHoldsEveryGame(std::vector<Device*> devices, bool scores = true) {
        for (int pass = 0; pass < 2; ++pass)
            for (Device* d : devices) {
                Start(*d);
                GooglePlayData::SaveState(true);
                RunFrames(4);
            }
        for (Device* d : devices) {
            SCOPED_TRACE(d->id);
            Start(*d);
            EXPECT_EQ(StatsScores(), Sorted(played));
            if (scores && played.size() <= size_t(Scoreboard::kMaxDisplayScores)) {
                EXPECT_EQ(BoardScores(), Sorted(played));
            }
        }
    }

    std::unique_ptr<Scoreboard> board;
    std::vector<int> played;
    std::string sharedService;  // empty: the fixture's service folder
    Device a{"deviceA", {}}, b{"deviceB", {}}, c{"deviceC", {}};
};

TEST_F(ManyDevicesTest, DevicesInTurnAndInParallelKeepEveryGame) {
    struct Case {
        const char* what;
        int devices;
        LocalOnlineService::Faults faults;  // during the games
    } cases[] = {
        {"two in turn", 2, {}},
        {"three in turn", 3, {}},
        {"three in parallel, signed out", 3, {.signedOut = true}},
        {"two in parallel, every commit failing", 2, {.failCommit = true}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        Device d1{"deviceA", {}}, d2{"deviceB", {}}, d3{"deviceC", {}};
        TempDir folder;
        sharedService = folder.path();
        played.clear();
        std::vector<Device*> devices = {&d1, &d2, &d3};
        devices.resize(size_t(cs.devices));
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < devices.size(); ++i) {
                Start(*devices[i], cs.faults);
                Play(int(1000 * (i + 1) + 100 * round + 1));
                Play(int(1000 * (i + 1) + 100 * round + 2), 4);
            }
        ExpectEveryDeviceHoldsEveryGame(devices);
    }
}

TEST_F(ManyDevicesTest, AClearingAndItsUndoStickOnEveryDevice) {
    Start(a);
    Play(101);
    Play(102);
    Start(b);
    Play(201);
    Start(c, {.signedOut = true});
    Play(301);  // offline, not yet seen by the others

    // A clearing undone at once changes nothing anywhere.
    Start(b);
    Stats::ClearAll();
    Stats::UnclearAll();
    GooglePlayData::SaveState(true);
    RunFrames(4);
    ExpectEveryDeviceHoldsEveryGame({&a, &b, &c}, false);

    // A clearing reaches every device, games they played before it included.
    Start(b);
    Stats::ClearAll();
    GooglePlayData::SaveState(true);
    RunFrames(4);
    played.clear();
    ExpectEveryDeviceHoldsEveryGame({&a, &c, &b}, false);

    // Games after it count; a second clearing and its undo keep them.
    Start(a);
    Play(103);
    Start(c);
    Play(302);
    Start(b);
    Stats::ClearAll();
    EXPECT_EQ(Stats::GetNumGames(), 0);
    Stats::UnclearAll();
    GooglePlayData::SaveState(true);
    RunFrames(4);
    ExpectEveryDeviceHoldsEveryGame({&a, &b, &c}, false);
}

TEST_F(ManyDevicesTest, PlayWithoutTheServiceIsNeverErased) {
    Start(a);
    Play(500, 4);
    Play(600, 4);
    const std::string blob = a.data.File(GooglePlayCloudSave::localSaveFilename);
    std::vector<uint8_t> before;
    ASSERT_TRUE(AtomicFile::Read(blob, before, 1 << 20));

    // A run whose service folder cannot be made: games go to the store and the local copy.
    TempDir blocked;
    std::ofstream(blocked.File("service")) << "a file where the folder should be";
    Start(a, {}, blocked.File("service"));
    for (int s : {700, 800, 900, 1000, 5000}) Play(s, 5);
    Start(a);
    EXPECT_EQ(StatsScores(), Sorted(played));
    EXPECT_EQ(board->GetHighScore(), 5000);

    // The same with the local copy as an earlier version or a kill between the store's commit
    // and the copy's write left it: the store's games are merged, not taken back.
    Start(a, {}, blocked.File("service"));
    Play(6000, 6);
    EndRun();
    ASSERT_TRUE(AtomicFile::Replace(blob, before));
    Start(a);
    EXPECT_EQ(StatsScores(), Sorted(played));
    EXPECT_EQ(board->GetHighScore(), 6000);
    ExpectEveryDeviceHoldsEveryGame({&a, &b});
}

// What a file-synchronisation tool does between two computers' service folders: copies what the
// other side lacks, late (only the files `only` picks), and on a clash keeps its own file and
// the other's as a conflict copy beside it.
void SyncFolder(const std::string& from, const std::string& to,
                bool (*only)(const std::string&) = nullptr) {
    static int clash = 0;
    // The players' profiles, then each player's saved game.
    fs::create_directories(fs::path(to) / "players");
    for (const auto& e : fs::directory_iterator(fs::path(from) / "players"))
        if (!fs::exists(fs::path(to) / "players" / e.path().filename()))
            fs::copy_file(e.path(), fs::path(to) / "players" / e.path().filename());
    for (const auto& player : fs::directory_iterator(fs::path(from) / "saves")) {
        const fs::path src = player.path() / "pellixSave";
        const fs::path dst = fs::path(to) / "saves" / player.path().filename() / "pellixSave";
        if (!fs::exists(src)) continue;
        fs::create_directories(dst);
        for (const auto& e : fs::directory_iterator(src)) {
            const std::string name = e.path().filename().string();
            if (name.find(".tmp") != std::string::npos || name.find(".new") != std::string::npos ||
                LocalOnlineService::IsConflictCopy(name) || (only && !only(name)))
                continue;
            std::vector<uint8_t> mine, theirs;
            ASSERT_TRUE(AtomicFile::Read(e.path().string(), theirs, 1 << 22));
            const fs::path target = dst / name;
            if (!fs::exists(target)) {
                fs::copy_file(e.path(), target);
            } else if (AtomicFile::Read(target.string(), mine, 1 << 22) && mine != theirs &&
                       name != "next.json") {
                const std::string stem = e.path().stem().string(),
                                  ext = e.path().extension().string();
                fs::copy_file(e.path(), dst / (stem + ".sync-conflict-20261224-10101" +
                                               std::to_string(clash++ % 10) + "-ABCDEFG" + ext));
            }
        }
    }
}

int ConflictCopies(const std::string& folder) {
    int n = 0;
    for (const auto& player : fs::directory_iterator(fs::path(folder) / "saves"))
        if (fs::exists(player.path() / "pellixSave"))
            for (const auto& e : fs::directory_iterator(player.path() / "pellixSave"))
                n += LocalOnlineService::IsConflictCopy(e.path().filename().string());
    return n;
}

TEST_F(ManyDevicesTest, TwoComputersSyncedLateByAToolKeepEveryGame) {
    TempDir one, two;  // each computer's service folder, carried over by the tool
    Start(a, {}, one.path());
    Play(101);
    Play(102);
    SyncFolder(one.path(), two.path());
    Start(b, {}, two.path());
    EXPECT_EQ(StatsScores(), Sorted(played)) << "B sees A's games";

    // Both play before the tool carries anything: the same version number clashes.
    Start(a, {}, one.path());
    Play(103);
    Start(b, {}, two.path());
    Play(201);
    // Descriptions arrive before their data: a version without data is passed over.
    SyncFolder(one.path(), two.path(),
               [](const std::string& n) { return n.size() > 5 && n.ends_with(".json"); });
    Start(b, {}, two.path());
    SyncFolder(one.path(), two.path());
    SyncFolder(two.path(), one.path());
    EXPECT_GT(ConflictCopies(one.path()) + ConflictCopies(two.path()), 0);

    for (int round = 0; round < 3; ++round) {
        Start(a, {}, one.path());
        EXPECT_EQ(ConflictCopies(one.path()), 0) << "merged copies go once committed";
        Start(b, {}, two.path());
        EXPECT_EQ(ConflictCopies(two.path()), 0);
        SyncFolder(one.path(), two.path());
        SyncFolder(two.path(), one.path());
    }
    for (auto [d, folder] : {std::pair{&a, &one}, std::pair{&b, &two}}) {
        Start(*d, {}, folder->path());
        EXPECT_EQ(StatsScores(), Sorted(played)) << d->id;
        EXPECT_EQ(BoardScores(), Sorted(played)) << d->id;
    }
}

}  // namespace
}  // namespace pellix
