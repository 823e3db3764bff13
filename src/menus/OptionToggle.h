#pragma once
// One switch of the option pages: a button whose pictures say on or off and a circle beside it.
#include <string>

namespace pellix {

class GameObject;
class SimpleButton;
class TwoDeeSprite;

struct OptionToggle {
    std::string name;  // picks the pictures: "pellix_btn_" + name + "On" / "Off"
    GameObject* container = nullptr;
    TwoDeeSprite* circle = nullptr;
    SimpleButton* button = nullptr;
    bool shown = false;  // the state the pictures show

    void SetState(bool state);
    void Hide();
    // The button's up picture for a state ("savescore" has no "Off" picture of its own).
    static std::string UpTexture(const std::string& name, bool state);
};

}  // namespace pellix
