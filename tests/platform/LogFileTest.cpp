// The run's log file: every level goes in, and the last three runs are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/LogFile.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// Checks the run's log through the global Log: a LogFile opened on a temporary folder receives
// what Log is given until its scope ends, and the text is then read back and compared whole. The
// fixture resets the engine before each test and sets the echo level back to Warning afterwards,
// since one test changes that global setting. A run is modelled as one LogFile lifetime, so
// several runs in one folder show how older files move to higher numbers.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetEngine(); }
    void TearDown() override { Log::SetEchoLevel(LogLevel::Warning); }
    // One run of the game as far as its log is concerned.
    void Run(const std::string& line) {
        LogFile file;
        // A failed ASSERT leaves only Run, not the test that called it.
        ASSERT_TRUE(file.Open(dir.path()));
        Log::Info(line);
    }
    test::TempDir dir;
};

TEST_F(LogFileTest, KeepsEveryLevelWhateverTheTerminalShows) {
    Log::SetEchoLevel(LogLevel::Error);
    {
        LogFile file;
        ASSERT_TRUE(file.Open(dir.path()));
        Log::Debug("a debug line");
        Log::Info("an info line");
        Log::Warning("a warning line");
        Log::Error("an error line");
    }
    Log::Info("after the run");  // the file is closed and detached: nothing more reaches it
    EXPECT_EQ(Read(LogFile::PathOf(dir.path(), 0)),
              "[debug] a debug line\n[info] an info line\n[warning] a warning line\n"
              "[error] an error line\n");
}

TEST_F(LogFileTest, TheLastThreeRunsAreKeptNewestFirst) {
    // Four runs are one more than is kept: index 0 ends as run four, 1 as run three, 2 as run two,
    // and run one is dropped instead of becoming pellix.log.3.
    for (const char* run : {"run one", "run two", "run three", "run four"}) Run(run);
    EXPECT_EQ(Read(LogFile::PathOf(dir.path(), 0)), "[info] run four\n");
    EXPECT_EQ(Read(LogFile::PathOf(dir.path(), 1)), "[info] run three\n");
    EXPECT_EQ(Read(LogFile::PathOf(dir.path(), 2)), "[info] run two\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("pellix.log.3")));
    EXPECT_EQ(LogFile::PathOf(dir.path(), 0), dir.File("pellix.log"));
}

TEST_F(LogFileTest, AFolderThatTakesNoFileWarnsAndTheRunGoesOn) {
    LogFile file;
    EXPECT_FALSE(file.Open(dir.File("no/such/folder")));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Cannot write the log file"), 1);
    Log::Info("still logging");
    EXPECT_TRUE(Log::Contains("still logging"));
}

}  // namespace
}  // namespace pellix
