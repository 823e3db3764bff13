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
    // Each layout's middle piece stretches up to the join with the bar (the cap).
    Transform *shortMiddle = nullptr, *shortCap = nullptr;
    Transform *tallMiddle = nullptr, *tallCap = nullptr;
    static constexpr float kPreviewMiddleHeight = 90;  // a middle piece at scale 1
    static constexpr float kPreviewJoinOverlap = 2;    // and how far it reaches into the bar
    // How far the preview's pocket lies below the bar's lower line (the scene measures it; it is
    // below zero where the pocket reaches into the bar).
    float previewStretch = 0;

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
    // Stretches the short layout's (or the tall one's) middle piece up to the bar.
    void SetShortLength(bool stayShort);
    bool usingShortLayout() const { return nextShort && nextShort->activeSelf(); }
    // The frame's middle piece rises this far at a game's end: at least out of the window.
    void SetFleeHeight(float height) { fleeHeight = height; }
    float FleeHeight() const { return fleeHeight; }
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
