#pragma once
// Gives a button the pictures of this platform: the default pair, then the Android pair where
// it is usable (the iOS pair is kept as data only).
#include "engine/Component.h"
#include "menus/ButtonData.h"

namespace pellix {

class SimpleButton;

class ReplaceButton : public Component {
public:
    ReplaceButton() { frameCalls = false; }

    SimpleButton* button = nullptr;  // the button on the same object when not set
    ButtonData defaultButton;
    ButtonData iOSButton;
    ButtonData androidButton;

    void Awake() override;
};

}  // namespace pellix
