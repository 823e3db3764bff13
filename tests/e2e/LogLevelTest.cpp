// The binary's log on the terminal and in the data folder: warnings and errors by default,
// --log-level for more or less, every level in the file, one line for a missing sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestSupport.h"

namespace pellix {
namespace {
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct LevelCase {
    const char* level;  // nullptr: the default
    bool infoShown, warningShown;
};

class LogLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevels, TheTerminalShowsFromTheLevelUpAndTheFileKeepsEverything) {
    TempDir dir;
    // A folder where the device identifier's file should be: the game warns and makes a new one.
    std::filesystem::create_directories(dir.File("data/device-id"));
    std::vector<std::string> argv = {
        GameBinary(), "--headless", "--tutorial-done",     "--frames",      "3",
        "--data-dir", dir.File("data"), "--service-dir", dir.File("service")};
    if (GetParam().level) argv.insert(argv.end(), {"--log-level", GetParam().level});
    const auto r = RunProcess(argv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Has(r.err, "[info] Local ID: "), GetParam().infoShown) << r.err;
    EXPECT_EQ(Has(r.err, "[warning] Device identifier: "), GetParam().warningShown) << r.err;
    const std::string file = Read(dir.File("data/pellix.log"));
    EXPECT_TRUE(Has(file, "[info] Local ID: ")) << file;
    EXPECT_TRUE(Has(file, "[warning] Device identifier: ")) << file;
}

INSTANTIATE_TEST_SUITE_P(All, LogLevels,
                         ::testing::Values(LevelCase{nullptr, false, true},
                                           LevelCase{"debug", true, true},
                                           LevelCase{"info", true, true},
                                           LevelCase{"warn", false, true},
                                           LevelCase{"error", false, false}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return std::string(info.param.level ? info.param.level : "default");
                         });

TEST(BinaryLog, AnUnknownLevelIsRefused) {
    const auto r = RunProcess({GameBinary(), "--headless", "--tutorial-done", "--log-level", "loud"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Has(r.err, "--log-level wants debug, info, warn or error")) << r.err;
}

TEST(BinaryLog, EachRunStartsAFileAndThePreviousOneIsKept) {
    TempDir dir;
    for (int run = 0; run < 2; ++run) {
        const auto r = RunProcess({GameBinary(), "--headless", "--tutorial-done", "--frames", "2", "--data-dir",
                                   dir.File("data"), "--service-dir", dir.File("service")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_TRUE(Has(Read(dir.File("data/pellix.log")), "[info] Local ID: "));
    EXPECT_TRUE(Has(Read(dir.File("data/pellix.log.1")), "[info] Local ID: "));
}

// A window with no sound device behind it: the game says so in one line, and whatever the sound
// library has to add goes to the file only. ALSA never frees its parsed configuration, so leak
// checking (in the sanitizer build) is off for this one run: it could only report ALSA.
TEST(BinaryLog, AMissingSoundDeviceIsOneLine) {
    TempDir dir;
    const auto r =
        RunProcess({"/usr/bin/env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa",
                    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                    "AUDIODEV=pellix-no-such-device", GameBinary(), "--tutorial-done", "--frames", "3", "--data-dir",
                    dir.File("data"), "--service-dir", dir.File("service")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.rfind("[warning] No audio", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace pellix
