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
    // The bars run this much wider than the view (half of it past each edge). A bar sliding
    // out of the view goes by the view's width and this, so two bars sliding one after the
    // other meet edge to edge and their shadows never lie over each other.
    static constexpr float kBarOverreach = 40;
    static float SlideDistance();
    // Screens taller than this (height over width) use the short preview layout.
    static constexpr float kShortLayoutRatio = 1.8f;

    Transform* topBar = nullptr;
    Transform *leftTrans = nullptr, *rightTrans = nullptr, *midTrans = nullptr;
    Transform* mainMenuTopBar = nullptr;
    // Where the title bar rests in its menu for the view's present size (the layout sets it on
    // every size change): the bar stands there too, wherever the title bar has slid to since.
    Vec3 topBarRest{};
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
    Routine FleeCo(unsigned midSerial, unsigned sidesSerial);
    Routine Appear1Co(unsigned serial);
    Routine Appear2Co(unsigned serial);
    // Pieces that have flown away stay out of the window for its present size.
    void HoldAwayPieces();
    static Vec3 LeftAway();
    static Vec3 RightAway();
    Vec3 MidAway() const;
    float fleeHeight = 350;
    // Whether the middle piece and the side pieces are away (or on their way), and whether
    // they have arrived there; a serial per piece tells its latest animation.
    bool midAway_ = false, sidesAway_ = false;
    bool midSettled_ = false, sidesSettled_ = false;
    unsigned midSerial_ = 0, sidesSerial_ = 0;
    // The menu showing a registered one of `path`, or only saving when that menu is not built.
    void LeaveFor(const std::string& path);
};

}  // namespace pellix
