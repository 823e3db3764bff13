#pragma once
// The controls page of the "more" carousel: one row per control with its keys and its pad
// buttons. Pressing a row's key (or pad) button waits for the next key (or pad button) and binds
// it; a clash or a reserved key is refused with a message, Escape gives up waiting, "Reset"
// restores every default. The bindings are kept on this device.
#include <array>
#include <string>
#include <vector>

#include "input/ControlBindings.h"
#include "menus/Menu.h"
#include "menus/SimpleButton.h"

namespace pellix {

class LetterSpacer;
class SimpleButton;

class ControlsMenu : public Menu {
public:
    struct Row {
        SimpleButton* keyButton = nullptr;
        SimpleButton* padButton = nullptr;
        LetterSpacer* keyText = nullptr;
        LetterSpacer* padText = nullptr;
    };
    std::array<Row, kControlCount> rows{};
    SimpleButton* resetButton = nullptr;
    LetterSpacer* message = nullptr;
    // The rows, message and button, scaled down to fit a short view between the bars.
    Transform* content = nullptr;
    float contentTop = 0, contentBottom = 0;       // at scale 1, in the page's units
    float reservedTop = 0, reservedBottom = 0;     // the view's edges the bars and hints take

    struct Fit {
        float scale = 1, y = 0;
    };
    static Fit FitContent(float viewHeight, float top, float bottom, float reservedTop,
                          float reservedBottom);

    // The buttons' object names: "ControlKey_Up", "ControlPad_Up" …, and "ResetControls".
    static std::string KeyButtonName(Control c);
    static std::string PadButtonName(Control c);
    // What the page calls a key or a pad input ("Enter", "L Shift", "LB", "D-pad Up" …).
    static std::string KeyLabel(Key k);
    static std::string PadLabel(PadInput p);
    // The text a row shows for its keys or buttons: labels joined by ", ".
    static std::string KeysText(const ControlBindings::Binding& b);
    static std::string PadsText(const ControlBindings::Binding& b);
    // Translation keys of a control's name ("Controls_Up" …).
    static std::string NameKey(Control c);

    ControlsMenu() {
        namedInState = false;
        focusNavigation = true;  // choosing a row by keys or a pad, not only by touch
    }
    void Activate(Menu* deactivate) override;
    void Deactivate() override;
    void Update() override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "ControlsMenu"; }

    // Whether the page owns the keys now: waiting for a new one, or for the one pressed to be
    // let go (the carousel does not page and Escape does not leave meanwhile).
    bool capturing() const { return waiting_ != Control::Count || holdUntilReleased_; }
    // The "controls" state member: what waits, the message, every binding.
    std::string StateJson() const;
    static ControlsMenu* Current();

private:
    void Listen(Control c, bool pad);
    void Finish(const ControlBindings::Result& r, const std::string& what);
    void Say(const std::string& text);
    void ShowRows();
    bool AnyHeld() const;
    void FitToView();
    float fittedHeight_ = -1;
    std::vector<TouchRect> baseRects_;

    Control waiting_ = Control::Count;
    bool waitingPad_ = false;
    int waitFrames_ = 0;  // the press that asked is not the answer
    bool holdUntilReleased_ = false;
    std::string messageText_;
};

}  // namespace pellix
