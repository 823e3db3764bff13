#pragma once
// The second options page of the "more" carousel: signing scores by themselves, the head-start
// card and its corner, the battery saver and, on the desktop, full screen. Every option is kept
// on this device only.
#include <string>

#include "menus/Menu.h"
#include "menus/OptionToggle.h"

namespace pellix {

class MoreOptionsMenu2 : public Menu {
public:
    OptionToggle signButton, boostButton, batteryButton, fullscreenButton;
    Transform* boostArrow = nullptr;

    // The head start: on or off, and the corner its card comes in (0 to 3).
    struct Boost {
        bool on = false;
        int corner = 0;
        bool operator==(const Boost&) const = default;
    };
    // A press of the head-start switch: switching it off moves the corner on by one, so the
    // next press switches it on for the next corner.
    static Boost Pressed(Boost b);
    // The arrow's turn for a corner, in degrees about the view axis.
    static float ArrowDegrees(int corner) { return 45 - 90 * float(corner); }

    MoreOptionsMenu2() { namedInState = false; }
    void Activate(Menu* deactivate) override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "MoreOptionsMenu2"; }

private:
    void TurnArrow(int corner);
};

}  // namespace pellix
