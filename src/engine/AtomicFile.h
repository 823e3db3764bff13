#pragma once
// Whole-file reads and crash-safe whole-file replacement. A replacement writes a temporary file
// beside the target, flushes it to the disk, renames it over the target and flushes the folder,
// so after a crash at any moment the target holds either its old or its new content.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellix {

class AtomicFile {
public:
    static bool Replace(const std::string& path, const void* data, size_t size,
                        std::string* error = nullptr);
    static bool Replace(const std::string& path, const std::vector<uint8_t>& data,
                        std::string* error = nullptr) {
        return Replace(path, data.data(), data.size(), error);
    }
    // Like Replace, but only when nothing stands at `path` yet: two writers that pick the same
    // name (no lock between them) never overwrite each other; `existed` tells the loser.
    static bool Create(const std::string& path, const void* data, size_t size, bool* existed,
                       std::string* error = nullptr);
    // Reads the whole file; false when it is missing, unreadable, not a regular file (a
    // directory, FIFO or device is never opened for reading) or larger than `maxBytes`. Never
    // blocks on a special file.
    static bool Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                     std::string* error = nullptr);
    static bool Exists(const std::string& path);
    // Renames whatever stands at `path` (a damaged file, a directory, a FIFO) to
    // `path` + ".corrupt", so the game can write a fresh file there and the old one is kept.
    static bool MoveAside(const std::string& path, std::string* error = nullptr);
    // What stands at `path` when it is not a regular file ("a directory", "a FIFO", "a device",
    // "a socket"), following symbolic links; empty for a regular file or nothing at all.
    static std::string SpecialKind(const std::string& path);
    static std::string SpecialKind(unsigned mode);
};

}  // namespace pellix
