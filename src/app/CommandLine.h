#pragma once
// The command line of the game binary. Parsing never exits or throws: it returns the options or
// an error message for the caller to print.
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/RendererChoice.h"

namespace pellix {

struct ScreenshotRequest {
    std::string file;
    int frame = -1;  // -1: the last frame of the run
};

struct CommandLineOptions {
    bool help = false;
    bool man = false;  // --man: the help as a manual page
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool vsync = true;
    RendererSetting renderer = RendererSetting::Auto;  // --renderer
    bool rendererProbe = false;  // --renderer-probe: print the window's GL driver and quit
    int width = 0, height = 0;  // --size; 0: the default for the mode
    float dpi = 0;              // --dpi; 0: ask the system
    std::string lang;
    std::string palette;  // --palette day|night; empty: the stored choice
    std::string dataDir, serviceDir;
    std::string player;  // --player NAME: signs in to the local service as NAME without asking
    bool signInScreen = false;  // --sign-in-screen: scripted and headless runs ask too
    int frames = -1;        // --frames; -1: until quit (window) or the default (headless)
    float dt = 0;           // --dt; 0: 1/60 headless or with a script, else real time
    bool tutorialDone = false;  // --tutorial-done: a player who has finished the tutorial
    bool realtime = false;  // --realtime: frames take wall-clock steps, also headless or scripted
    bool hasSeed = false;
    unsigned long long seed = 0;
    std::vector<ScreenshotRequest> screenshots;
    std::string script;                     // "-": standard input, read as it arrives
    std::string audioOut;                   // --audio-out FILE.wav: the exact mix of the run
    std::vector<std::string> gallery;       // --gallery KIND NAME...
    LogLevel logLevel = LogLevel::Warning;  // --log-level: the lowest level shown on stderr
};

struct ParseResult {
    CommandLineOptions options;
    std::string error;  // empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
// The help text as a roff manual page of section 6.
std::string ManPage(const std::string& version);

}  // namespace pellix
