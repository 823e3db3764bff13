// Rotating and opening the run's log file.
#include "platform/LogFile.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace pellix {

std::string LogFile::PathOf(const std::string& folder, int runsAgo) {
    std::string path = folder + "/" + kFileName;
    if (runsAgo > 0) path += "." + std::to_string(runsAgo);
    return path;
}

bool LogFile::Open(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Oldest first, so each rename lands on a name already moved out of the way.
    fs::remove(PathOf(folder, kRunsKept - 1), ec);
    bool kept = true;
    for (int n = kRunsKept - 2; n >= 0; --n) {
        if (!fs::exists(PathOf(folder, n), ec)) continue;
        fs::rename(PathOf(folder, n), PathOf(folder, n + 1), ec);
        kept = kept && !ec;
    }
    const std::string path = PathOf(folder, 0);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Log::Warning("Cannot write the log file " + path);
        return false;
    }
    Log::SetFile(file_);
    if (!kept) Log::Warning("Cannot keep the log files of earlier runs in " + folder);
    return true;
}

LogFile::~LogFile() {
    if (!file_) return;
    Log::SetFile(nullptr);
    std::fclose(file_);
}

}  // namespace pellix
