// The SQLite preferences: restarts, damaged files, outside keys, and process death mid-save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        path = dir.File("prefs.db");
    }
    void TearDown() override { Preferences::Close(); }
    void Restart() {
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(path));
    }
    test::TempDir dir;
    std::string path;
};

TEST_F(PreferencesTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    ASSERT_TRUE(Preferences::Open(path));
    Preferences::SetString("name", "Ann");
    Preferences::SetInt("best", -2147483647 - 1);
    Preferences::SetInt("gone", 3);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::HasUnsavedChanges());
    Preferences::DeleteKey("gone");
    Preferences::SetInt("later", 9);
    Restart();
    EXPECT_EQ(Preferences::GetString("name"), "Ann");
    EXPECT_EQ(Preferences::GetInt("best"), -2147483647 - 1);
    // Close() saves, so the delete and the later write reached the file too.
    EXPECT_FALSE(Preferences::HasKey("gone"));
    EXPECT_EQ(Preferences::GetInt("later"), 9);

    Preferences::DeleteAll();
    Preferences::SetInt("after", 1);
    Restart();
    EXPECT_FALSE(Preferences::HasKey("name"));
    EXPECT_EQ(Preferences::GetInt("after"), 1);
}

// Sets, deletes and saves of one key in any order: the file ends with the last of them.
TEST_F(PreferencesTest, TheLastChangeOfAKeyIsTheOneTheFileKeeps) {
    struct Case {
        const char* steps;  // digit: set to it, 'd': delete, 's': save
        int32_t kept;       // -1: the key is absent
    };
    const Case cases[] = {
        {"1d", -1},   {"1sd2", 2}, {"1s2d", -1},  {"1sd2d", -1},
        {"1s2s3", 3}, {"d1", 1},   {"1sdsd", -1}, {"12d3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        std::filesystem::remove(path);
        ASSERT_TRUE(Preferences::Open(path));
        Preferences::SetInt("other", 7);  // an entry changed beside it keeps its own value
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'd')
                Preferences::DeleteKey("k");
            else if (*step == 's')
                ASSERT_TRUE(Preferences::Save());
            else
                Preferences::SetInt("k", *step - '0');
        }
        Restart();
        EXPECT_EQ(Preferences::HasKey("k") ? Preferences::GetInt("k") : -1, c.kept);
        EXPECT_EQ(Preferences::GetInt("other"), 7);
        EXPECT_FALSE(Preferences::HasUnsavedChanges());
        Preferences::Close();
    }
}

TEST_F(PreferencesTest, KeysAndValuesAreDataNotSql) {
    ASSERT_TRUE(Preferences::Open(path));
    const std::string key = "x'); DROP TABLE prefs; --";
    const std::string value("a\0b'\"\xff\xed\xa0\x80", 9);  // NUL, quotes, non-UTF-8 bytes
    Preferences::SetString(key, value);
    Preferences::SetString("", "empty key");
    Restart();
    EXPECT_EQ(Preferences::GetString(key), value);
    EXPECT_EQ(Preferences::GetString(""), "empty key");
}

TEST_F(PreferencesTest, AKeyReadAsTheOtherKindGivesTheDefault) {
    Preferences::SetString("s", "12");
    Preferences::SetInt("i", 12);
    EXPECT_EQ(Preferences::GetInt("s", -1), -1);
    EXPECT_EQ(Preferences::GetString("i", "none"), "none");
    EXPECT_TRUE(Preferences::HasKey("s"));
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    {
        std::ofstream junk(path, std::ios::binary);
        junk << std::string(4096, 'Z');
    }
    ASSERT_TRUE(Preferences::Open(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_GE(Log::Count(LogLevel::Error, "damaged"), 1);
    EXPECT_FALSE(Preferences::HasKey("anything"));
    Preferences::SetInt("fresh", 1);
    Restart();
    EXPECT_EQ(Preferences::GetInt("fresh"), 1);
}

TEST_F(PreferencesTest, ADamagedPageIsFoundAtOpen) {
    ASSERT_TRUE(Preferences::Open(path));
    for (int i = 0; i < 400; ++i)
        Preferences::SetString("k" + std::to_string(i), std::string(200, 'v'));
    Preferences::Close();
    {
        // Leave the header readable but scribble over the table's pages.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        const std::string noise(8192, '\x5a');
        f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    ASSERT_TRUE(Preferences::Open(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_FALSE(Preferences::HasKey("k1"));
}

TEST_F(PreferencesTest, AnUnopenableFolderKeepsValuesInMemory) {
    EXPECT_FALSE(Preferences::Open(dir.File("missing/folder/prefs.db")));
    EXPECT_FALSE(Preferences::IsOpen());
    Preferences::SetInt("x", 5);
    EXPECT_EQ(Preferences::GetInt("x"), 5);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(Preferences::HasUnsavedChanges());
}

// The cause of a failed save is read before the rollback, which would replace it with "not an
// error". Another connection dropping the table makes every later write fail.
TEST_F(PreferencesTest, AFailedSaveLogsItsRealCause) {
    ASSERT_TRUE(Preferences::Open(path));
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    Preferences::SetInt("b", 2);
    Log::ClearRecord();
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Log::Count(LogLevel::Error, "failed: no such table: prefs"), 1);
    EXPECT_EQ(Log::Count("not an error"), 0);
    EXPECT_TRUE(Preferences::HasUnsavedChanges());
    // The change stays pending and reaches the file with the next save that can write.
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetInt("b"), 2);
}

TEST_F(PreferencesTest, AnEmptyStoreFileIsReportedAndStartsWithDefaults) {
    std::ofstream{path};
    ASSERT_TRUE(Preferences::Open(path));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "is empty (0 bytes)"), 1);
    EXPECT_FALSE(Preferences::HasKey("anything"));
}

// Commits only append to the journal; a thread of the store copies a long journal into the
// store file. Without it the journal would grow for as long as the game runs.
TEST_F(PreferencesTest, ALongJournalIsCopiedIntoTheStoreWhileTheGameRuns) {
    ASSERT_TRUE(Preferences::Open(path));
    Preferences::SetInt("first", 1);
    ASSERT_TRUE(Preferences::Save());
    const auto storeSize = std::filesystem::file_size(path);
    for (int i = 0; i < 1500; ++i) {
        Preferences::SetString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(Preferences::Save());
    }
    // The copy runs beside this thread; give a loaded machine time.
    for (int wait = 0; wait < 200 && std::filesystem::file_size(path) <= storeSize; ++wait)
        usleep(50000);
    EXPECT_GT(std::filesystem::file_size(path), storeSize) << "the journal was never copied";
    Preferences::Close();
    // All of it is in the store now; the journal stays, emptied, for the next start to reuse.
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(path + "-wal", ec), 0u) << ec.message();
    ASSERT_TRUE(Preferences::Open(path));
    EXPECT_EQ(Preferences::GetString("key1499"), std::string(200, 'v'));
    EXPECT_EQ(Preferences::GetInt("first"), 1);
}

// A child saves generation after generation (every key of one save carries the generation, and
// every other save starts with a delete-all) and reports each finished save through a pipe. It
// is killed at a random moment; the store must then open and hold one whole generation, no
// older than the last one reported as saved.
TEST_F(PreferencesTest, KillDuringSavesLeavesTheLastOrNextWholeSave) {
    constexpr int kKeys = 40;
    std::mt19937 rng(7);
    int lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            if (!Preferences::Open(path)) _exit(2);
            for (int gen = Preferences::GetInt("gen") + 1;; ++gen) {
                if (gen % 2 == 0) Preferences::DeleteAll();
                for (int k = 0; k < kKeys; ++k)
                    Preferences::SetString("k" + std::to_string(k),
                                           std::to_string(gen) + ":" + std::string(k * 8, 'x'));
                Preferences::SetInt("gen", gen);
                if (!Preferences::Save()) _exit(3);
                if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
            }
        }
        close(fds[1]);
        usleep(std::uniform_int_distribution<int>(2000, 40000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
        int reported = lastSeen, gen = 0;
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) reported = gen;
        close(fds[0]);

        ASSERT_TRUE(Preferences::Open(path));
        const int stored = Preferences::GetInt("gen");
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
        for (int k = 0; k < kKeys && stored > 0; ++k)
            ASSERT_EQ(Preferences::GetString("k" + std::to_string(k)),
                      std::to_string(stored) + ":" + std::string(k * 8, 'x'))
                << "round " << round << " key " << k;
        lastSeen = stored;
        Preferences::Close();
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_GT(lastSeen, 25);
}

}  // namespace
}  // namespace pellix
