#pragma once
// The game's action set: the maps "Menu" and "Game" and their actions, bound to the keys, pad
// buttons and sticks of the controls in force (the table in docs/CONTROLS.md).
#include "input/InputAction.h"

namespace pellix {

struct GameActions {
    static constexpr const char* kMenuSelect = "Menu/Select";
    static constexpr const char* kMenuBack = "Menu/Back";
    static constexpr const char* kMenuNavigate = "Menu/Navigate";
    static constexpr const char* kMenuCategoryLeft = "Menu/CategoryLeft";
    static constexpr const char* kMenuCategoryRight = "Menu/CategoryRight";
    static constexpr const char* kMenuCancel = "Menu/Cancel";
    static constexpr const char* kMenuScrollY = "Menu/ScrollY";
    static constexpr const char* kGameTogglePreview = "Game/Toggle Preview";
    static constexpr const char* kGameMove = "Game/Move";
    static constexpr const char* kGameMoveStick = "Game/Move Stick";
    static constexpr const char* kGameGotoMenu = "Game/Goto Menu";
    static constexpr const char* kGameGotoStats = "Game/Goto Stats";

    static void Build(InputActionAsset& asset);
};

}  // namespace pellix
