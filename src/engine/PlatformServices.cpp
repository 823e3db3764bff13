#include "engine/PlatformServices.h"

#include <cctype>
#include <filesystem>

namespace pellix {
namespace {
// Answers for unit tests and tools that run without a back end: a phone-sized portrait screen,
// English, the temp folder.
class DefaultServices : public PlatformServices {
public:
    int ScreenWidth() const override { return 720; }
    int ScreenHeight() const override { return 1280; }
    float Dpi() const override { return 0; }
    std::string Locale() const override { return "en-US"; }
    std::string DeviceId() const override { return "default-device"; }
    std::string StorageFolder() const override {
        return std::filesystem::temp_directory_path().string();
    }
    bool OpenUrl(const std::string&) override { return false; }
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
