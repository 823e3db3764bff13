// The mid-game bar: showing and hiding, the frame pieces' animations, the preview layouts and
// the bar's presses and keys.
#include "menus/MidgameMenu.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "input/KavraInput.h"
#include "menus/MenuPaths.h"
#include "menus/NewCardMenu.h"
#include "menus/SimpleButton.h"
#include "presentation/EmotionCore.h"
#include "presentation/GameCamera.h"
#include "presentation/TallScreenOffset.h"
#include "startup/Initialize.h"
#include "startup/Loader.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
using Kavra::KavraInput;

// Moves the mid-game bar and its frame pieces, picks the short or tall preview, and turns presses
// and keys into leaving for another menu. The bar slides as a whole through topBar, while the
// middle piece and the two sides fly off and return through localPosition, with zero as their rest
// place. Middle and sides each have an away flag, a settled flag and a serial; a new motion raises
// the serial, and a coroutine holding an older number lets go of the piece. Update keeps settled
// pieces at their away places, which may shift with the window.
float Eased(float t) {
    // Clamped on the way in, so a last frame that overshoots kAnimTime gives the same value as
    // kAnimTime itself.
    return Clamp01(KaHelp::Smooth(Clamp01(t / MidgameMenu::kAnimTime), 2));
}
void Recalculate(Transform* t) {
    if (!t) return;
    if (auto* offset = t->gameObject()->GetComponent<TallScreenOffset>()) offset->Calculate(false);
}
}  // namespace

void MidgameMenu::Awake() {
    Menu::Awake();
    GameCamera::AddResizer(this);
    if (Pellix* p = Pellix::I()) p->ui.midMenu = this;
}

void MidgameMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    for (Transform* t : {leftTrans, rightTrans, midTrans})
        if (t) t->localPosition = {};
    // Clearing the flags stops HoldAwayPieces, and the raised serials stop any flight still
    // running, so nothing pulls the pieces from rest again.
    midAway_ = sidesAway_ = false;
    ++midSerial_;
    ++sidesSerial_;
    // Has to follow the base Activate, since Resize returns at once while the bar is not
    // activated.
    Resize();
}

void MidgameMenu::Deactivate() {
    // Read before the base call clears it, so deactivating a bar that is already inactive does not
    // exit the game.
    const bool wasShowing = activated;
    Menu::Deactivate();
    // Leaving the bar in play pauses the game (saved, board cleared until it is loaded again).
    if (wasShowing && Pellix::state == GameState::PLAYING && !GameSeams::Tutorial().IsActive() &&
        Initialize::gameReady)
        if (Pellix* p = Pellix::I()) p->ExitGame(true);
}

// Uses the title bar's rest place, taken through its parent into world space, rather than where
// that bar is now, so the result holds while the title slides. Without a title bar, topBar's
// current height and depth serve; x is always 0.
Vec3 MidgameMenu::GetTopBarPosition() const {
    Vec3 p;
    if (mainMenuTopBar && mainMenuTopBar->parent())
        p = mainMenuTopBar->parent()->TransformPoint(topBarRest);
    else if (topBar)
        p = topBar->position();
    return {0, p.y, p.z};
}

float MidgameMenu::SlideDistance() {
    return GameCamera::GetWidth() + kBarOverreach;
}

// Lies to the left of the rest place: with x at 0 and a slide distance of 900, x is -900.
Vec3 MidgameMenu::GetTopBarOffscreenPosition() const {
    return GetTopBarPosition() - Vec3(SlideDistance(), 0, 0);
}

void MidgameMenu::QuickShow() {
    Activate(nullptr);
    ShowBarAtOnce();
}

void MidgameMenu::ShowBarAtOnce() {
    if (topBar) topBar->SetPosition(GetTopBarPosition());
    Recalculate(topBar);
}

void MidgameMenu::QuickHide() {
    if (topBar) topBar->SetPosition(GetTopBarOffscreenPosition());
    // This runs the override above, so hiding the bar during play also exits the game.
    Deactivate();
}

void MidgameMenu::HideBar() {
    QuickHide();
}

void MidgameMenu::ShowBar() {
    StartRoutine(ShowBarCo());
}

Routine MidgameMenu::ShowBarCo() {
    for (float t = 0;; t += Time::deltaTime) {
        // Both ends are taken each frame: the window may change its size meanwhile.
        if (topBar)
            topBar->SetPosition(
                KaHelp::FreeLerp(GetTopBarOffscreenPosition(), GetTopBarPosition(), Eased(t)));
        // Tested after the step, so the frame that reaches kAnimTime still places the bar before
        // the loop ends.
        if (t >= kAnimTime) break;
        co_await NextFrame();
    }
}

// The pieces' places away are taken each frame: the window may change its size meanwhile, and
// the middle piece's height follows the preview tab.
void MidgameMenu::Flee() {
    midAway_ = sidesAway_ = true;
    // Not settled until FleeCo finishes; otherwise HoldAwayPieces would jump the pieces to their
    // away places on the next Update.
    midSettled_ = sidesSettled_ = false;
    StartRoutine(FleeCo(++midSerial_, ++sidesSerial_));
}

// A piece another animation has taken over since is left to that one.
Routine MidgameMenu::FleeCo(unsigned midSerial, unsigned sidesSerial) {
    for (float t = 0;; t += Time::deltaTime) {
        const float s = Eased(t);
        if (sidesSerial == sidesSerial_) {
            if (leftTrans) leftTrans->localPosition = KaHelp::FreeLerp(Vec3(), LeftAway(), s);
            if (rightTrans) rightTrans->localPosition = KaHelp::FreeLerp(Vec3(), RightAway(), s);
        }
        if (midSerial == midSerial_ && midTrans)
            midTrans->localPosition = KaHelp::FreeLerp(Vec3(), MidAway(), s);
        if (t >= kAnimTime) break;
        co_await NextFrame();
    }
    if (midSerial == midSerial_) midSettled_ = true;
    if (sidesSerial == sidesSerial_) sidesSettled_ = true;
}

void MidgameMenu::QuickFlee() {
    midAway_ = sidesAway_ = true;
    ++midSerial_;
    ++sidesSerial_;
    midSettled_ = sidesSettled_ = true;
    // Places the pieces now instead of waiting for the next Update.
    HoldAwayPieces();
}

void MidgameMenu::HoldAwayPieces() {
    if (midAway_ && midSettled_ && midTrans) midTrans->localPosition = MidAway();
    if (sidesAway_ && sidesSettled_) {
        if (leftTrans) leftTrans->localPosition = LeftAway();
        if (rightTrans) rightTrans->localPosition = RightAway();
    }
}

Vec3 MidgameMenu::LeftAway() {
    return GameCamera::GetOffscreenPosition(2);
}
Vec3 MidgameMenu::RightAway() {
    return GameCamera::GetOffscreenPosition(4);
}
Vec3 MidgameMenu::MidAway() const {
    return {0, fleeHeight, 0};
}

void MidgameMenu::Appear1() {
    // The sides wait away while the middle piece comes down.
    midAway_ = false;
    sidesAway_ = sidesSettled_ = true;
    ++sidesSerial_;
    HoldAwayPieces();
    StartRoutine(Appear1Co(++midSerial_));
}

Routine MidgameMenu::Appear1Co(unsigned serial) {
    // If this started with serial 5 and Flee raises it to 6, the loop ends on its next resume
    // without moving the piece.
    for (float t = 0; serial == midSerial_; t += Time::deltaTime) {
        if (midTrans) midTrans->localPosition = KaHelp::FreeLerp(MidAway(), Vec3(), Eased(t));
        if (t >= kAnimTime) break;
        co_await NextFrame();
    }
}

void MidgameMenu::Appear2() {
    // Releases the sides from HoldAwayPieces, which has kept them away since Appear1 and would
    // undo each step of the slide.
    sidesAway_ = false;
    StartRoutine(Appear2Co(++sidesSerial_));
}

Routine MidgameMenu::Appear2Co(unsigned serial) {
    for (float t = 0; serial == sidesSerial_; t += Time::deltaTime) {
        const float s = Eased(t);
        if (leftTrans) leftTrans->localPosition = KaHelp::FreeLerp(LeftAway(), Vec3(), s);
        if (rightTrans) rightTrans->localPosition = KaHelp::FreeLerp(RightAway(), Vec3(), s);
        if (t >= kAnimTime) break;
        co_await NextFrame();
    }
}

void MidgameMenu::SetShortLength(bool stayShort) {
    Transform* middle = stayShort ? shortMiddle : tallMiddle;
    Transform* cap = stayShort ? shortCap : tallCap;
    const float c = previewStretch;
    if (cap) cap->localPosition = {0, c, cap->localPosition.z};
    // The cap follows a negative stretch, but the middle counts it as 0 and keeps the overlap's
    // length. If the overlap were 2 and the middle's height 16, a stretch of 30 would give a scale
    // of 2.
    if (middle)
        middle->localScale = {1, (std::max(c, 0.0f) + kPreviewJoinOverlap) / kPreviewMiddleHeight,
                              1};
}

void MidgameMenu::Resize() {
    if (!activated) return;
    if (statusCover) statusCover->SetActive(false);
    int w = 0, h = 0;
    GameCamera::GetScreenWidthHeightPixels(w, h);
    const bool useShort = UsesShortLayout(w, h);
    if (nextShort) nextShort->SetActive(useShort);
    if (nextTall) nextTall->SetActive(!useShort);
    SetShortLength(useShort);
    Recalculate(mainMenuTopBar);
}

void MidgameMenu::LeaveFor(const std::string& path) {
    Pellix* p = Pellix::I();
    if (!p) return;
    p->SaveGameForReal();
    Loader* l = Loader::I();
    if (!l) return;
    // Until the carousel and the statistics screen exist, pausing only saves the game.
    l->WaitForAsyncLoad(Loader::kMenuScene, [this, path] {
        Menu* next = Registered(path);
        // Checked when the callback runs, because the bar may have been left while the scene was
        // loading.
        if (!next || !activated) return;
        // Must come before Activate: that can deactivate this bar, and Deactivate exits the game
        // if it still finds PLAYING.
        Pellix::state = GameState::HOLD;
        next->Activate(this);
    });
}

void MidgameMenu::OnPress(const std::string& button) {
    // Keys arrive here through Update as well, so both ways in share this test, and once LeaveFor
    // has set HOLD further presses do nothing.
    if (Pellix::state != GameState::PLAYING || GameSeams::Tutorial().IsActive()) return;
    if (button == "Pause") {
        LeaveFor(MenuPaths::kMore);
    } else if (button == "Stats") {
        if (Pellix* p = Pellix::I()) p->RecountScore();
        LeaveFor(MenuPaths::kStatsGame);
    }
}

void MidgameMenu::Update() {
    HoldAwayPieces();
    // Calls Dispatch rather than Menu::Update, so there is no focus navigation and the select key
    // is free for the voices below.
    Dispatch();
    // Done before the early return, so the buttons follow canMove even while the new-card screen
    // is up.
    for (SimpleButton* b : buttons)
        if (b) b->touchable = Pellix::canMove;
    // The new-card screen takes the keys while it is up: the Escape that sends it away must not
    // pause the game behind it.
    if (!activated || NewCardMenu::Showing()) return;
    if (!CameraMoving() && BackKeyDown()) OnPress("Pause");
    // Tests activated again because Escape may just have left the bar. Pause goes before stats,
    // and select counts only when neither was triggered.
    if (activated && !CameraMoving()) {
        if (KavraInput::IsActionTriggered("Game/Goto Menu"))
            OnPress("Pause");
        else if (KavraInput::IsActionTriggered("Game/Goto Stats"))
            OnPress("Stats");
        else if (KavraInput::IsSelectButtonDown())
            if (EmotionCore* voices = EmotionCore::I()) voices->PlayRandom();
    }
}

}  // namespace pellix
