#pragma once
// The desktop window on SDL2: window and renderer, the event pump that turns SDL events into
// raw input, game controllers, full screen and the window's dots per inch.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/RendererChoice.h"
#include "platform/RendererProbe.h"
#include "platform/SdlDrawDevice.h"

struct SDL_Window;
struct _SDL_GameController;

namespace pellix {

class SdlPlatform {
public:
    struct Options {
        int width = 0, height = 0;  // 0: portrait, fitted to the display's usable area
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Pellix";
        std::string dataFolder;  // where the player's own controller mappings are
        RendererSetting renderer = RendererSetting::Auto;
        RendererProbe* rendererProbe = nullptr;  // started by the caller; may be null
        // An earlier probe's answer, kept under this system's key: no probe is started then.
        std::optional<RendererProbe::Answer> rememberedRenderer;
        const class RendererMemory* rendererMemory = nullptr;  // keeps the probe's answer
        bool glMayBeAccelerated = true;  // false: the machine has no GPU device for GL
    };
    struct FrameEvents {
        bool quit = false;
        bool screenshot = false;  // F12
        int pause = 0;            // +1 the window was minimised, -1 it was restored
        bool resized = false;
        bool any = false;  // any event at all came (input, the window uncovered, ...)
    };

    SdlPlatform() = default;
    ~SdlPlatform();
    bool Open(const Options& options);
    SdlDrawDevice* device() const { return device_.get(); }
    SDL_Window* window() const { return window_; }

    FrameEvents PumpEvents();
    // Sleeps until an event is waiting or `seconds` have passed, whichever comes first; the
    // event stays for the next PumpEvents.
    void WaitForEvent(double seconds);
    void ToggleFullscreen();
    // Asks for a new window size in pixels (a script's `resize`); the size the window system
    // grants comes back as a resize event.
    void Resize(int width, int height);
    bool isFullscreen() const;
    float WindowDpi() const;  // 0 when SDL cannot tell
    bool vsyncActive() const { return vsync_; }

private:
    void OpenController(int deviceIndex);
    Vec2 ToPixels(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlDrawDevice> device_;
    std::map<int, _SDL_GameController*> controllers_;
    int indirectFingers_ = 0;
    bool vsync_ = false;
};

}  // namespace pellix
