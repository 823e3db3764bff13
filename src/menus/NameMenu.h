#pragma once
// Name entry after a counted game: a plaque arrives from the side opposite to the last move
// over a dark veil, the player types (through the platform's text input: the on-screen keyboard
// where there is one, input methods with their composition shown), and Return, Escape or the
// application pausing commits once: the name is stored, the score recorded, the plaque leaves
// and the "more" menu follows.
#include <string>

#include "menus/Menu.h"

namespace pellix {

class LetterSpacer;
class Pellix;
class Transform;
class SolidRect;

class NameMenu : public Menu {
public:
    static constexpr float kVeilAlpha = 0.8f;
    static constexpr float kTowardsCamera = 360;
    static constexpr float kBlink = 0.5f;
    static constexpr float kLeaveDelay = 0.5f;
    static constexpr float kSpawnSoundAt = 0.6f;
    static constexpr float kArabicCursorGap = 10;

    SolidRect* blackness = nullptr;
    Transform* plaque = nullptr;
    Transform* plaqueExit = nullptr;
    Transform* plaqueTarget = nullptr;  // where the plaque rests
    LetterSpacer* cursor = nullptr;
    LetterSpacer* field = nullptr;
    float fadeTime = 0.25f;
    float moveTime = 1;
    int maxCharacters = 16;
    Pellix* controller = nullptr;

    NameMenu() { moveDir = {0, 0, 2}; }  // in front of the camera, no travel

    void Awake() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void OnApplicationPause(bool paused) override;
    const char* MenuName() const override { return "NameMenu"; }

    static NameMenu* Load();
    // The player's name on this device ("Name" + the device's local id); empty when none.
    static std::string GetName();
    // What the plaque starts with: the stored name, else the last one typed, else the
    // translated default.
    static std::string InitialName();

    void SetText(const std::string& t);
    // Commits the name (once): stored, the score recorded, the plaque leaves.
    void Done();
    const std::string& text() const { return text_; }
    bool cursorShown() const { return cursorShown_; }
    bool gone() const { return gone_; }

    // Where the game goes after the name: the "more" menu when it exists; until then the next
    // game starts.
    static void ShowMoreMenu(Menu* from);

private:
    Routine VeilIn();
    Routine MoveIn();
    Routine Blink();
    Routine Leave();
    void ShowField();
    void PlaceCursor();
    std::string text_;
    std::string composition_;
    bool firstTime_ = true;
    bool flashCursor_ = false;
    bool cursorShown_ = false;
    bool gone_ = false;
    bool keyboardDeployed_ = false;
    bool arabic_ = false;
    Vec3 target_{};
    float depth_ = 0;  // the built depth, in front of the board
};

}  // namespace pellix
