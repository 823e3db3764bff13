// The controls page: rows of keys and pad buttons, waiting for a new one, refusing clashes.
#include "menus/ControlsMenu.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/RawInput.h"
#include "engine/Transform.h"
#include "presentation/GameCamera.h"
#include "menus/MoreMasterMenu.h"
#include "menus/SimpleButton.h"
#include "persistence/KaRemember.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix {
namespace {

// Lets the player give each control a new key or pad input. A row's button reaches OnPress, which
// calls Listen; Update then polls the raw input, tries the binding and hands the result to Finish,
// which commits a change and shows a message. waiting_ holds the control being rebound, and
// Control::Count means that none is. FitToView shrinks the page to the view's height. This pointer
// is the page activated last, null once that page is deactivated.
ControlsMenu* current = nullptr;
// A row's button is named by one of these prefixes and the control's name. OnPress builds the same
// names to find the row, so the buttons in the layout must match them.
constexpr const char* kKeyPrefix = "ControlKey_";
constexpr const char* kPadPrefix = "ControlPad_";
constexpr const char* kReset = "ResetControls";
constexpr const char* kWaitingMark = "…";
// A trigger counts as pressed past half way, as the actions read it.
constexpr float kTriggerPress = 0.5f;

std::string Translate(const std::string& key) {
    Localizer* l = Localizer::I();
    // Without a Localizer this gives an empty text, not the key.
    return l ? l->GetTranslation(key) : std::string();
}

// The pad input pressed on this frame on any pad, or none.
PadInput PressedPad(const RawInput& in) {
    for (const PadState& p : in.pads()) {
        if (!p.connected) continue;
        // Buttons are looked at before triggers, and the first connected pad with a hit wins.
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            if (p.pressed[size_t(b)]) return PadInput::Of(static_cast<PadButton>(b));
        // A trigger is judged by its position and not by a change since the last frame.
        for (PadAxis a : {PadAxis::TriggerLeft, PadAxis::TriggerRight})
            if (p.axes[size_t(a)] >= kTriggerPress) return PadInput::Trigger(a);
    }
    return {};
}

Key PressedKey(const RawInput& in) {
    // Spares the walk over all keys on frames without a press. When two keys go down in the same
    // frame, the one with the lower number is taken.
    if (!in.anyKeyDown()) return Key::Unknown;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (in.GetKeyDown(static_cast<Key>(k))) return static_cast<Key>(k);
    return Key::Unknown;
}

}  // namespace

std::string ControlsMenu::KeyButtonName(Control c) {
    return kKeyPrefix + std::string(ControlBindings::Name(c));
}
std::string ControlsMenu::PadButtonName(Control c) {
    return kPadPrefix + std::string(ControlBindings::Name(c));
}
std::string ControlsMenu::NameKey(Control c) {
    return "Controls_" + std::string(ControlBindings::Name(c));
}

// These names are for the player's eyes; StateJson writes the plain KeyName instead.
std::string ControlsMenu::KeyLabel(Key k) {
    switch (k) {
        case Key::Return:
            return "Enter";
        case Key::KeypadEnter:
            return "Keypad Enter";
        case Key::LeftShift:
            return "L Shift";
        case Key::RightShift:
            return "R Shift";
        case Key::LeftCtrl:
            return "L Ctrl";
        case Key::RightCtrl:
            return "R Ctrl";
        case Key::LeftAlt:
            return "L Alt";
        case Key::RightAlt:
            return "R Alt";
        default:
            return KeyName(k);
    }
}

std::string ControlsMenu::PadLabel(PadInput p) {
    // Triggers are axes and have no entry in the table of buttons below, so they are answered
    // first.
    if (p.trigger == PadAxis::TriggerLeft) return "LT";
    if (p.trigger == PadAxis::TriggerRight) return "RT";
    // The positions of SDL's layout, as pads print them most often.
    static const char* const kLabels[] = {"A",       "B",       "X",          "Y",
                                          "Back",    "Guide",   "Start",      "L3",
                                          "R3",      "LB",      "RB",         "D-pad Up",
                                          "D-pad Down", "D-pad Left", "D-pad Right", "Misc",
                                          "P1",      "P2",      "P3",         "P4",
                                          "Touchpad"};
    // As an unsigned number a negative button becomes a huge index, so the one comparison below
    // catches values off either end of the table.
    const auto i = static_cast<size_t>(p.button);
    return i < std::size(kLabels) ? kLabels[i] : "";
}

std::string ControlsMenu::KeysText(const ControlBindings::Binding& b) {
    std::string out;
    // The separator goes before every label but the first: Return and LeftShift give "Enter, L
    // Shift".
    for (Key k : b.keys) out += (out.empty() ? "" : ", ") + KeyLabel(k);
    return out;
}

std::string ControlsMenu::PadsText(const ControlBindings::Binding& b) {
    std::string out;
    for (PadInput p : b.pads) out += (out.empty() ? "" : ", ") + PadLabel(p);
    return out;
}

ControlsMenu::Fit ControlsMenu::FitContent(float viewHeight, float top, float bottom,
                                           float reservedTop, float reservedBottom) {
    // Takes y = 0 as the view's centre. With a view of 1000, bars of 150 above and 50 below and
    // content from 600 down to -400, the room is 800 and the scale 0.8. The room's middle is -50,
    // so y is -50 - 100 * 0.8 = -130, and the content reaches from 350 to -450, right between the
    // bars.
    const float room = viewHeight - reservedTop - reservedBottom;
    const float height = top - bottom;
    Fit f;
    // Without room or content the default Fit stands, which also avoids a division by zero.
    if (room <= 0 || height <= 0) return f;
    f.scale = std::min(1.0f, room / height);
    // The middle of the room between the bars, and the content's middle on it.
    const float middle = (reservedBottom - reservedTop) / 2;
    f.y = middle - (top + bottom) / 2 * f.scale;
    return f;
}

void ControlsMenu::FitToView() {
    const float h = GameCamera::GetHeight();
    // Runs from every Update but works only when the height has changed. The height is not
    // remembered while content is missing, so the fit is tried again later.
    if (!content || h <= 0 || h == fittedHeight_) return;
    fittedHeight_ = h;
    // The rectangles are copied before the first scaling, and later fits start from the copies.
    // Scaling the live ones again would add up: 0.8 twice gives 0.64. A null button still takes a
    // place, so that the indices agree.
    if (baseRects_.size() != buttons.size()) {
        baseRects_.clear();
        for (SimpleButton* b : buttons) baseRects_.push_back(b ? b->touchRect : TouchRect{});
    }
    const Fit f = FitContent(h, contentTop, contentBottom, reservedTop, reservedBottom);
    content->localScale = {f.scale, f.scale, 1};
    content->localPosition.y = f.y;
    // Buttons hit-test their own rectangle in world units, unscaled.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        const TouchRect& r = baseRects_[i];
        buttons[i]->touchRect = {r.x * f.scale, r.y * f.scale, r.width * f.scale,
                                 r.height * f.scale};
    }
}

ControlsMenu* ControlsMenu::Current() {
    return current;
}

void ControlsMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    current = this;
    // A wait left over from an earlier visit must not catch the first key pressed on this one.
    waiting_ = Control::Count;
    holdUntilReleased_ = false;
    Say("");
    ShowRows();
}

void ControlsMenu::Deactivate() {
    waiting_ = Control::Count;
    holdUntilReleased_ = false;
    // Another page may have become the current one already; its pointer must stay.
    if (current == this) current = nullptr;
    Menu::Deactivate();
}

void ControlsMenu::Say(const std::string& text) {
    // Kept apart from the text on screen, so StateJson can report it even without a message
    // object.
    messageText_ = text;
    if (message) message->SetText(text);
}

void ControlsMenu::ShowRows() {
    const ControlBindings& b = CurrentControls::Get();
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        Row& r = rows[size_t(i)];
        // waitingPad_ keeps its last value when a wait ends, so it means something only together
        // with waiting_.
        const bool keyWaits = waiting_ == c && !waitingPad_;
        const bool padWaits = waiting_ == c && waitingPad_;
        if (r.keyText) r.keyText->SetText(keyWaits ? kWaitingMark : KeysText(b.Of(c)));
        if (r.padText) r.padText->SetText(padWaits ? kWaitingMark : PadsText(b.Of(c)));
    }
}

void ControlsMenu::Listen(Control c, bool pad) {
    waiting_ = c;
    waitingPad_ = pad;
    // One Update passes without reading input, so the press that chose the row is not taken as its
    // new binding.
    waitFrames_ = 1;
    Say(Translate(pad ? "Controls_WaitPad" : "Controls_WaitKey"));
    ShowRows();
}

void ControlsMenu::OnPress(const std::string& button) {
    if (capturing()) return;
    if (button == kReset) {
        CurrentControls::Get().Reset();
        CurrentControls::Commit();
        KaRemember::Flush();
        Say(Translate("Controls_ResetDone"));
        ShowRows();
        return;
    }
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        // Listen returns nothing; the return only ends the search. A name that fits no row is
        // ignored.
        if (button == KeyButtonName(c)) return Listen(c, false);
        if (button == PadButtonName(c)) return Listen(c, true);
    }
}

// The binding has already been tried when this runs: r says how it went, and what is the label of
// the key or pad input. Only Bound commits and flushes; the other outcomes just change the
// message.
void ControlsMenu::Finish(const ControlBindings::Result& r, const std::string& what) {
    using Outcome = ControlBindings::Outcome;
    // Copied first, as the messages below name the control after waiting_ has been cleared.
    const Control c = waiting_;
    waiting_ = Control::Count;
    holdUntilReleased_ = true;
    switch (r.outcome) {
        case Outcome::Bound:
            CurrentControls::Commit();
            KaRemember::Flush();
            Say(Translate(NameKey(c)) + ": " + what);
            break;
        case Outcome::Unchanged:
            Say(Translate(NameKey(c)) + ": " + what);
            break;
        case Outcome::Clash:
            // Nothing changes: the player learns who has it and may free it first.
            Say(what + " - " + Translate("Controls_Clash") + " " + Translate(NameKey(r.other)));
            break;
        case Outcome::Reserved:
            Say(what + " - " + Translate("Controls_Reserved"));
            break;
    }
    ShowRows();
}

// Asks what is down now, not what was pressed on this frame. Triggers use the same half-way mark
// as in PressedPad, so one that has just been bound counts as held until it falls below it.
bool ControlsMenu::AnyHeld() const {
    const RawInput& in = RawInput::Get();
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (in.GetKey(static_cast<Key>(k))) return true;
    for (const PadState& p : in.pads()) {
        if (!p.connected) continue;
        for (bool b : p.buttons)
            if (b) return true;
        for (PadAxis a : {PadAxis::TriggerLeft, PadAxis::TriggerRight})
            if (p.axes[size_t(a)] >= kTriggerPress) return true;
    }
    return false;
}

void ControlsMenu::Update() {
    FitToView();
    // Tested before any input is read, so a hold that begins further down lasts at least until the
    // next Update.
    if (holdUntilReleased_ && !AnyHeld()) holdUntilReleased_ = false;
    if (waiting_ != Control::Count) {
        if (waitFrames_ > 0) {
            --waitFrames_;
        } else {
            const RawInput& in = RawInput::Get();
            // The key is read even while a pad input is awaited, so Escape can end either kind of
            // wait. Any other key is then passed over, as pad presses are while a key is awaited.
            const Key key = PressedKey(in);
            if (key == Key::Escape) {
                // Escape gives up waiting; it stays the back key in any case.
                waiting_ = Control::Count;
                holdUntilReleased_ = true;
                Say("");
                ShowRows();
            } else if (!waitingPad_ && key != Key::Unknown) {
                ControlBindings& b = CurrentControls::Get();
                Finish(b.BindKey(waiting_, key), KeyLabel(key));
            } else if (waitingPad_) {
                const PadInput pad = PressedPad(in);
                if (pad.valid()) Finish(CurrentControls::Get().BindPad(waiting_, pad), PadLabel(pad));
            }
        }
    }
    // Presses of the rows come in while nothing waits; keys and pads move the focus between
    // them while the strip rests on this page.
    Dispatch();
    // Looked up on each Update; without a strip the page counts as not shown and loses its focus.
    const MoreMasterMenu* strip = MoreMasterMenu::Load();
    const bool shown = strip && strip->ShownPage() == this;
    if (!capturing() && shown) Navigate();
    // Beside the page in view the focus arrow would point at nothing there.
    if (!shown && focusedButton()) ClearFocus();
}

std::string ControlsMenu::StateJson() const {
    nlohmann::json bindings = nlohmann::json::object();
    const ControlBindings& b = CurrentControls::Get();
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        auto keys = nlohmann::json::array();
        // Keys and pad inputs go out under their own names and not the labels on screen, so the
        // output does not depend on the wording shown to the player.
        for (Key k : b.Of(c).keys) keys.push_back(KeyName(k));
        auto pads = nlohmann::json::array();
        for (PadInput p : b.Of(c).pads) pads.push_back(p.Name());
        bindings[ControlBindings::Name(c)] = {{"keys", keys}, {"pads", pads}};
    }
    // "waiting" is null when no control is being rebound. "waitingFor" still tells the kind of the
    // last wait then, so it should be read only beside a control's name.
    nlohmann::json j{{"waiting", waiting_ == Control::Count
                                     ? nlohmann::json(nullptr)
                                     : nlohmann::json(ControlBindings::Name(waiting_))},
                     {"waitingFor", waitingPad_ ? "pad" : "key"},
                     {"message", messageText_},
                     {"bindings", bindings}};
    return j.dump();
}

}  // namespace pellix
