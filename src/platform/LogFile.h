#pragma once
// The log file of a run in the player's data folder: "pellix.log" holds this run, and the two
// runs before it are kept as "pellix.log.1" and "pellix.log.2". Every level goes into it, so a
// player can send it along with a report while the terminal shows only warnings and errors.
#include <cstdio>
#include <string>

namespace pellix {

class LogFile {
public:
    static constexpr const char* kFileName = "pellix.log";
    static constexpr int kRunsKept = 3;  // this run's file and the two before it

    LogFile() = default;
    ~LogFile();  // detaches the file from the log and closes it
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Shifts the older files along (the oldest is dropped), opens a fresh file for this run and
    // hands it to the log. When the folder cannot take it, warns and returns false: the game
    // runs on without a file.
    bool Open(const std::string& folder);

    // The name of the file `runsAgo` runs back (0: this run).
    static std::string PathOf(const std::string& folder, int runsAgo);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace pellix
