#include "platform/ControllerMappings.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace pellix {
namespace {

// Where Debian and friends put the community database, first found wins.
constexpr const char* kSystemFiles[] = {"/usr/share/sdl2/gamecontrollerdb.txt",
                                        "/usr/local/share/sdl2/gamecontrollerdb.txt",
                                        "/usr/share/games/gamecontrollerdb.txt"};
constexpr std::string_view kPlatformField = "platform:";

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The community files hold every platform's pads; a line for another platform would map this
// platform's pad of the same id wrongly.
bool ForThisPlatform(std::string_view line) {
    const size_t at = line.find(kPlatformField);
    if (at == std::string_view::npos) return true;
    std::string_view name = line.substr(at + kPlatformField.size());
    name = name.substr(0, name.find(','));
    return SameText(name, SDL_GetPlatform());
}

}  // namespace

void ControllerMappings::KeepSdlFromReadingFiles() {
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
}

int ControllerMappings::LoadText(const std::string& text, const std::string& source) {
    int taken = 0, refused = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#' || !ForThisPlatform(line)) continue;
        // 1: a new pad, 0: a pad's mapping replaced, -1: not a mapping.
        if (SDL_GameControllerAddMapping(line.c_str()) >= 0)
            ++taken;
        else
            ++refused;
    }
    if (taken > 0) Log::Info("Loaded " + std::to_string(taken) + " controller mappings from " + source);
    if (refused > 0)
        Log::Warning("Controller mappings: " + std::to_string(refused) + " lines of " + source +
                     " are not mappings; skipped");
    return taken;
}

int ControllerMappings::LoadFile(const std::string& path, bool quietIfMissing) {
    std::error_code ec;
    // Nothing there is the usual case for the player's own file.
    if (quietIfMissing && !std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AtomicFile::Read(path, bytes, kMaxBytes, &error)) {
        Log::Warning("Controller mappings not loaded: " + error);
        return 0;
    }
    return LoadText(std::string(bytes.begin(), bytes.end()), path);
}

void ControllerMappings::LoadAll(const std::string& dataFolder) {
    for (const char* path : kSystemFiles) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        LoadFile(path, true);
        break;
    }
    if (!dataFolder.empty()) LoadFile(dataFolder + "/" + kFileName, true);
    if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && *file)
        LoadFile(file, false);
    // SDL read these lines at its start already; read again last, so they win over the files.
    if (const char* lines = std::getenv("SDL_GAMECONTROLLERCONFIG"); lines && *lines)
        LoadText(lines, "SDL_GAMECONTROLLERCONFIG");
}

}  // namespace pellix
