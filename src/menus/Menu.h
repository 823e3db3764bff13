#pragma once
// Base of every screen other than the board: owns its buttons in press priority order, shows
// itself by moving the camera in its own direction (or at once), and dispatches a completed
// press to OnPress by the button's object name. Menus that take keyboard and pad focus move it
// between their selectable buttons with "Menu/Navigate" and press with "Menu/Select".
#include <string>
#include <vector>

#include "presentation/MenuScreen.h"

namespace pellix {

class SimpleButton;

class Menu : public MenuScreen {
public:
    static constexpr const char* kResizeNotImplemented = "ERROR: RESIZE NOT IMPLEMENTED";
    // Menus dispatch after their buttons read the touches, before the board takes moves.
    static constexpr int kExecutionOrder = -10;

    Menu() { executionOrder = kExecutionOrder; }

    std::vector<SimpleButton*> buttons;  // press priority order
    bool activated = false;
    bool handleTransitions = true;
    bool disableButtons = false;
    // Keyboard and pad focus between `selectable` buttons (dialogs and the screens after them;
    // the title screen and the mid-game bar use their own actions).
    bool focusNavigation = false;
    // Whether the state's "menu" may name it (the carousel's own pages say no).
    bool namedInState = true;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    virtual void Activate(Menu* deactivate);
    void Deactivate() override;
    virtual void OnPress(const std::string& button);
    void Resize() override;
    // The name scripts and bots see: the class name ("MainMenu", "ConfirmMenu" ...).
    virtual const char* MenuName() const = 0;

    Menu* previousMenu() const { return previous; }
    // Returns to the menu this one was entered from, the way the camera came.
    void GoBack();
    // The button the keyboard focus is on, or none.
    SimpleButton* focusedButton() const { return focused_; }
    // Order of activation across all menus: the state's "menu" is the latest still active.
    unsigned activationSerial() const { return activationSerial_; }

    // Every menu in the scene, for the state report and tests.
    static const std::vector<Menu*>& All();
    static Menu* Latest();  // the most recently activated menu still active and named

    // The menu registered with the loader under a resource path, or none (nothing is built).
    static Menu* Registered(const std::string& path);
    // Registers this menu's object under `path` and hides it, as menus of a loaded scene do.
    void RegisterAs(const std::string& path);

    // Whether menus may take presses now (camera at rest).
    static bool CameraMoving();
    // The back key of the device: Escape on the desktop.
    static bool BackKeyDown();

protected:
    Menu* previous = nullptr;
    // The base per-frame step: press dispatch, then focus navigation.
    void Dispatch();
    void Navigate();
    void PressButton(SimpleButton* b);  // as a completed touch would
    void ClearFocus() { SetFocus(nullptr); }

private:
    void SetFocus(SimpleButton* b);
    void PlaceArrow();
    // Selectable, shown, touchable and with its middle inside the window.
    static bool Focusable(const SimpleButton* b);
    void FocusFirst();
    // The first button's focus for a player on keys or a pad, once the menu is on screen.
    void TakeFirstFocus();
    SimpleButton* focused_ = nullptr;
    bool focusOnArrival_ = false;
    unsigned activationSerial_ = 0;
};

}  // namespace pellix
