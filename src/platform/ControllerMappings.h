#pragma once
// Game-controller mappings for pads SDL does not know: the system's community file, the player's
// own gamecontrollerdb.txt in the data folder, the file SDL_GAMECONTROLLERCONFIG_FILE names and
// the lines of SDL_GAMECONTROLLERCONFIG, in that order, so a later source wins for the same pad.
#include <cstddef>
#include <string>

namespace pellix {

class ControllerMappings {
public:
    static constexpr const char* kFileName = "gamecontrollerdb.txt";
    // The community database is about half a megabyte.
    static constexpr size_t kMaxBytes = 8u << 20;

    // Before SDL_Init: SDL would open the file SDL_GAMECONTROLLERCONFIG_FILE names by itself,
    // blocking on a FIFO and reading any size; the game reads it through its own reader instead.
    static void KeepSdlFromReadingFiles();
    // After the game-controller subsystem is up. `dataFolder` may be empty (no player's file).
    static void LoadAll(const std::string& dataFolder);

    // Adds the mapping lines of a file; a missing file is quiet when `quietIfMissing`, any
    // other failure is a warning naming the file. Returns the lines SDL took.
    static int LoadFile(const std::string& path, bool quietIfMissing);
    // Adds mapping lines from text ("#" comments, blank lines and other platforms' lines are
    // skipped); `source` names them in the log. Returns the lines SDL took.
    static int LoadText(const std::string& text, const std::string& source);
};

}  // namespace pellix
