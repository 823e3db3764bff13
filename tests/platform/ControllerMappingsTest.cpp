// Controller mappings from the player's file and the environment: SDL knows a made-up pad after
// the load, a later source wins, other platforms' lines and broken lines are skipped, and a
// hostile file is a warning, never a wait.
#include "platform/ControllerMappings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// No pad has these ids; the test owns them.
constexpr const char* kGuid = "03000000ffee00000000feed00000000";
constexpr const char* kOtherGuid = "03000000ffee00000000beef00000000";

std::string Line(const char* guid, const char* name, const char* extra = "") {
    return std::string(guid) + "," + name + ",a:b0,b:b1,x:b2,y:b3,start:b7,dpup:h0.1," + extra;
}

// The mapping SDL holds for a GUID, empty when none.
std::string MappingFor(const char* guid) {
    char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    std::string out = m ? m : "";
    SDL_free(m);
    return out;
}

class ControllerMappingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        ::unsetenv("SDL_GAMECONTROLLERCONFIG");
        ::unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // drops every mapping added
        ::unsetenv("SDL_GAMECONTROLLERCONFIG");
        ::unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    }
    // Starts SDL's controllers as the window does and loads every source.
    void Start() {
        ControllerMappings::KeepSdlFromReadingFiles();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        ControllerMappings::LoadAll(dir.path());
    }
    void WritePlayerFile(const std::string& text) {
        std::ofstream(dir.File(ControllerMappings::kFileName)) << text;
    }
    test::TempDir dir;
};

TEST_F(ControllerMappingsTest, ThePlayersFileMapsAPadSdlDoesNotKnow) {
    ASSERT_EQ(MappingFor(kGuid), "") << "the made-up pad is unknown to SDL";
    WritePlayerFile("# my pads\r\n\r\n" + Line(kGuid, "Home Made Pad") + "\r\n" +
                    Line(kOtherGuid, "Console Pad", "platform:Windows,") + "\n" +
                    "not a mapping at all\n");
    Start();
    EXPECT_NE(MappingFor(kGuid).find("Home Made Pad"), std::string::npos);
    EXPECT_EQ(MappingFor(kOtherGuid), "") << "another platform's line is skipped";
    EXPECT_EQ(Log::Count(LogLevel::Info, "Loaded 1 controller mappings from " + dir.path()), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "1 lines of"), 1) << "the broken line is reported";
}

TEST_F(ControllerMappingsTest, TheEnvironmentWinsOverThePlayersFile) {
    WritePlayerFile(Line(kGuid, "From The Data Folder") + "\n" +
                    Line(kOtherGuid, "Other From The Data Folder") + "\n");
    const std::string envFile = dir.File("env-mappings.txt");
    std::ofstream(envFile) << Line(kOtherGuid, "From The Named File") << "\n";
    ::setenv("SDL_GAMECONTROLLERCONFIG_FILE", envFile.c_str(), 1);
    ::setenv("SDL_GAMECONTROLLERCONFIG", Line(kGuid, "From The Variable").c_str(), 1);
    Start();
    EXPECT_NE(MappingFor(kGuid).find("From The Variable"), std::string::npos);
    EXPECT_NE(MappingFor(kOtherGuid).find("From The Named File"), std::string::npos);
}

TEST_F(ControllerMappingsTest, HostileFilesAreWarningsNotWaits) {
    // A FIFO named by the environment would block SDL's own reader for ever.
    const std::string fifo = dir.File("fifo-mappings.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ::setenv("SDL_GAMECONTROLLERCONFIG_FILE", fifo.c_str(), 1);
    // The player's file as a directory.
    ASSERT_EQ(::mkdir(dir.File(ControllerMappings::kFileName).c_str(), 0755), 0);
    Start();
    EXPECT_EQ(Log::Count(LogLevel::Warning, "fifo-mappings.txt is a FIFO"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning,
                         std::string(ControllerMappings::kFileName) + " is a directory"),
              1);
    EXPECT_EQ(MappingFor(kGuid), "");
}

}  // namespace
}  // namespace pellix
