/*
 * Answers the engine's questions about screen, locale, device identity, clipboard and fullscreen,
 * from SDL when there is a window and from stored state or fixed values in headless runs. The
 * constructor settles the device identifier through a file in the storage folder, so creating the
 * object already touches the disk. The draw device and the window are borrowed pointers that can
 * be set later; the methods that use them check for null at each call.
 */
#include "platform/DesktopServices.h"

#include <SDL.h>

#include <cctype>
#include <random>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/DrawDevice.h"
#include "engine/Log.h"
#include "platform/PicturesFolder.h"
#include "platform/SdlPlatform.h"

namespace pellix {

DesktopServices::DesktopServices(std::string storageFolder, DrawDevice* device, float dpiOverride,
                                 bool headless)
    : storage_(std::move(storageFolder)),
      device_(device),
      dpiOverride_(dpiOverride),
      headless_(headless) {
    deviceId_ = LoadOrCreateDeviceId();
}

// The device identifier is made once per data folder and kept in it, so a folder is a device.
std::string DesktopServices::LoadOrCreateDeviceId() {
    const std::string path = storage_ + "/device-id";
    std::string error;
    if (AtomicFile::Exists(path)) {
        std::vector<uint8_t> bytes;
        if (AtomicFile::Read(path, bytes, kMaxDeviceIdFileBytes, &error)) {
            std::string id(bytes.begin(), bytes.end());
            // With no newline in the file, find gives npos and the whole text is kept.
            id = id.substr(0, id.find('\n'));
            if (IsDeviceId(id)) return id;
            error = path + " does not hold a device identifier";
        }
        // Kept beside the new one: the old identifier may still be read out of it.
        const bool kept = AtomicFile::MoveAside(path);
        Log::Warning("Device identifier: " + error + "; a new one is made" +
                     (kept ? " and the old file is kept as device-id.corrupt" : ""));
    }
    // Reached for a missing, unreadable or malformed file alike. The flag stays set even if the
    // write below fails.
    deviceIdIsNew_ = true;
    std::random_device rd;
    const uint64_t high = rd();
    // Two draws of the random device make up the 64-bit seed; high is 64 bits wide so that the
    // shift by 32 does not lose the first one.
    std::mt19937_64 gen((high << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[gen() & 15];
    const std::string line = id + "\n";
    if (!AtomicFile::Replace(path, line.data(), line.size(), &error))
        Log::Warning("Cannot store the device identifier: " + error);
    return id;
}

bool DesktopServices::IsDeviceId(const std::string& id) {
    bool ok = id.size() >= 16 && id.size() <= 64;
    for (char c : id) ok = ok && (std::isxdigit(static_cast<unsigned char>(c)) || c == '-');
    return ok;
}

bool DesktopServices::AdoptDeviceId(const std::string& id) {
    if (!IsDeviceId(id)) return false;
    const std::string line = id + "\n";
    std::string error;
    // The file is replaced before the members change, so a failed write leaves the running
    // identifier and the new-device flag as they were.
    if (!AtomicFile::Replace(storage_ + "/device-id", line.data(), line.size(), &error)) {
        Log::Warning("Cannot store the device identifier: " + error);
        return false;
    }
    deviceId_ = id;
    deviceIdIsNew_ = false;
    return true;
}

int DesktopServices::ScreenWidth() const {
    return device_ ? device_->OutputWidth() : 720;
}
int DesktopServices::ScreenHeight() const {
    return device_ ? device_->OutputHeight() : 1280;
}

float DesktopServices::Dpi() const {
    // An override above 0 wins even in headless runs.
    if (dpiOverride_ > 0) return dpiOverride_;
    return headless_ ? 0 : windowDpi_;
}

std::string DesktopServices::Locale() const {
    if (!localeOverride_.empty()) return localeOverride_;
    if (!headless_) {
        if (SDL_Locale* list = SDL_GetPreferredLocales()) {
            // Only the first, most preferred entry is used, and its strings are copied before the
            // list that holds them is freed.
            std::string result;
            if (list[0].language) {
                result = list[0].language;
                if (list[0].country) result += std::string("-") + list[0].country;
            }
            SDL_free(list);
            if (!result.empty()) return result;
        }
    }
    // Tried in the order of precedence POSIX gives them. The values C and POSIX name no language
    // and are passed over; de_DE.UTF-8 becomes de-DE.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
        std::string s(v);
        s = s.substr(0, s.find_first_of(".@"));
        for (char& c : s)
            if (c == '_') c = '-';
        return s;
    }
    return "en-US";
}

bool DesktopServices::OpenUrl(const std::string& url) {
    // Only web addresses, handed to the system as a whole argument, never through a shell.
    if (!IsSafeWebAddress(url)) {
        Log::Warning("Refused to open a web address that is not http or https");
        return false;
    }
    if (headless_) {
        Log::Info("Would open " + url);
        return true;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

bool DesktopServices::IsFullscreen() const {
    return window_ ? window_->isFullscreen() : headlessFullscreen_;
}

void DesktopServices::SetFullscreen(bool on) {
    if (!window_) {
        headlessFullscreen_ = on;
        return;
    }
    if (window_->isFullscreen() != on) window_->ToggleFullscreen();  // what F11 does
}

std::string DesktopServices::PicturesFolder() const {
    if (picturesUnderData_) return storage_ + "/Pictures";
    return XdgPicturesFolder();
}

bool DesktopServices::SetClipboardText(const std::string& text) {
    // Kept in windowed runs too, and even when SDL then refuses the text.
    clipboard_ = text;
    if (headless_) return true;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void DesktopServices::StartTextInput() {
    if (!headless_) SDL_StartTextInput();
}
void DesktopServices::StopTextInput() {
    if (!headless_) SDL_StopTextInput();
}

int DesktopServices::MaxTextureSize() const {
    return device_ ? device_->MaxTextureSize() : 4096;
}

}  // namespace pellix
