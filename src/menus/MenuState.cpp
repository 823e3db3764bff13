// State report of the menus.
#include "menus/MenuState.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/StateRegistry.h"
#include "input/KaInput.h"
#include "menus/Menu.h"
#include "menus/SimpleButton.h"

namespace pellix::MenuState {
namespace {
// Builds the JSON texts that state queries get about the menus. Register hands over three
// functions, and each reads the live menu registry when called and keeps nothing between calls.
// Both lists take a menu only when it is activated and its object is active in the hierarchy, so
// one under a hidden parent is left out.
bool Showing(const Menu* m) {
    return m->activated && m->gameObject()->activeInHierarchy();
}
}  // namespace

void Register() {
    StateRegistry::Register("menu", [] { return MenuJson(); });
    StateRegistry::Register("menus", [] { return MenusJson(); });
    StateRegistry::Register("buttons", [] { return ButtonsJson(); });
}

std::string MenuJson() {
    const Menu* m = Menu::Latest();
    // Dumping a string adds the JSON quotes, so a name comes out quoted and no menu as a bare
    // null.
    return m ? nlohmann::json(m->MenuName()).dump() : "null";
}

std::string MenusJson() {
    std::vector<const Menu*> shown;
    for (const Menu* m : Menu::All())
        if (Showing(m)) shown.push_back(m);
    // The last entry can differ from "menu", because pages with namedInState off are listed here
    // too.
    std::sort(shown.begin(), shown.end(), [](const Menu* a, const Menu* b) {
        return a->activationSerial() < b->activationSerial();
    });
    auto j = nlohmann::json::array();
    for (const Menu* m : shown) j.push_back(m->MenuName());
    return j.dump();
}

std::string ButtonsJson() {
    auto j = nlohmann::json::array();
    const Camera* cam = Camera::main();
    if (!cam) return j.dump();
    // The window size the touches are read in, so a tap at a rectangle's centre lands on it.
    const Vec2 size = KaInput::ScreenSize();
    const int w = int(size.x), h = int(size.y);
    for (const Menu* m : Menu::All()) {
        if (!Showing(m)) continue;
        for (const SimpleButton* b : m->buttons) {
            if (!b || !b->gameObject()->activeInHierarchy()) continue;
            const SimpleButton::Area a = b->WorldArea();
            const Vec2 tl = cam->WorldToScreen({a.left, a.top, 0}, w, h);
            const Vec2 br = cam->WorldToScreen({a.right, a.bottom, 0}, w, h);
            // The rectangle is corner plus size: corners at (100, 50) and (180, 90) give 100, 50,
            // 80, 40. Untouchable or disabled buttons stay listed and carry their flags.
            j.push_back({{"menu", m->MenuName()},
                         {"name", b->gameObject()->name},
                         {"rect", {tl.x, tl.y, br.x - tl.x, br.y - tl.y}},
                         {"touchable", b->touchable},
                         {"disabled", b->disabled},
                         {"focused", m->focusedButton() == b}});
        }
    }
    return j.dump();
}

}  // namespace pellix::MenuState
