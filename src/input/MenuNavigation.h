#pragma once
// The state of the keyboard and pad focus pointer in menus: which button it points at, how the
// buttons lie on a grid, and whether the player steers with keys or a pad at all.
#include <map>
#include <utility>
#include <vector>

#include "util/KaSingleton.h"

namespace pellix {

class SimpleButton;
class Transform;
class GameObject;

class MenuNavigation : public KaSingleton<MenuNavigation> {
public:
    enum class ArrowDir : int32_t { Right = 0, Down = 1 };

    Transform* arrow = nullptr;       // the pointer
    GameObject* pointSide = nullptr;  // its picture pointing sideways
    GameObject* pointDown = nullptr;  // its picture pointing down
    std::vector<SimpleButton*> buttons;
    int onIndex = -1;
    std::map<std::pair<int, int>, int> navDict;  // grid cell -> button index
    bool pressingButton = false;
    bool usedGamepadOrKeyboard = false;

    // Installed by the camera: true while it travels between menus.
    static inline bool (*cameraMoving)() = nullptr;

    bool isArrowActive() const;

    void Awake() override;
};

}  // namespace pellix
