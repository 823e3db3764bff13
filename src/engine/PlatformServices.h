#pragma once
// What the game asks of the device it runs on. The application installs a back end at start-up;
// until then (and in unit tests and benchmarks) a quiet default answers, whose player data
// folder is the process's own.
#include <string>

namespace pellix {

enum class ScreenOrientation { Portrait, Landscape };

class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    virtual int ScreenWidth() const = 0;  // drawable pixels
    virtual int ScreenHeight() const = 0;
    virtual float Dpi() const = 0;  // 0 when unknown
    virtual ScreenOrientation Orientation() const {
        return ScreenWidth() > ScreenHeight() ? ScreenOrientation::Landscape
                                              : ScreenOrientation::Portrait;
    }
    virtual std::string Locale() const = 0;    // e.g. "en-US"
    virtual std::string DeviceId() const = 0;  // stable for this device
    // The identifier was made anew in this run (none was kept, or the kept one was damaged).
    virtual bool DeviceIdIsNew() const { return false; }
    // Takes back a former identifier of this device, read out of the saved data; false when the
    // platform cannot.
    virtual bool AdoptDeviceId(const std::string& /*id*/) { return false; }
    virtual std::string StorageFolder()
        const = 0;  // player data folder, existing, no trailing slash
    virtual int StatusBarHeight() const { return 0; }
    // Opens an http or https address in the browser; anything else is refused (returns false).
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual bool SharePicture(const std::string& /*path*/, const std::string& /*text*/) {
        return false;
    }
    // Where shared pictures are saved; empty when the device keeps none.
    virtual std::string PicturesFolder() const { return ""; }
    // Puts a text on the clipboard; false when the device has none.
    virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
    // Full screen, where the device has a window it can fill (the desktop).
    virtual bool CanFullscreen() const { return false; }
    virtual bool IsFullscreen() const { return false; }
    virtual void SetFullscreen(bool /*on*/) {}
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}
    virtual bool IsOtherAudioPlaying() const { return false; }
    virtual int MaxTextureSize() const { return 4096; }
};

class Platform {
public:
    static PlatformServices& Services();
    static void Install(PlatformServices* services);  // not owned; nullptr restores the default

    // Shorthands.
    static int ScreenWidth() { return Services().ScreenWidth(); }
    static int ScreenHeight() { return Services().ScreenHeight(); }
    static float Dpi() { return Services().Dpi(); }
    static std::string Locale() { return Services().Locale(); }
    static std::string DeviceId() { return Services().DeviceId(); }
    static std::string StorageFolder() { return Services().StorageFolder(); }
};

// A new empty folder under the temp folder, named `prefix` and six random characters, that no
// other process is handed; empty when none can be made.
std::string MakeOwnTempFolder(const std::string& prefix);

// True for addresses the game may open: http:// or https:// followed by a host, with no
// whitespace or control characters.
bool IsSafeWebAddress(const std::string& url);

}  // namespace pellix
