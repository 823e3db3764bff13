// Menu activation, going back, press dispatch and keyboard/pad focus between buttons.
#include "menus/Menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RawInput.h"
#include "engine/Transform.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "input/MenuNavigation.h"
#include "menus/SimpleButton.h"
#include "presentation/GameCamera.h"
#include "startup/Loader.h"

namespace pellix {
namespace {
using Kavra::KavraInput;

std::vector<Menu*>& Registry() {
    static std::vector<Menu*> menus;
    return menus;
}
unsigned g_activations = 0;

// Keys and pads show the focus arrow; a finger or the mouse hides it again.
void NoteDevice(MenuNavigation& nav) {
    const int kind = RawInput::Get().lastDeviceKind;
    if (kind == 1 || kind == 4) nav.usedGamepadOrKeyboard = true;
    if (kind == 2 || kind == 3) nav.usedGamepadOrKeyboard = false;
}

// The focus arrow sits this far outside the button it points at (world units), and its
// sideways picture reaches this much further.
constexpr float kArrowGap = 14, kArrowReach = 40;
// Sideways distance counts this much more than distance along the pushed direction, so focus
// goes to the button most nearly in line.
constexpr float kAcrossWeight = 2.5f;
}  // namespace

const std::vector<Menu*>& Menu::All() {
    return Registry();
}

Menu* Menu::Latest() {
    Menu* best = nullptr;
    for (Menu* m : Registry())
        if (m->activated && m->namedInState && m->gameObject()->activeInHierarchy() &&
            (!best || m->activationSerial_ > best->activationSerial_))
            best = m;
    return best;
}

Menu* Menu::Registered(const std::string& path) {
    Loader* l = Loader::I();
    if (!l) return nullptr;
    auto it = l->cachedGameObjects.find(path);
    if (it == l->cachedGameObjects.end() || !it->second || it->second->destroyed()) return nullptr;
    return it->second->GetComponent<Menu>();
}

void Menu::RegisterAs(const std::string& path) {
    if (Loader* l = Loader::I()) l->RegisterGameObject(path, gameObject());
    activated = false;
    gameObject()->SetActive(false);
}

bool Menu::CameraMoving() {
    return GameCamera::moving;
}

bool Menu::BackKeyDown() {
    return RawInput::Get().GetKeyDown(Key::Escape);
}

void Menu::Awake() {
    Registry().push_back(this);
}

void Menu::OnDestroy() {
    std::erase(Registry(), this);
    if (Loader* l = Loader::I()) l->Forget(gameObject());
    GameCamera::RemoveResizer(this);
}

void Menu::Activate(Menu* deactivate) {
    previous = deactivate;
    gameObject()->SetActive(true);
    activated = true;
    activationSerial_ = ++g_activations;
    // A player on keys or a pad finds the focus on the first button at once, or as soon as the
    // menu is on screen: a page of the carousel activated beside the one shown waits.
    focused_ = nullptr;
    focusOnArrival_ =
        focusNavigation && MenuNavigation::I() && MenuNavigation::I()->usedGamepadOrKeyboard;
    if (MenuNavigation* nav = MenuNavigation::I()) NoteDevice(*nav);
    TakeFirstFocus();
    if (handleTransitions) {
        GameCamera* cam = GameCamera::I();
        if (moveDir.Magnitude() > 1 || !cam) {
            // Shown in front of the camera at once; the menu left goes in the same call.
            const Vec3 c = GameCamera::LayoutPosition();
            transform().SetPosition({c.x, c.y, 0});
            if (deactivate) deactivate->Deactivate();
            // No travel took place to use up a pending "go back": the next real one must not.
            GameCamera::goBackward = false;
            if (moveDir.Magnitude() > 1) return;
        } else {
            if (deactivate) deactivate->disableButtons = true;
            cam->Move(this, moveDir, deactivate);
        }
    }
    disableButtons = false;
    for (SimpleButton* b : buttons)
        if (b) b->disabled = false;
}

void Menu::Deactivate() {
    if (focused_) SetFocus(nullptr);
    gameObject()->SetActive(false);
    activated = false;
}

void Menu::OnPress(const std::string&) {}

void Menu::Resize() {
    Log::Error(kResizeNotImplemented);
}

void Menu::GoBack() {
    if (!previous) return;
    GameCamera::goBackward = true;
    previous->Activate(this);
}

void Menu::Update() {
    Dispatch();
    if (focusNavigation) Navigate();
}

void Menu::Dispatch() {
    if (!activated || disableButtons || CameraMoving()) {
        // A press completed while the menu could not take it is lost, not kept for later: a tap
        // during a travel must not fire when the camera arrives.
        for (SimpleButton* b : buttons)
            if (b && b->selected) b->selected = false;
        return;
    }
    bool earlierHeld = false;
    // Index loop: a press may open another menu, which never changes this list.
    for (size_t i = 0; i < buttons.size(); ++i) {
        SimpleButton* b = buttons[i];
        if (!b) continue;
        const bool wasTouched = b->touched;
        b->disabled = earlierHeld;
        if (b->selected && !earlierHeld) {
            b->SetState(false, false);
            OnPress(b->gameObject()->name);
            if (!activated) return;  // the press left this menu
        }
        if (wasTouched) earlierHeld = true;
    }
}

void Menu::PressButton(SimpleButton* b) {
    if (!b) return;
    b->SetState(false, false);
    if (!b->soundless && SimpleButton::sounds)
        SimpleButton::sounds->Click(SimpleButton::kClickVolume);
    OnPress(b->gameObject()->name);
}

void Menu::SetFocus(SimpleButton* b) {
    focused_ = b;
    MenuNavigation* nav = MenuNavigation::I();
    if (!nav) return;
    nav->buttons.clear();
    nav->onIndex = -1;
    for (SimpleButton* s : buttons)
        if (s && s->selectable) {
            if (s == b) nav->onIndex = int(nav->buttons.size());
            nav->buttons.push_back(s);
        }
    PlaceArrow();
}

bool Menu::Focusable(const SimpleButton* b) {
    if (!b || !b->selectable || !b->touchable || !b->gameObject()->activeInHierarchy())
        return false;
    const Camera* cam = Camera::main();
    if (!cam) return true;
    const SimpleButton::Area a = b->WorldArea();
    const Vec2 size = KaInput::ScreenSize();
    const Vec2 p = cam->WorldToScreen({(a.left + a.right) / 2, (a.top + a.bottom) / 2, 0},
                                      int(size.x), int(size.y));
    return p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y;
}

void Menu::FocusFirst() {
    for (SimpleButton* b : buttons)
        if (Focusable(b)) {
            SetFocus(b);
            return;
        }
}

void Menu::TakeFirstFocus() {
    MenuNavigation* nav = MenuNavigation::I();
    if (!focusNavigation || !nav || !nav->usedGamepadOrKeyboard) return;
    FocusFirst();
    if (focused_) focusOnArrival_ = false;
}

void Menu::PlaceArrow() {
    MenuNavigation* nav = MenuNavigation::I();
    if (!nav || !nav->arrow) return;
    const bool show = focused_ && nav->usedGamepadOrKeyboard;
    nav->arrow->gameObject()->SetActive(show);
    if (!show) return;
    const SimpleButton::Area a = focused_->WorldArea();
    const bool down = focused_->arrowDir == MenuNavigation::ArrowDir::Down;
    const float z = focused_->transform().position().z - 5;
    // A button at the window's left edge is pointed at from its right, mirrored: from the left
    // the arrow would reach out of the window.
    const float y = (a.bottom + a.top) / 2;
    bool fromRight = false;
    if (const Camera* cam = Camera::main(); cam && !down) {
        const Vec2 size = KaInput::ScreenSize();
        fromRight = cam->WorldToScreen({a.left - kArrowGap - kArrowReach, y, 0}, int(size.x),
                                       int(size.y))
                        .x < 0;
    }
    nav->arrow->localScale.x = fromRight ? -1.f : 1.f;
    nav->arrow->SetPosition(down        ? Vec3{(a.left + a.right) / 2, a.top + kArrowGap, z}
                            : fromRight ? Vec3{a.right + kArrowGap, y, z}
                                        : Vec3{a.left - kArrowGap, y, z});
    if (nav->pointSide) nav->pointSide->SetActive(!down);
    if (nav->pointDown) nav->pointDown->SetActive(down);
}

void Menu::Navigate() {
    if (!activated || disableButtons || CameraMoving()) return;
    MenuNavigation* nav = MenuNavigation::I();
    const KavraInput::IntVec2 v = KavraInput::GetNavigationVector();
    const bool select = KavraInput::IsSelectButtonDown();
    const bool onKeysBefore = !nav || nav->usedGamepadOrKeyboard;
    if (nav) {
        NoteDevice(*nav);
        if (v.x != 0 || v.y != 0 || select) nav->usedGamepadOrKeyboard = true;
    }
    const bool deviceChanged = nav && nav->usedGamepadOrKeyboard != onKeysBefore;
    if (focused_ && !Focusable(focused_)) {
        // Hidden, disabled or slid off the screen: the focus comes back to the first button
        // on screen.
        SetFocus(nullptr);
        focusOnArrival_ = true;
    }
    // Only for a player already on keys: the push that brings a player to them (and a push or
    // a select this frame) takes the first button itself, below.
    if (!focused_ && focusOnArrival_ && onKeysBefore && v.x == 0 && v.y == 0 && !select)
        TakeFirstFocus();
    // Shown or hidden as the device changed; and the button may move under the arrow (a page
    // sliding in, a bar easing into place).
    if (deviceChanged || (focused_ && nav && nav->usedGamepadOrKeyboard)) PlaceArrow();

    // The push or select that brings a player back to keys only shows where the focus is.
    if ((v.x != 0 || v.y != 0 || select) && (!focused_ || !onKeysBefore)) {
        if (!focused_) FocusFirst();
        return;
    }
    if (v.x != 0 || v.y != 0) {
        const Vec3 from = focused_->transform().position();
        SimpleButton* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (SimpleButton* b : buttons) {
            if (b == focused_ || !Focusable(b)) continue;
            const Vec3 d = b->transform().position() - from;
            const float along = d.x * float(v.x) + d.y * float(v.y);
            if (along <= 0) continue;
            const float across = std::fabs(d.x * float(v.y) - d.y * float(v.x));
            const float score = along + kAcrossWeight * across;
            if (score < bestScore) {
                bestScore = score;
                best = b;
            }
        }
        if (best) SetFocus(best);
        return;
    }
    if (select) PressButton(focused_);
}

}  // namespace pellix
