#pragma once
// The menus' part of script state queries: "menu" (the latest active menu's class name or
// null), "menus" (every active menu) and "buttons" (each button of an active menu with its hit
// rectangle in window pixels), so a script or a bot presses any button by a real tap.
#include <string>

namespace pellix {

namespace MenuState {
void Register();
std::string MenuJson();
std::string MenusJson();
std::string ButtonsJson();
}  // namespace MenuState

}  // namespace pellix
