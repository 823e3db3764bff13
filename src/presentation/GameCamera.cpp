/*
 * Sizes the view to the screen and moves the camera, either in the start-up glide or in travels
 * between menu screens. Update compares the screen with the saved shape and calls UpdateSize,
 * which sets the camera's half-height and then has the listeners lay themselves out against it.
 * Move works out the direction and goal, and the Travel routine carries them out frame by frame. A
 * travel keeps running only while its serial number and target are still the current ones, so
 * Move, ArriveAt and StopAnimating end it by changing these.
 */
#include "presentation/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "input/KaInput.h"
#include "presentation/MenuScreen.h"
#include "presentation/PaletteColors.h"
#include "presentation/TallScreenOffset.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// The narrowest screen shape that still shows the whole fixed height (3:2, as width over height).
constexpr float kWidthOverHeight = 0.6666667f;
constexpr float kSizeRecheckDelay = 0.1f;
constexpr float kGlideColourRate = 10.0f;
constexpr uint32_t kDrawNothing = 0;
constexpr uint32_t kDefaultLayerOnly = 1;

float Sign(float v) {
    return v < 0 ? -1.f : 1.f;
}
}  // namespace

void GameCamera::Awake() {
    KaSingleton<GameCamera>::Awake();
    // A camera that did not become the instance stops here with trans and camera still null, which
    // makes Update and Move return at once.
    if (I() != this) return;
    trans = &transform();
    camera = gameObject()->GetComponent<Camera>();
    if (!camera) camera = gameObject()->AddComponent<Camera>();
    // The size comes first because the start position is one view height down: a half-height of
    // 480 puts the camera at y = -960.
    UpdateSize();
    if (firstScene) trans->SetPosition(GetFirstScenePosition());
}

void GameCamera::Start() {
    ForceUpdateSize(kSizeRecheckDelay);
}

void GameCamera::OnDestroy() {
    KaSingleton<GameCamera>::OnDestroy();
    // The listener list, moving and goBackward are static and would outlive the camera. A
    // duplicate that is destroyed while another instance is registered must leave them alone.
    if (I() == nullptr || I() == this) {
        resizeListeners.clear();
        leaving_ = nullptr;
        moving = false;
        goBackward = false;
    }
}

void GameCamera::Update() {
    if (!camera) return;
    if (orientation != GetOrientation() || saveWidth != Platform::ScreenWidth() ||
        saveHeight != Platform::ScreenHeight()) {
        // A frame drawn at the old size would show the world stretched.
        UpdateSize();
        camera->cullingMask = kDrawNothing;
    } else {
        // The first Update that finds the saved shape unchanged turns drawing on again.
        camera->cullingMask = kDefaultLayerOnly;
    }
}

void GameCamera::UpdateSize() {
    orientation = GetOrientation();
    saveWidth = Platform::ScreenWidth();
    saveHeight = Platform::ScreenHeight();
    const float r = GetScreenRatio();
    // r is height over width. At 3:2 the result is 480 * 1.5 * 0.667 = 480; at 16:9 it is about
    // 569, which keeps the half-width at 320. Squarer and landscape screens, and the ratio 0 of a
    // failed measurement, stay at orthoSize.
    if (camera)
        camera->orthographicSize =
            std::max(orthoSize, orthoSize * std::max(r, 1.0f) * kWidthOverHeight);
    // Copied: a screen may register or leave while it lays itself out.
    const std::vector<MenuScreen*> listeners = resizeListeners;
    for (MenuScreen* m : listeners)
        if (m) m->Resize();
}

void GameCamera::ForceUpdateSize(float time) {
    if (time == 0)
        UpdateSize();
    else
        Invoke([this] { UpdateSize(); }, time);
}

void GameCamera::AddResizer(MenuScreen* m) {
    resizeListeners.push_back(m);
}
void GameCamera::RemoveResizer(MenuScreen* m) {
    // AddResizer does not look for duplicates, so this takes out every entry of the screen.
    std::erase(resizeListeners, m);
}

void GameCamera::StartGame(float startTime) {
    StartRoutine(Glide(startTime));
}

void GameCamera::BeginAtFirstScene() {
    firstScene = true;
    // Set before the glide itself starts, so that LayoutPosition already answers with the glide's
    // end. If Awake has not run yet, trans is null and firstScene makes Awake place the camera
    // instead.
    gliding_ = true;
    if (trans) trans->SetPosition(GetFirstScenePosition());
}

Vec3 GameCamera::LayoutPosition() {
    if (GameCamera* g = I(); g && g->gliding_) return g->GetStartPosition();
    const Camera* cam = Camera::main();
    return cam ? cam->transform().position() : Vec3();
}

Routine GameCamera::Glide(float startTime) {
    float t = 0;
    const Vec3 from = GetFirstScenePosition(), to = GetStartPosition();
    gliding_ = true;
    // A startTime of 0 skips the loop, and with it the division, and goes straight to the final
    // state.
    while (t < startTime) {
        t += Time::deltaTime;
        trans->SetPosition(KaHelp::FreeLerp(from, to, Clamp01(KaHelp::Smooth(t / startTime, 2))));
        if (camera)
            camera->backgroundColor =
                Color::Lerp(camera->backgroundColor, PaletteColors::GetColor(PellixColor::COLOR_BG),
                            Clamp01(Time::deltaTime * kGlideColourRate));
        co_await NextFrame();
    }
    // The eased position and colour only approach their ends, so both are set exactly before input
    // is enabled.
    trans->SetPosition(to);
    gliding_ = false;
    if (camera) camera->backgroundColor = PaletteColors::GetColor(PellixColor::COLOR_BG);
    KaInput::disabled = false;
}

void GameCamera::Move(MenuScreen* menu, Vec3 moveDir, MenuScreen* deactivate) {
    if (!trans) return;
    const float horizontal = GetWidth(), vertical = GetMenuHeight();
    aimingAtMenu = menu;
    const unsigned serial = ++travelSerial_;
    // Going back reverses the direction that brought the screen being left into view. The flag
    // serves one move and is then cleared.
    if (goBackward) {
        moveDir = deactivate ? -deactivate->moveDir : -moveDir;
        goBackward = false;
    }
    totalMove += moveDir;
    Vec3 offset{};
    // Where the screen being left lies relative to the camera, kept so that the jump below can
    // carry it along unnoticed.
    if (deactivate) offset = deactivate->transform().position() - trans->position();
    const Vec3 start = trans->position();
    Vec3 goal{};
    // A squared length, so a direction shorter than 0.00001 counts as none. Travel uses the same
    // limit and then keeps the goal set here.
    if (moveDir.SqrMagnitude() < 1e-10f) {
        // Home: jump to the side the travels went to, then glide back, so it looks like a
        // return the way the player came.
        const float ax = std::fabs(totalMove.x), ay = std::fabs(totalMove.y);
        if (ax > ay) {
            trans->SetPosition({Sign(totalMove.x) * horizontal, 0, kDepth});
        } else if (ax < ay) {
            trans->SetPosition({0, Sign(totalMove.y) * vertical, kDepth});
        } else {
            // Equal sums, such as 0 and 0, give no side to return from: the screen is switched off
            // without a travel.
            if (deactivate) deactivate->Deactivate();
            return;
        }
        if (deactivate) deactivate->transform().SetPosition(trans->position() + offset);
        goal = {0, 0, kDepth};
        totalMove = {};
    }
    moving = true;
    leaving_ = deactivate;
    StartRoutine(Travel(menu, moveDir, deactivate, start, goal, horizontal, vertical, serial));
}

Routine GameCamera::Travel(MenuScreen* menu, Vec3 moveDir, MenuScreen* deactivate, Vec3 start,
                           Vec3 goal, float horizontal, float vertical, unsigned serial) {
    float elapsed = 0;
    bool deactivated = false;
    const bool going = moveDir.SqrMagnitude() >= 1e-10f;
    for (;;) {
        // Tested before the time advances, so the step that uses up the time is still shown for a
        // frame before the camera snaps to the goal.
        if (elapsed >= kMoveTime) {
            trans->SetPosition(goal);
            moving = false;
            if (leaving_ == deactivate) leaving_ = nullptr;
            co_return;
        }
        if (going) {
            // A sideways part decides the distance. Going {0, 1, 0} from {0, 0, -700} with a
            // vertical distance of 1150 puts the menu at {0, 1150, 0} and the goal at {0, 1150,
            // -700}.
            const float d = moveDir.x != 0 ? horizontal : vertical;
            if (menu)
                menu->transform().SetPosition(
                    {start.x + moveDir.x * d, start.y + moveDir.y * d, moveDir.z * d});
            goal = start + moveDir * d;
        }
        elapsed += Time::deltaTime;
        const float s = KaHelp::Smooth(Clamp01(elapsed / kMoveTime), 1);
        // Interpolates from the current position, not from start, so each step covers a share of
        // what is left.
        trans->SetPosition(
            KaHelp::FreeLerp(trans->position(), goal, Clamp01(KaHelp::Smooth(s, 1))));
        if (!deactivated && s > 0.5f) {
            deactivated = true;
            // Forgotten before it is switched off, so that a later ArriveAt does not deactivate it
            // a second time.
            if (leaving_ == deactivate) leaving_ = nullptr;
            if (deactivate) deactivate->Deactivate();
        }
        // From 0.7 * 0.85 = 0.595 seconds on, while the camera is still settling.
        if (elapsed > kPressesAgainAt * kMoveTime) moving = false;
        co_await NextFrame();
        // Checked on resuming, before the camera is touched again. The serial also catches a new
        // move to the same menu, where the target alone would look unchanged.
        if (aimingAtMenu != menu || serial != travelSerial_) {
            // Stopped rather than superseded: nothing is moving any more.
            if (serial == travelSerial_) moving = false;
            co_return;
        }
    }
}

void GameCamera::StopAnimating() {
    // The travel notices at its next step and leaves the camera where it stands.
    aimingAtMenu = nullptr;
}

void GameCamera::ArriveAt(MenuScreen* menu, Vec3 position) {
    ++travelSerial_;  // a travel under way ends here
    moving = false;
    aimingAtMenu = menu;
    // The screen the travel was leaving goes, as it would have half-way.
    MenuScreen* leaving = leaving_;
    leaving_ = nullptr;
    // When the camera returns to the very screen it was leaving, that screen has to stay on.
    if (leaving && leaving != menu) leaving->Deactivate();
    if (trans) trans->SetPosition(position);
}

float GameCamera::GetHeight() {
    const Camera* cam = Camera::main();
    return cam ? 2 * cam->orthographicSize : 0;
}

float GameCamera::GetWidth() {
    const Camera* cam = Camera::main();
    if (!cam) return 0;
    return GetHeight() * cam->EffectiveAspect(Platform::ScreenWidth(), Platform::ScreenHeight());
}

float GameCamera::GetMenuHeight() {
    return KaHelp::FreeLerp(kVertDist, kVertDistTall, TallScreenOffset::GetTallness(false));
}

// Offsets of one full view, counter-clockwise from the top: 1 above, 2 left, 3 below, 4 right. Any
// other number gives no offset.
Vec3 GameCamera::GetOffscreenPosition(int moveDir) {
    switch (moveDir) {
        case 1:
            return {0, GetHeight(), 0};
        case 2:
            return {-GetWidth(), 0, 0};
        case 3:
            return {0, -GetHeight(), 0};
        case 4:
            return {GetWidth(), 0, 0};
        default:
            return {};
    }
}

ScreenOrientation GameCamera::GetOrientation() {
    return Platform::Services().Orientation();
}

void GameCamera::GetScreenWidthHeightPixels(int& width, int& height) {
    width = Platform::ScreenWidth();
    height = Platform::ScreenHeight();
    const bool landscape = GetOrientation() == ScreenOrientation::Landscape;
    // The reported size can disagree with the orientation: 1920 by 1080 in portrait becomes 1080
    // by 1920.
    if ((landscape && width < height) || (!landscape && height < width)) std::swap(width, height);
}

float GameCamera::GetScreenRatio() {
    int w = 0, h = 0;
    GetScreenWidthHeightPixels(w, h);
    if (w == 0) {
        Log::Error("Returned screen width is 0!");
        return 0;
    }
    return static_cast<float>(h) / static_cast<float>(w);
}

}  // namespace pellix
