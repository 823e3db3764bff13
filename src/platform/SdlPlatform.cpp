/*
 * Opens the window with its draw device, then turns SDL's event queue into calls on the shared
 * RawInput and a few flags for the caller. Open has to succeed before PumpEvents, because the pump
 * uses the device without testing for null. Mouse positions arrive in window points and touch
 * positions as fractions of the window, and both are handed on in drawable pixels, the unit
 * RawInput is given for the window size. Window events that change or uncover the picture also
 * invalidate the device, so that the next frame is not compared with one the window no longer
 * shows.
 */
#include "platform/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/RawInput.h"
#include "platform/ControllerMappings.h"
#include "platform/RendererMemory.h"

namespace pellix {
namespace {
// Portrait, 9:16, filling most of the usable height of the display the window opens on.
void FitPortrait(int& w, int& h) {
    // These values stand when both display queries fail; they give a window of 405 x 720 (800 *
    // 0.9 = 720, 720 * 9 / 16 = 405).
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    h = std::max(480, int(usable.h * 0.9f));
    w = h * 9 / 16;
    // On a display narrower than the portrait shape the width decides instead: a usable 400 x 1000
    // first gives 506 x 900, which is too wide, and ends as 360 x 640.
    if (w > usable.w) {
        w = std::max(270, int(usable.w * 0.9f));
        h = w * 16 / 9;
    }
}

// The probe opens a window with a GL renderer in a process of its own: a tenth of a second
// under Mesa's software driver on a quiet machine, 0.7 s on a very busy one. Past this the
// window takes an accelerated renderer unasked, as it did before there was a probe.
constexpr double kProbeTimeoutSeconds = 5.0;
}  // namespace

// The device goes before the window because its renderer draws into that window. Left to the
// member's own destructor, it would be released only after SDL_DestroyWindow.
SdlPlatform::~SdlPlatform() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

// Each step depends on the one before: hints before SDL_Init, the window before its renderer, the
// renderer before its output size can be read. After a false return the destructor still frees
// whatever was created.
bool SdlPlatform::Open(const Options& options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are touches, not a fake mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    ControllerMappings::KeepSdlFromReadingFiles();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    // OpenController asks SDL_IsGameController, which says yes only to devices with a known
    // mapping, so the mappings are loaded before the first events are pumped.
    ControllerMappings::LoadAll(options.dataFolder);
    int w = options.width, h = options.height;
    // One missing dimension discards both: 800 x 0 is fitted to the display just like 0 x 0.
    if (w <= 0 || h <= 0) FitPortrait(w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 240, 320);
    const char* driverAsked = SDL_getenv("SDL_RENDER_DRIVER");
    // A remembered answer skips the wait altogether. Otherwise this blocks for up to
    // kProbeTimeoutSeconds, and only an answer obtained here is stored. With no answer the choice
    // is made from an empty optional.
    std::optional<RendererProbe::Answer> probed = options.rememberedRenderer;
    if (!probed && options.rendererProbe) {
        probed = options.rendererProbe->Wait(kProbeTimeoutSeconds);
        if (probed && options.rendererMemory) options.rendererMemory->Remember(*probed);
    }
    const RendererChoice choice = ChooseWindowRenderer(
        options.renderer, driverAsked ? driverAsked : "",
        probed ? std::optional<std::string>(probed->glRenderer) : std::nullopt,
        options.glMayBeAccelerated);
    // A window drawn in software is shown through the window system's own surface: SDL would
    // otherwise show it through a GL texture, loading the driver the choice keeps out. The
    // environment's SDL_FRAMEBUFFER_ACCELERATION still wins over this hint.
    if (choice.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    device_.reset(SdlDrawDevice::CreateForWindow(window_, options.vsync, choice.software));
    if (device_)
        Log::Info(std::string("Renderer: ") + device_->rendererName() +
                  (device_->path() == SdlDrawDevice::Path::Rasterizer ? ", our rasterizer" : "") +
                  " (" + choice.why +
                  (options.rememberedRenderer ? "; remembered from an earlier start's probe" : "") +
                  ")");
    if (!device_) return false;
    SDL_RendererInfo info{};
    // Asking for vsync does not guarantee it, so the flag is set only when the renderer itself
    // reports it.
    vsync_ = options.vsync && SDL_GetRendererInfo(SDL_GetRenderer(window_), &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC);
    RawInput::Get().SetWindowSize(device_->OutputWidth(), device_->OutputHeight());
    RawInput::Get().touchSupported = SDL_GetNumTouchDevices() > 0;
    return true;
}

// Scales the display's figure by pixels per point: 96 dots per inch with a window 800 points wide
// and 1600 pixels of output gives 192. If the window's display is unknown, the first display is
// used.
float SdlPlatform::WindowDpi() const {
    if (!window_) return 0;
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0)
        return 0;
    // SDL reports the display's dots per inch in window points; the drawable may hold more pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float ratio = ww > 0 && device_ ? float(device_->OutputWidth()) / ww : 1.0f;
    return ddpi * ratio;
}

bool SdlPlatform::isFullscreen() const {
    // The desktop flag is made of several bits, one of them shared with exclusive full screen, so
    // the whole mask is compared rather than tested for non-zero.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlPlatform::ToggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlPlatform::Resize(int width, int height) {
    if (!window_) return;
    // Full screen is left first, since the size set below applies to the ordinary window.
    if (isFullscreen()) SDL_SetWindowFullscreen(window_, 0);
    // Window sizes are in points; the drawable may hold more pixels than points.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float scale = ww > 0 && device_ ? float(device_->OutputWidth()) / float(ww) : 1.0f;
    // With two pixels per point, a request for 1080 x 1920 pixels becomes 540 x 960 points. The
    // lower bound of 1 keeps tiny or negative requests valid for SDL.
    SDL_SetWindowSize(window_, std::max(1, int(std::lround(width / scale))),
                      std::max(1, int(std::lround(height / scale))));
    if (device_) {
        device_->Invalidate();
        RawInput::Get().SetWindowSize(device_->OutputWidth(), device_->OutputHeight());
    }
}

Vec2 SdlPlatform::ToPixels(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? float(device_->OutputWidth()) / ww : 1.0f;
    const float sy = wh > 0 ? float(device_->OutputHeight()) / wh : 1.0f;
    return {x * sx, y * sy};
}

void SdlPlatform::OpenController(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) return;
    // The added event carries a device index, which shifts as devices come and go, while later
    // events carry the instance id. The map and RawInput therefore use the instance id.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // A controller already in the map is not announced a second time.
    if (controllers_.count(id)) return;
    controllers_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    RawInput::Get().PadConnected(id, name ? name : "Controller");
    Log::Info(std::string("Controller connected: ") + (name ? name : "?"));
}

void SdlPlatform::WaitForEvent(double seconds) {
    if (seconds <= 0) return;
    // Rounding up and the minimum of 1 ms keep a short wait such as 0.0004 s from becoming a zero
    // timeout, which would make the caller spin. The null event pointer leaves the event queued.
    if (SDL_NumJoysticks() <= 0) {
        // SDL sleeps on the window system's connection until an event or the timeout.
        SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(seconds * 1000))));
        return;
    }
    // With a joystick attached SDL's wait looks for its events every millisecond: look once a
    // frame instead, which still wakes for a button within a frame.
    const Uint64 end = SDL_GetTicks64() + Uint64(std::ceil(seconds * 1000));
    for (;;) {
        // SDL_HasEvents looks only at the queue, so new input has to be pumped into it first. The
        // queue is checked before the clock, so a waiting event wins even when the time is up.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        const Uint64 now = SDL_GetTicks64();
        if (now >= end) return;
        // The last sleep is cut to the time left: a 40 ms wait sleeps about 16, 16 and 8 ms.
        SDL_Delay(Uint32(std::min<Uint64>(end - now, 16)));
    }
}

// Drains the whole queue into one result. The flags accumulate, except pause, where the latest
// change wins.
SdlPlatform::FrameEvents SdlPlatform::PumpEvents() {
    FrameEvents out;
    RawInput& in = RawInput::Get();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        out.any = true;
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.pause = 1;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // A minimise followed by a restore in the same batch ends as -1. Otherwise
                        // the event counts only if the window is no longer flagged minimised.
                        if (out.pause == 1 ||
                            (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) == 0)
                            out.pause = -1;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        out.resized = true;
                        if (device_) device_->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // The window lost what it showed: the next frame is drawn whole.
                        if (device_) device_->Invalidate();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode sym = e.key.keysym.sym;
                // The shortcuts act on the first press only; a held F11 would otherwise keep
                // flipping full screen.
                if (!e.key.repeat) {
                    if (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                        ToggleFullscreen();
                        break;
                    }
                    if (sym == SDLK_F12) {
                        out.screenshot = true;
                        break;
                    }
                }
                in.KeyDown(KeyFromName(SDL_GetKeyName(sym)));
                break;
            }
            case SDL_KEYUP:
                in.KeyUp(KeyFromName(SDL_GetKeyName(e.key.keysym.sym)));
                break;
            case SDL_TEXTINPUT:
                in.TextInput(e.text.text);
                break;
            case SDL_TEXTEDITING:
                in.TextComposition(e.edit.text);
                break;
            case SDL_MOUSEMOTION:
                // Mouse events made up from touches are dropped, as the finger events below
                // already deliver them.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    in.MouseMove(ToPixels(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Buttons other than these three are still passed on, as -1.
                const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                              : e.button.button == SDL_BUTTON_RIGHT  ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
                in.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                               ToPixels(float(e.button.x), float(e.button.y)));
                break;
            }
            case SDL_MOUSEWHEEL:
                in.MouseWheel(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch screens report window-relative positions; touch pads report positions on
                // the pad, so only their two-finger strokes become touches (one finger moves the
                // pointer).
                const bool direct =
                    SDL_GetTouchDeviceType(e.tfinger.touchId) == SDL_TOUCH_DEVICE_DIRECT;
                if (!direct) {
                    // The count changes before the test, so the second finger's press already sees
                    // 2 and passes. Releases pass at any count, so a touch ends even when its
                    // partner was lifted first.
                    if (e.type == SDL_FINGERDOWN) ++indirectFingers_;
                    if (e.type == SDL_FINGERUP)
                        indirectFingers_ = std::max(0, indirectFingers_ - 1);
                    if (indirectFingers_ < 2 && e.type != SDL_FINGERUP) break;
                }
                const Vec2 p{e.tfinger.x * device_->OutputWidth(),
                             e.tfinger.y * device_->OutputHeight()};
                const int64_t id = int64_t(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN)
                    in.TouchDown(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    in.TouchMove(id, p);
                else
                    in.TouchUp(id, p);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                OpenController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                // Here `which` is the instance id, the map's key, unlike in the added event.
                auto it = controllers_.find(e.cdevice.which);
                if (it != controllers_.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_.erase(it);
                }
                in.PadRemoved(e.cdevice.which);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // SDL's number is cast directly, so PadButton has to keep SDL's order; numbers
                // beyond the enum are ignored. The axes below work the same way.
                if (e.cbutton.button < int(PadButton::Count))
                    in.PadButtonChange(e.cbutton.which, PadButton(e.cbutton.button),
                                       e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Scales the 16-bit value so that 32767 becomes 1.0 and 16384 about 0.5; the
                // lowest value, -32768, lands just below -1.
                if (e.caxis.axis < int(PadAxis::Count))
                    in.PadAxisChange(e.caxis.which, PadAxis(e.caxis.axis),
                                     e.caxis.value / 32767.0f);
                break;
            default:
                break;
        }
    }
    // Read again after the queue is empty, so the size includes any resize or full screen switch
    // handled in this batch.
    in.SetWindowSize(device_->OutputWidth(), device_->OutputHeight());
    return out;
}

}  // namespace pellix
