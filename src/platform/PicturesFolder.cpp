// Finding where the player keeps pictures, without trusting the settings file's shape.
#include "platform/PicturesFolder.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace pellix {
namespace {
// Works out the player's pictures folder from the desktop's user-dirs.dirs file, with Pictures
// under the home folder as the fallback. XdgPicturesFolder reads the environment and the file,
// then hands the text to PicturesFolderFrom, which parses it without touching the disk.
// Environment values and the parsed result pass the same Usable test, and an empty string stands
// for no answer throughout.
constexpr size_t kMaxUserDirsBytes = 16 * 1024;  // a dozen short lines

// Judges a path by its text alone. The leading slash is required first, which also keeps path[at -
// 1] below in range, since ".." can then start at index 1 at the earliest. "/home/a..b" passes,
// "/home/../b" does not.
bool Usable(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    for (const unsigned char c : path)
        if (c < 0x20 || c == 0x7F) return false;
    // No step back up: the folder is where it says.
    for (size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at + 1)) {
        const bool startsStep = path[at - 1] == '/';
        const bool endsStep = at + 2 == path.size() || path[at + 2] == '/';
        if (startsStep && endsStep) return false;
    }
    return true;
}
}  // namespace

std::string PicturesFolderFrom(const std::string& userDirs, const std::string& home) {
    std::istringstream lines(userDirs);
    std::string line, found;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        // The size test refuses a lone quote, which would be both front and back.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
        value = value.substr(1, value.size() - 2);
        // The file's only variable is $HOME, at the start.
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return "";
            // With home "/home/ann", "$HOME/Pictures" becomes "/home/ann/Pictures"; 5 is the
            // length of "$HOME".
            value = home + value.substr(5);
        }
        if (value.find('$') != std::string::npos || value.find('\\') != std::string::npos)
            return "";
        // A later line with the same key replaces this value, while a malformed one ends the
        // search with an empty answer.
        found = value;
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return Usable(found) ? found : "";
}

std::string XdgPicturesFolder() {
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv && Usable(homeEnv) ? homeEnv : "";
    const char* configEnv = std::getenv("XDG_CONFIG_HOME");
    const std::string config =
        configEnv && Usable(configEnv) ? configEnv : (home.empty() ? "" : home + "/.config");
    if (!config.empty()) {
        const std::string file = config + "/user-dirs.dirs";
        if (AtomicFile::Exists(file)) {
            std::vector<uint8_t> bytes;
            std::string error;
            if (AtomicFile::Read(file, bytes, kMaxUserDirsBytes, &error)) {
                const std::string folder =
                    PicturesFolderFrom(std::string(bytes.begin(), bytes.end()), home);
                // An unusable setting falls through to the default below.
                if (!folder.empty()) return folder;
            } else {
                Log::Warning("The pictures folder setting was not read: " + error);
            }
        }
    }
    return home.empty() ? "" : home + "/Pictures";
}

}  // namespace pellix
