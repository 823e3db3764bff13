// The sign, head-start, battery and full-screen switches.
#include "menus/MoreOptionsMenu2.h"

#include "engine/PlatformServices.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/Pellix.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// Shows and flips four device options, storing three of them and asking the platform for the
// fourth. Activate reads the states into the switches, and OnPress writes the new value, flushes
// it and then updates what the player sees. The head start couples two stored values, its state
// and its corner, which Pressed advances together.
constexpr int kCorners = 4;
}  // namespace

MoreOptionsMenu2::Boost MoreOptionsMenu2::Pressed(Boost b) {
    // Corner 3 wraps to 0: pressing {on, 3} gives {off, 0}, and the next press gives {on, 0}.
    // Going through all four corners takes eight presses.
    if (b.on) return {false, KaHelp::Wrap(b.corner + 1, 0, kCorners)};
    return {true, b.corner};
}

// Corner 0 turns the arrow to 45 degrees and each further corner takes off 90, so corner 3 gives
// -225. Does nothing without an arrow.
void MoreOptionsMenu2::TurnArrow(int corner) {
    if (boostArrow) boostArrow->localRotation = ArrowDegrees(corner);
}

void MoreOptionsMenu2::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    LocalSave local;
    signButton.SetState(KaRemember::Bool("Autosign"));
    boostButton.SetState(KaRemember::Bool("Boost2"));
    batteryButton.SetState(KaRemember::Bool("BatteryState"));
    TurnArrow(KaRemember::Int("BoostCorner"));
    // A phone has no window to fill; the desktop does, and this switch is its F11.
    PlatformServices& device = Platform::Services();
    if (device.CanFullscreen())
        fullscreenButton.SetState(device.IsFullscreen());
    else
        fullscreenButton.Hide();
}

void MoreOptionsMenu2::OnPress(const std::string& button) {
    if (button == "SignButton") {
        bool on;
        {
            LocalSave local;
            on = !KaRemember::Bool("Autosign");
            KaRemember::Bool("Autosign", on);
        }
        KaRemember::Flush();
        signButton.SetState(on);
    } else if (button == "BoostButton") {
        Boost b;
        {
            LocalSave local;
            // State and corner are read and written back as a pair, since the next press depends
            // on both.
            b = Pressed({KaRemember::Bool("Boost2"), KaRemember::Int("BoostCorner")});
            KaRemember::Bool("Boost2", b.on);
            KaRemember::Int("BoostCorner", b.corner);
        }
        KaRemember::Flush();
        // After switching off, the arrow already points to the corner that the next press will
        // use.
        TurnArrow(b.corner);
        boostButton.SetState(b.on);
    } else if (button == "BatteryButton") {
        bool saver;
        {
            LocalSave local;
            saver = !KaRemember::Bool("BatteryState");
            KaRemember::Bool("BatteryState", saver);
        }
        KaRemember::Flush();
        // At once: the frame limiter paces by this rate where vertical sync cannot skip frames.
        Time::targetFrameRate = Pellix::GetTargetFrameRate();
        Time::vSyncCount = saver ? 2 : 1;
        batteryButton.SetState(saver);
    } else if (button == "FullscreenButton") {
        PlatformServices& device = Platform::Services();
        if (!device.CanFullscreen()) return;
        device.SetFullscreen(!device.IsFullscreen());
        // The state is read back from the device, so the switch shows the mode actually in force.
        fullscreenButton.SetState(device.IsFullscreen());
    }
}

}  // namespace pellix
