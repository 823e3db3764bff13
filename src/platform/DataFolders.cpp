/*
 * Builds the default folder paths from the environment; only EnsureFolder creates anything on
 * disk.
 */
#include "platform/DataFolders.h"

#include <cstdlib>
#include <filesystem>

namespace pellix {
namespace {
std::string XdgDataHome() {
    // The XDG specification calls for absolute paths, so a relative value is ignored and HOME is
    // tried next.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return x;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share";
    return std::filesystem::temp_directory_path().string();
}
}  // namespace

std::string DefaultDataFolder() {
    return XdgDataHome() + "/pellix";
}
std::string DefaultServiceFolder() {
    return XdgDataHome() + "/pellix-service";
}

bool EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace pellix
