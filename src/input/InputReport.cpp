/*
 * Keeps one static tally of gesture and action records and writes it out as JSON text on request.
 * RecordGestures and RecordActions add to the tally as the input steps run, and KaInput::Step
 * calls the first of them at the end of each enabled step. Json combines the stored counts with
 * whatever KaInput, KavraInput and InputWatcher hold at the moment of the query, so the two halves
 * can describe different moments. The tally lives outside those objects and lasts until Reset
 * replaces it.
 */
#include "input/InputReport.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/StateRegistry.h"
#include "engine/Time.h"
#include "input/GameActions.h"
#include "input/InputWatcher.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "input/PlayerInput.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using State = KavraInput::ActionState;

// Slots are handed out in map order; actions past the sixteenth get no slot and so do not appear
// in the report.
constexpr int kMaxActions = 16;
constexpr int kRepeatFrames = 8;

// Counts for one action. A null action marks a slot that was never filled, and Json skips it.
struct ActionStats {
    const InputAction* action = nullptr;
    int triggers = 0, downs = 0, repeats = 0, ups = 0;
    Vec2 lastTriggeredValue;
    int downFrame = -1;
    std::array<int, kRepeatFrames> repeatFrames{};  // frames of the repeats since the last press
    // Keeps counting past kRepeatFrames, so it has to be bounded before it serves as an index into
    // repeatFrames.
    int repeatsSinceDown = 0;
};

// The any flags tell a real last record from a default-constructed one, which lets Json write null
// until the first gesture of that kind.
struct Report {
    int slides = 0, flicks = 0, holds = 0, taps = 0;
    bool anyTap = false, anyFlick = false, anyHold = false, anySlide = false;
    Tap lastTap;
    Flick lastFlick;
    Hold lastHold;
    Slide lastSlide;
    std::array<ActionStats, kMaxActions> actions{};
};
// The static is built on the first call, so callers do not depend on the order in which other
// globals are initialized.
Report& R() {
    static Report r;
    return r;
}

json V(Vec2 v) {
    return json::array({v.x, v.y});
}

const char* StateName(State s) {
    switch (s) {
        case State::Off:
            return "Off";
        case State::Down:
            return "Down";
        case State::On:
            return "On";
        case State::Repeat:
            return "Repeat";
        case State::Up:
            return "Up";
    }
    // Reached only by a value outside the cases above, which then reads as Off.
    return "Off";
}

const char* SlideStateName(SlideState s) {
    switch (s) {
        case SlideState::NEW:
            return "NEW";
        case SlideState::HELD:
            return "HELD";
        case SlideState::RELEASED:
            return "RELEASED";
    }
    return "NEW";
}

const char* PadTypeName(GamepadType t) {
    switch (t) {
        case GamepadType::None:
            return "None";
        case GamepadType::Xbox:
            return "Xbox";
        case GamepadType::DualSense:
            return "DualSense";
        case GamepadType::SteamDeck:
            return "SteamDeck";
        case GamepadType::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

json SlideJson(const Slide& s) {
    return {{"id", s.touchID},         {"state", SlideStateName(s.state)},
            {"curPos", V(s.curPos)},   {"prevPos", V(s.prevPos)},
            {"rootPos", V(s.rootPos)}, {"startPos", V(s.startPos)},
            {"lifetime", s.lifetime},  {"moved", s.moved},
            {"flick", s.flick},        {"consumed", s.consumed}};
}
json FlickJson(const Flick& f) {
    return {{"id", f.touchID},           {"dir", V(f.dir)},          {"vector", V(f.vector)},
            {"startPos", V(f.startPos)}, {"onRelease", f.onRelease}, {"consumed", f.consumed}};
}
json TapJson(const Tap& t) {
    return {{"id", t.touchID}, {"pos", V(t.pos)}, {"count", t.count}, {"consumed", t.consumed}};
}
json HoldJson(const Hold& h) {
    return {{"id", h.touchID},        {"pos", V(h.pos)},          {"lifetime", h.lifetime},
            {"hasMoved", h.hasMoved}, {"firstHold", h.firstHold}, {"consumed", h.consumed}};
}
}  // namespace

void InputReport::Install() {
    // The lambda captures nothing and builds the text when it is queried, so registering before
    // any input has run is fine.
    StateRegistry::Register("input", [] { return Json(); });
}

void InputReport::Reset() {
    R() = Report{};
}

// Expects the records of the current step, before the next step clears them. A slide is emitted on
// each tick of a finger, so one finger dragged for ten frames adds ten to slides, while a tap adds
// one. The last records are copies: a later KaInput::Consume changes the live lists in Json but
// not these.
void InputReport::RecordGestures(const KaInput& k) {
    Report& r = R();
    for (const Slide& s : k.slides)
        if (s.active) {
            ++r.slides;
            r.lastSlide = s;
            r.anySlide = true;
        }
    for (const Flick& f : k.flicks)
        if (f.active) {
            ++r.flicks;
            r.lastFlick = f;
            r.anyFlick = true;
        }
    for (const Hold& h : k.holds)
        if (h.active) {
            ++r.holds;
            r.lastHold = h;
            r.anyHold = true;
        }
    for (const Tap& t : k.taps)
        if (t.active) {
            ++r.taps;
            r.lastTap = t;
            r.anyTap = true;
        }
}

// Must run once per action step, because it counts the state it sees: calling it twice in a frame
// would count the same Down twice.
void InputReport::RecordActions(const KavraInput& k) {
    if (!k.playerInput) return;
    Report& r = R();
    int i = 0;
    for (const auto& map : k.playerInput->actions.maps())
        for (const auto& a : map->actions()) {
            if (i >= kMaxActions) return;
            ActionStats& st = r.actions[i++];
            // Slots go by position, so when another action now sits at this position its counts
            // start again from zero instead of inheriting the old ones.
            if (st.action != a.get()) st = ActionStats{a.get()};
            if (a->triggered()) {
                ++st.triggers;
                st.lastTriggeredValue = a->ReadVector();
            }
            auto it = k.watchers.find(a.get());
            // An action without a watcher keeps its slot and trigger count but has no press states
            // to count.
            if (it == k.watchers.end()) continue;
            switch (it->second->actionState) {
                case State::Down:
                    ++st.downs;
                    st.downFrame = Time::frameCount;
                    // A new press restarts the list of repeat frames; the old entries stay in the
                    // array but are no longer read.
                    st.repeatsSinceDown = 0;
                    break;
                case State::Repeat:
                    ++st.repeats;
                    // Only the first eight repeats of a press keep their frame. With a press at
                    // frame 100 and repeats at 130 and 136, the array starts 130, 136 and the
                    // count is 2; a ninth repeat raises the count alone.
                    if (st.repeatsSinceDown < kRepeatFrames)
                        st.repeatFrames[st.repeatsSinceDown] = Time::frameCount;
                    ++st.repeatsSinceDown;
                    break;
                case State::Up:
                    ++st.ups;
                    break;
                default:
                    break;
            }
        }
}

std::string InputReport::Json() {
    const Report& r = R();
    json out = json::object();

    // nlohmann::json reads a brace list of pairs that start with a string as an object, so totals
    // becomes a nested object.
    json touch = {
        {"hasTouch", KaInput::hasTouch},
        {"totals",
         {{"slides", r.slides}, {"flicks", r.flicks}, {"holds", r.holds}, {"taps", r.taps}}}};
    touch["lastSlide"] = r.anySlide ? SlideJson(r.lastSlide) : json(nullptr);
    touch["lastFlick"] = r.anyFlick ? FlickJson(r.lastFlick) : json(nullptr);
    touch["lastHold"] = r.anyHold ? HoldJson(r.lastHold) : json(nullptr);
    touch["lastTap"] = r.anyTap ? TapJson(r.lastTap) : json(nullptr);
    json slides = json::array(), flicks = json::array(), holds = json::array(),
         taps = json::array();
    // Without a recognizer the four lists stay empty, while the totals above still hold what was
    // counted earlier.
    if (KaInput* k = KaInput::I()) {
        for (const Slide& s : k->slides)
            if (s.active) slides.push_back(SlideJson(s));
        for (const Flick& f : k->flicks)
            if (f.active) flicks.push_back(FlickJson(f));
        for (const Hold& h : k->holds)
            if (h.active) holds.push_back(HoldJson(h));
        for (const Tap& t : k->taps)
            if (t.active) taps.push_back(TapJson(t));
    }
    touch["slides"] = slides;
    touch["flicks"] = flicks;
    touch["holds"] = holds;
    touch["taps"] = taps;
    out["touch"] = touch;

    json actions = json::object();
    KavraInput* kv = KavraInput::I();
    for (const ActionStats& st : r.actions) {
        if (!st.action) continue;
        // The value and triggered fields are read live, whereas lastTriggeredValue dates from the
        // last recorded trigger.
        json a = {{"value", V(st.action->ReadVector())},
                  {"triggered", st.action->triggered()},
                  {"triggers", st.triggers},
                  {"lastTriggeredValue", V(st.lastTriggeredValue)}};
        // The state and press counts are added only for a watched action, so a reader must expect
        // these keys to be absent.
        if (kv) {
            auto it = kv->watchers.find(const_cast<InputAction*>(st.action));
            if (it != kv->watchers.end()) {
                a["state"] = StateName(it->second->actionState);
                a["downs"] = st.downs;
                a["repeats"] = st.repeats;
                a["ups"] = st.ups;
                a["downFrame"] = st.downFrame;
                json frames = json::array();
                // Both bounds matter: the first hides entries from an earlier press, the second
                // stops at the array's end after more than eight repeats.
                for (int i = 0; i < st.repeatsSinceDown && i < kRepeatFrames; ++i)
                    frames.push_back(st.repeatFrames[i]);
                a["repeatFrames"] = frames;
            }
        }
        // The map name keeps equal action names in different maps apart.
        actions[st.action->map()->name() + "/" + st.action->name()] = a;
    }
    out["actions"] = actions;
    // Read without the name lookups, which would enable the actions they touch.
    int navX = 0, navY = 0;
    // A direction shows only in a Down or Repeat frame, so holding the stick reads [0, 0] between
    // repeats. Horizontal wins over vertical: (-0.3, 0.9) gives [-1, 0].
    if (kv && kv->playerInput && !KavraInput::isDisabled()) {
        InputAction* nav = kv->playerInput->actions.FindAction(GameActions::kMenuNavigate);
        auto it = kv->watchers.find(nav);
        if (it != kv->watchers.end() &&
            (it->second->actionState == State::Down || it->second->actionState == State::Repeat)) {
            const Vec2 v = nav->ReadVector();
            if (v.x < 0)
                navX = -1;
            else if (v.x > 0)
                navX = 1;
            else if (v.y > 0)
                navY = 1;
            else if (v.y < 0)
                navY = -1;
        }
    }
    out["navigation"] = json::array({navX, navY});
    out["disabled"] = KavraInput::isDisabled();

    json paired = json::array();
    if (kv && kv->playerInput)
        for (int id : kv->playerInput->pairedPads()) paired.push_back(id);
    out["device"] = {{"usingTouch", InputWatcher::isUsingTouch},
                     {"usingMouse", InputWatcher::isUsingMouse},
                     {"usingGamepad", InputWatcher::isUsingGamepad},
                     {"usingKeyboard", InputWatcher::isUsingKeyboard},
                     {"gamepadType", PadTypeName(InputWatcher::gamepadType())},
                     {"pairedPads", paired}};
    out["glyphs"] = {{"select", KavraInput::GetGlyph(InputActionType::Select)},
                     {"move", KavraInput::GetGlyph(InputActionType::Move)},
                     {"preview", KavraInput::GetGlyph(InputActionType::Preview)}};
    return out.dump();
}

}  // namespace pellix
