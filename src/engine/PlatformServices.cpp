#include "engine/PlatformServices.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/Log.h"

namespace pellix {
namespace {
// Answers for unit tests and tools that run without a back end: a phone-sized portrait screen,
// English, a player data folder of the process's own.
class DefaultServices : public PlatformServices {
public:
    ~DefaultServices() override {
        // Only by the process that made it: a forked child that exits leaves it to its parent.
        std::error_code ec;
        if (madeBy_ == ::getpid() && !folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    int ScreenWidth() const override { return 720; }
    int ScreenHeight() const override { return 1280; }
    float Dpi() const override { return 0; }
    std::string Locale() const override { return "en-US"; }
    std::string DeviceId() const override { return "default-device"; }
    // Made on first use (most tests never ask) and removed at exit. The temp folder itself is
    // every process's: one run's saved data there (its local cloud copy) was read by the next
    // run, or by one beside it, which then began inside the tutorial or past it by what it found.
    std::string StorageFolder() const override {
        std::call_once(made_, [this] {
            folder_ = MakeOwnTempFolder("pellix-data-");
            if (!folder_.empty()) {
                madeBy_ = ::getpid();
                return;
            }
            Log::Warning("No folder of its own for the player data: the temp folder is used");
        });
        if (!folder_.empty()) return folder_;
        std::error_code ec;
        return std::filesystem::temp_directory_path(ec).string();
    }
    bool OpenUrl(const std::string&) override { return false; }

private:
    mutable std::once_flag made_;
    mutable std::string folder_;
    mutable pid_t madeBy_ = 0;
};
DefaultServices g_default;
PlatformServices* g_services = &g_default;
}  // namespace

PlatformServices& Platform::Services() {
    return *g_services;
}
void Platform::Install(PlatformServices* services) {
    g_services = services ? services : &g_default;
}

std::string MakeOwnTempFolder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return "";
    std::string pattern = (temp / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return "";
    return pattern;
}

bool IsSafeWebAddress(const std::string& url) {
    std::string rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/' || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 32 || c == 127 || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}

}  // namespace pellix
