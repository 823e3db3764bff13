#pragma once
// The frame around the board during play: a top bar with "Pause" and "Stats" (working only
// while the board takes moves) and the next-card preview's backing in a short or tall layout,
// and three frame pieces that fly off when a game ends. Leaving it while a game is in play
// pauses that game.
#include <string>

#include "menus/Menu.h"

namespace pellix {

class Transform;

class MidgameMenu : public Menu {
public:
    static constexpr float kAnimTime = 0.75f;
    // Screens taller than this (height over width) use the short preview layout.
    static constexpr float kShortLayoutRatio = 1.8f;

    Transform* topBar = nullptr;
    Transform *leftTrans = nullptr, *rightTrans = nullptr, *midTrans = nullptr;
    Transform* mainMenuTopBar = nullptr;
    GameObject* statusCover = nullptr;
    GameObject *nextTall = nullptr, *nextShort = nullptr;
    Transform *shortMiddle = nullptr, *shortCap = nullptr;

    void Awake() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void Deactivate() override;
    void OnPress(const std::string& button) override;
    void Resize() override;
    const char* MenuName() const override { return "MidgameMenu"; }

    void QuickShow();
    // The bar in its place at once, for a menu that has just activated the bar itself (a second
    // activation would start a new camera travel that leaves the screen behind it active).
    void ShowBarAtOnce();
    void QuickHide();
    void HideBar();
    void ShowBar();
    void Flee();
    void QuickFlee();
    void Appear1();
    void Appear2();
    Vec3 GetTopBarPosition() const;
    Vec3 GetTopBarOffscreenPosition() const;
    void SetShortLength(bool stayShort);
    bool usingShortLayout() const { return nextShort && nextShort->activeSelf(); }

    // The short layout's stretch for a screen: the cap's height above the middle piece.
    static float ShortLength(bool stayShort, float tallness, float heightPixels, float dpi);
    // Which preview layout a screen shape takes.
    static bool UsesShortLayout(int widthPixels, int heightPixels) {
        return widthPixels > 0 && float(heightPixels) / float(widthPixels) > kShortLayoutRatio;
    }

    Routine ShowBarCo();

private:
    Routine FleeCo();
    Routine Appear1Co();
    Routine Appear2Co();
    float fleeHeight = 350;
    // The menu showing a registered one of `path`, or only saving when that menu is not built.
    void LeaveFor(const std::string& path);
};

}  // namespace pellix
