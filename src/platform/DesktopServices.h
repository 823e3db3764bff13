#pragma once
// Platform services of the desktop build (window or headless).
#include <cstddef>
#include <string>

#include "engine/PlatformServices.h"

namespace pellix {

class DrawDevice;
class SdlPlatform;

class DesktopServices : public PlatformServices {
public:
    DesktopServices(std::string storageFolder, DrawDevice* device, float dpiOverride,
                    bool headless);
    void SetDevice(DrawDevice* device) { device_ = device; }

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    float Dpi() const override;
    std::string Locale() const override;
    std::string DeviceId() const override { return deviceId_; }
    bool DeviceIdIsNew() const override { return deviceIdIsNew_; }
    bool AdoptDeviceId(const std::string& id) override;
    std::string StorageFolder() const override { return storage_; }
    bool OpenUrl(const std::string& url) override;
    // Headless runs keep the switch as a plain state, so scripts see the option work.
    bool CanFullscreen() const override { return true; }
    bool IsFullscreen() const override;
    void SetFullscreen(bool on) override;
    void SetWindow(SdlPlatform* window) { window_ = window; }
    std::string PicturesFolder() const override;
    void SetPicturesUnderData(bool under) { picturesUnderData_ = under; }
    // The window's clipboard; headless runs keep the text for scripts to read.
    bool SetClipboardText(const std::string& text) override;
    const std::string& clipboard() const { return clipboard_; }
    void StartTextInput() override;
    void StopTextInput() override;
    int MaxTextureSize() const override;

    void SetLocaleOverride(std::string locale) { localeOverride_ = std::move(locale); }
    void SetWindowDpi(float dpi) { windowDpi_ = dpi; }

private:
    static constexpr size_t kMaxDeviceIdFileBytes = 256;  // one line of at most 64 characters
    std::string LoadOrCreateDeviceId();
    static bool IsDeviceId(const std::string& id);
    bool deviceIdIsNew_ = false;
    std::string storage_;
    DrawDevice* device_;
    SdlPlatform* window_ = nullptr;
    bool headlessFullscreen_ = false;
    bool picturesUnderData_ = false;
    std::string clipboard_;
    float dpiOverride_;
    float windowDpi_ = 0;
    bool headless_;
    std::string deviceId_;
    std::string localeOverride_;
};

}  // namespace pellix
