#pragma once
// The renderer probe's answer, kept in the data folder so that later starts need no probe. A
// probe loads a GL driver in a second process (0.1 s or more), which every start of a window on
// a machine with a GPU node would wait for. The answer is kept under a key made of everything it
// can depend on: the GPU device nodes and what the kernel says of them, the GL libraries and
// drivers on disk, the settings that steer GL and SDL, and the versions of the kernel, SDL and
// the game; any change there and the probe asks again.
#include <optional>
#include <string>
#include <vector>

#include "platform/RendererProbe.h"

namespace pellix {

// What the key is made of. The defaults are this system's; tests point them elsewhere.
struct RendererKeyParts {
    std::string devFolder = "/dev";            // GPU device nodes under it (see GpuDeviceNodes)
    std::string drmFolder = "/sys/class/drm";  // the kernel's view of DRM nodes: ids, driver
    std::vector<std::string> files;  // identity (inode, size, time) of each, or that it is missing
    std::vector<std::string> folders;  // identity of every entry in each (Mesa's drivers...)
    std::vector<std::string> words;    // settings and versions, as "name=value"

    // This system's parts: the GL libraries beside SDL's and the C library's and in the
    // loader's path, the GL drivers' folders, the environment that steers GL, SDL and the
    // display, the kernel's release, SDL's version and library, the game's version and binary.
    static RendererKeyParts OfThisSystem(const std::string& devFolder,
                                         const std::string& gameVersion);
};

// The key: 16 hex digits summing up every part.
std::string RendererKey(const RendererKeyParts& parts);

class RendererMemory {
public:
    static constexpr const char* kFileName = "renderer-probe.txt";
    static constexpr size_t kMaxFileBytes = 1024;

    RendererMemory(std::string file, std::string key)
        : file_(std::move(file)), key_(std::move(key)) {}

    // The answer kept under this key; nullopt when there is none, it was kept under another key,
    // or the file is damaged or not ours (logged; it is never trusted in part).
    std::optional<RendererProbe::Answer> Recall() const;
    // Keeps the answer under this key, replacing the file whole; false (logged) when it cannot.
    bool Remember(const RendererProbe::Answer& answer) const;

    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::string key_;
};

}  // namespace pellix
