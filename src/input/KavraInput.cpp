/*
 * Advances player input once per frame and answers static queries from the result. Step updates
 * pad pairing, refreshes the actions, then lets each ActionWatcher play one queued state. Queries
 * by name go through GetAction and its cache to the overload taking the action. State queries on a
 * watched action read its watcher, so their answer holds still between steps, while vector and
 * float queries read the action directly. Disable requests mute the state queries but leave the
 * watchers running.
 */
#include "input/KavraInput.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RawInput.h"
#include "engine/Time.h"
#include "input/GameActions.h"
#include "input/InputReport.h"
#include "input/InputWatcher.h"
#include "input/PlayerInput.h"

namespace pellix::Kavra {
namespace {

// After the gestures, before any component reads the actions.
constexpr int kInputStageOrder = 10;

using ActionState = KavraInput::ActionState;
bool Held(ActionState s) {
    return s == ActionState::Down || s == ActionState::On || s == ActionState::Repeat;
}
}  // namespace

// ---------------------------------------------------------------- ActionWatcher

KavraInput::ActionWatcher::ActionWatcher(InputAction* watched, float delay, float ratePerSecond)
    : action(watched),
      repeatDelay(delay),
      repeatRate(ratePerSecond > 0 ? 1.0f / ratePerSecond : 0) {
    if (action) action->Subscribe(this);
}

// Uses the action, so the action must outlive its watcher.
KavraInput::ActionWatcher::~ActionWatcher() {
    if (action) action->Unsubscribe(this);
}

bool KavraInput::ActionWatcher::IsHeld() const {
    return Held(actionState);
}

void KavraInput::ActionWatcher::Push(ActionState s) {
    if (count_ == kCapacity) {
        // Only a press and release every frame for half a second can get here; the oldest
        // state goes so the latest input still shows.
        Pop();
    }
    // The ring wraps here: with head_ at 30 and three states waiting, the new one goes to slot 33
    // % 32 = 1.
    queue_[(head_ + count_) % kCapacity] = s;
    ++count_;
}

// Does not check for an empty queue, so callers must know that count_ is above zero.
KavraInput::ActionState KavraInput::ActionWatcher::Pop() {
    const ActionState s = queue_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    // Must match the Up entries still queued, or OnPerformed and the repeat test would misjudge a
    // hold.
    if (s == ActionState::Up) --numPendingUpStates;
    return s;
}

void KavraInput::ActionWatcher::OnPerformed(InputAction&) {
    if (performedThisFrame) return;
    // Performing again during a hold is no new press. With an Up still queued it does count, and
    // goes in behind it.
    if (IsHeld() && numPendingUpStates == 0) return;
    Push(ActionState::Down);
    lifeTime = 0;
    atRepeat = 0;
    // Taken at the notification, not when Down is played, so time spent in the queue counts
    // towards the repeat delay.
    startTime = Time::unscaledTime;
    performedThisFrame = true;
}

// Queued even if Down has not been played yet: a tap between two updates still shows Down in one
// frame and Up in the next.
void KavraInput::ActionWatcher::OnCanceled(InputAction&) {
    Push(ActionState::Up);
    ++numPendingUpStates;
}

// Plays at most one queued state, then queues what should follow, so a state added here shows one
// update later at the earliest. With nothing queued the last state stands, which is how On lasts
// through a hold. The argument must come from the same clock as startTime.
void KavraInput::ActionWatcher::Update(double now) {
    if (count_ > 0) {
        actionState = Pop();
        performedThisFrame = false;
    }
    if (IsHeld()) {
        // Zero marks the end of the repeat delay; the value is negative before that, and the max
        // below then keeps due at 0.
        lifeTime = now - (startTime + repeatDelay);
        // With a delay of 0.35 and 10 repeats a second, repeatRate is 0.1. At 0.57 seconds after
        // the press lifeTime is 0.22, so due is 2; the first repeat fell due at about 0.45. A
        // period of 0 means no repeats and must not be divided by.
        const int due = repeatRate > 0 ? std::max(int(std::floor(lifeTime / repeatRate)), 0) : 0;
        // A queued Up ends the hold, so no repeat may be added behind it.
        if (due > atRepeat && numPendingUpStates == 0 && count_ < kMaxQueuedForRepeat) {
            // A long frame may owe several repeats; they play out one per frame.
            for (int i = atRepeat; i < due && count_ < kMaxQueuedForRepeat; ++i)
                Push(ActionState::Repeat);
            // Set to due even if the queue filled up first, which drops the excess: with atRepeat
            // 1, due 7 and nothing queued, four repeats go in and two are never played.
            atRepeat = due;
        } else if (count_ == 0 && actionState != ActionState::On) {
            // Down and Repeat are pulses; without this On they would be reported again in the next
            // frame.
            Push(ActionState::On);
        }
    }
    if (actionState == ActionState::Up) Push(ActionState::Off);
}

// ---------------------------------------------------------------- KavraInput

KavraInput::KavraInput()
    : defaultGlyphs(ActionGlyphData::Generic(CurrentControls::Get())),
      sonyGlyphs(ActionGlyphData::DualSense(CurrentControls::Get())),
      xboxGlyphs(ActionGlyphData::Xbox(CurrentControls::Get())),
      keyboardGlyphs(ActionGlyphData::Keyboard(CurrentControls::Get())),
      steamDeckGlyphs(ActionGlyphData::SteamDeck(CurrentControls::Get())) {}

void KavraInput::RefreshGlyphs(const ControlBindings& bindings) {
    defaultGlyphs = ActionGlyphData::Generic(bindings);
    sonyGlyphs = ActionGlyphData::DualSense(bindings);
    xboxGlyphs = ActionGlyphData::Xbox(bindings);
    keyboardGlyphs = ActionGlyphData::Keyboard(bindings);
    steamDeckGlyphs = ActionGlyphData::SteamDeck(bindings);
}

void KavraInput::Awake() {
    KaSingleton<KavraInput>::Awake();
    if (I() != this) return;
    playerInput = gameObject()->GetComponent<PlayerInput>();
    if (!playerInput) {
        Log::Error("KavraInput: no PlayerInput on the object; adding one with the game's actions",
                   gameObject());
        playerInput = gameObject()->AddComponent<PlayerInput>();
    }
    watchers.clear();
    for (const char* name : kWatchedActions) {
        if (!playerInput->actions.FindAction(name)) {
            Log::Error(std::string("KavraInput: No action named '") + name + "' to process.",
                       gameObject());
            continue;
        }
        // -1 picks the default timing. Awake never gives this watch request back, so balanced
        // start and stop calls elsewhere cannot end these watchers.
        StartProcessingAction(name, -1, -1);
    }
    PairConnectedPads();
    // The callback captures this, so OnDestroy has to remove the stage before the object goes.
    stageId_ = Engine::AddInputStage([this] { Step(); }, kInputStageOrder);
    InputReport::Install();
}

void KavraInput::OnDestroy() {
    if (stageId_) Engine::RemoveStage(stageId_);
    stageId_ = 0;
    watchers.clear();  // each watcher unsubscribes as it goes
    actionCache.clear();
    KaSingleton<KavraInput>::OnDestroy();
}

void KavraInput::PairConnectedPads() {
    for (const PadState& p : RawInput::Get().pads())
        if (p.connected && playerInput->PairPad(p.id) && logDebug)
            Log::Info("KavraInput: paired gamepad '" + p.name + "'");
}

// The order matters: pad events come first so that a newly paired pad is read in the same frame,
// and watchers come last so that a press notified during the refresh is played at once. With the
// component disabled, watcher states freeze but the actions still refresh.
void KavraInput::Step() {
    if (!playerInput) return;
    InputWatcher::Refresh();
    if (isActiveAndEnabled()) {
        for (const PadEvent& e : RawInput::Get().padEvents()) {
            if (e.connected) {
                const PadState* p = RawInput::Get().Pad(e.id);
                // Pairing stands before logDebug in the condition, so it happens with logging off
                // as well.
                if (playerInput->PairPad(e.id) && logDebug)
                    Log::Info("KavraInput: paired gamepad '" + (p ? p->name : std::string()) + "'");
            } else if (playerInput->UnpairPad(e.id) && logDebug) {
                Log::Info("KavraInput: unpaired gamepad " + std::to_string(e.id));
            }
        }
    }
    playerInput->Refresh();
    if (isActiveAndEnabled()) {
        const double now = Time::unscaledTime;
        for (auto& [action, watcher] : watchers) watcher->Update(now);
    }
    InputReport::RecordActions(*this);
}

// Null without a singleton, a PlayerInput or a matching action. Cached pointers hold only while
// playerInput's action set lives.
InputAction* KavraInput::GetAction(std::string_view actionName) {
    KavraInput* k = I();
    if (!k || !k->playerInput) return nullptr;
    auto it = k->actionCache.find(actionName);
    InputAction* action = nullptr;
    if (it != k->actionCache.end()) {
        action = it->second;
    } else {
        action = k->playerInput->actions.FindAction(actionName);
        if (!action) Log::Error("KavraInput: No action named '" + std::string(actionName) + "'.");
        // Unknown names are cached too, so the error is written once.
        k->actionCache.emplace(std::string(actionName), action);
    }
    // Done on every successful lookup, so merely asking by name enables the action.
    if (action) action->Enable();
    return action;
}

bool KavraInput::WarnIfMapDisabled(InputAction* action, bool triggeredQuery) const {
    if (!warnAboutDisabledMaps || !action->map() || action->map()->enabled()) return false;
    if (triggeredQuery)
        Log::Warning("Checking if action [" + action->name() +
                     "] is triggered, but it is a part of map [" + action->map()->name() +
                     "], which has not been enabled.");
    else
        Log::Warning("Trying to read action [" + action->name() + "], but it is a part of map [" +
                     action->map()->name() + "], which has not been enabled.");
    return true;
}

bool KavraInput::IsActionTriggered(std::string_view name) {
    return IsActionTriggered(GetAction(name));
}
// A raw read: disable requests have no effect here, unlike in the state queries.
bool KavraInput::IsActionTriggered(InputAction* action) {
    KavraInput* k = I();
    if (!action || !k) return false;
    k->WarnIfMapDisabled(action, true);
    return action->triggered();
}

Vec2 KavraInput::GetActionVector(std::string_view name) {
    return GetActionVector(GetAction(name));
}
Vec2 KavraInput::GetActionVector(InputAction* action) {
    KavraInput* k = I();
    if (!action || !k) return {};
    k->WarnIfMapDisabled(action, false);
    return action->ReadVector();
}

float KavraInput::GetActionFloat(std::string_view name) {
    return GetActionFloat(GetAction(name));
}
float KavraInput::GetActionFloat(InputAction* action) {
    KavraInput* k = I();
    if (!action || !k) return 0;
    k->WarnIfMapDisabled(action, false);
    return action->ReadFloat();
}

KavraInput::ActionWatcher* KavraInput::FindWatcher(InputAction* action) {
    KavraInput* k = I();
    if (!k || !action) return nullptr;
    auto it = k->watchers.find(action);
    return it == k->watchers.end() ? nullptr : it->second.get();
}

// A null action gives Off silently, as GetAction reports unknown names itself. An unwatched one
// logs on each call.
KavraInput::ActionState KavraInput::WatchedState(InputAction* action, const char* notWatchedError) {
    if (ActionWatcher* w = FindWatcher(action)) return w->actionState;
    if (action) Log::Error(notWatchedError);
    return ActionState::Off;
}

bool KavraInput::isDisabled() {
    KavraInput* k = I();
    return k && k->disableRequests > 0;
}

bool KavraInput::IsActionDown(std::string_view name, bool ignoreDisabled) {
    return IsActionDown(GetAction(name), ignoreDisabled);
}
// Unwatched actions work too, by asking the action itself; the other state queries log an error
// for those.
bool KavraInput::IsActionDown(InputAction* action, bool ignoreDisabled) {
    if (!ignoreDisabled && isDisabled()) return false;
    if (ActionWatcher* w = FindWatcher(action)) return w->actionState == ActionState::Down;
    return IsActionTriggered(action);
}

bool KavraInput::IsActionOn(std::string_view name, bool ignoreDisabled) {
    return IsActionOn(GetAction(name), ignoreDisabled);
}
bool KavraInput::IsActionOn(InputAction* action, bool ignoreDisabled) {
    if (!ignoreDisabled && isDisabled()) return false;
    return Held(
        WatchedState(action, "Checking if action is on, but we never started processing it!"));
}

bool KavraInput::IsActionRepeating(std::string_view name, bool ignoreDisabled) {
    return IsActionRepeating(GetAction(name), ignoreDisabled);
}
// Down counts as the first pulse, so a menu moves on the press and again at each Repeat.
bool KavraInput::IsActionRepeating(InputAction* action, bool ignoreDisabled) {
    if (!ignoreDisabled && isDisabled()) return false;
    const ActionState s = WatchedState(
        action, "Checking if action is repeating, but we never started processing it!");
    return s == ActionState::Down || s == ActionState::Repeat;
}

bool KavraInput::IsActionUp(std::string_view name, bool ignoreDisabled) {
    return IsActionUp(GetAction(name), ignoreDisabled);
}
bool KavraInput::IsActionUp(InputAction* action, bool ignoreDisabled) {
    if (!ignoreDisabled && isDisabled()) return false;
    return WatchedState(action, "Checking if action is up, but we never started processing it!") ==
           ActionState::Up;
}

float KavraInput::GetActionLifetime(std::string_view name, bool ignoreDisabled) {
    return GetActionLifetime(GetAction(name), ignoreDisabled);
}
// lifeTime counts from the end of the repeat delay: with a delay of 0.35, a hold of 0.1 seconds
// gives -0.25. After release the last value stays until the next press.
float KavraInput::GetActionLifetime(InputAction* action, bool ignoreDisabled) {
    if (!ignoreDisabled && isDisabled()) return 0;
    if (ActionWatcher* w = FindWatcher(action)) return float(w->lifeTime);
    if (action) Log::Error("Trying to get action lifetime, but we never started processing it!");
    return 0;
}

bool KavraInput::IsSelectButtonDown(bool ignoreDisabled) {
    return IsActionDown(GameActions::kMenuSelect, ignoreDisabled);
}
bool KavraInput::IsCancelButtonDown(bool ignoreDisabled) {
    return IsActionDown(GameActions::kMenuCancel, ignoreDisabled);
}

namespace {
enum class Side { Left, Right, Up, Down };
bool OnSide(Vec2 v, Side s) {
    switch (s) {
        case Side::Left:
            return v.x < 0;
        case Side::Right:
            return v.x > 0;
        case Side::Up:
            return v.y > 0;
        case Side::Down:
            return v.y < 0;
    }
    return false;
}
// The press comes from the watcher's queue, the direction from the action as it stands during the
// call.
bool NavigateDown(Side s, bool ignoreDisabled) {
    return KavraInput::IsActionDown(GameActions::kMenuNavigate, ignoreDisabled) &&
           OnSide(KavraInput::GetActionVector(GameActions::kMenuNavigate), s);
}
bool NavigateRepeating(Side s, bool ignoreDisabled) {
    return KavraInput::IsActionRepeating(GameActions::kMenuNavigate, ignoreDisabled) &&
           OnSide(KavraInput::GetActionVector(GameActions::kMenuNavigate), s);
}
}  // namespace

bool KavraInput::IsLeftButtonDown(bool i) {
    return NavigateDown(Side::Left, i);
}
bool KavraInput::IsRightButtonDown(bool i) {
    return NavigateDown(Side::Right, i);
}
bool KavraInput::IsUpButtonDown(bool i) {
    return NavigateDown(Side::Up, i);
}
bool KavraInput::IsDownButtonDown(bool i) {
    return NavigateDown(Side::Down, i);
}
bool KavraInput::IsLeftButtonRepeating(bool i) {
    return NavigateRepeating(Side::Left, i);
}
bool KavraInput::IsRightButtonRepeating(bool i) {
    return NavigateRepeating(Side::Right, i);
}
bool KavraInput::IsUpButtonRepeating(bool i) {
    return NavigateRepeating(Side::Up, i);
}
bool KavraInput::IsDownButtonRepeating(bool i) {
    return NavigateRepeating(Side::Down, i);
}

// The disable test is made once here, so the calls below pass true. It also covers the move stick,
// whose raw query ignores disable requests.
bool KavraInput::IsIntentButtonDown(bool ignoreDisabled) {
    if (!ignoreDisabled && isDisabled()) return false;
    return IsSelectButtonDown(true) || IsLeftButtonDown(true) || IsRightButtonDown(true) ||
           IsUpButtonDown(true) || IsDownButtonDown(true) ||
           IsActionTriggered(GameActions::kGameMoveStick);
}

// The first match wins, so horizontal beats vertical: a pulse with the vector (0.7, 0.7) gives {1,
// 0}. Between pulses the result is {0, 0}.
KavraInput::IntVec2 KavraInput::GetNavigationVector(bool ignoreDisabled) {
    if (IsLeftButtonRepeating(ignoreDisabled)) return {-1, 0};
    if (IsRightButtonRepeating(ignoreDisabled)) return {1, 0};
    if (IsUpButtonRepeating(ignoreDisabled)) return {0, 1};
    if (IsDownButtonRepeating(ignoreDisabled)) return {0, -1};
    return {};
}

void KavraInput::StartProcessingAction(std::string_view name, float repeatDelay, float repeatRate) {
    StartProcessingAction(GetAction(name), repeatDelay, repeatRate);
}
// Requests are counted per action. The one that creates the watcher sets its timing; until it is
// destroyed, later calls only raise the count.
void KavraInput::StartProcessingAction(InputAction* action, float repeatDelay, float repeatRate) {
    KavraInput* k = I();
    if (!k || !action) return;
    auto it = k->watchers.find(action);
    if (it == k->watchers.end()) {
        const float delay = repeatDelay == -1 ? k->defaultRepeatDelay : repeatDelay;
        const float rate = repeatRate == -1 ? k->defaultRepeatRate : repeatRate;
        it =
            k->watchers.emplace(action, std::make_unique<ActionWatcher>(action, delay, rate)).first;
    }
    ++it->second->watchRequests;
}

void KavraInput::StopProcessingAction(std::string_view name) {
    StopProcessingAction(GetAction(name));
}
// After two starts, one stop leaves the watcher running; the second destroys it, and pointers from
// FindWatcher with it.
void KavraInput::StopProcessingAction(InputAction* action) {
    KavraInput* k = I();
    if (!k || !action) return;
    auto it = k->watchers.find(action);
    if (it == k->watchers.end()) return;
    if (--it->second->watchRequests <= 0) k->watchers.erase(it);
}

void KavraInput::SetActionProcessorEnabled(bool isEnabled) {
    KavraInput* k = I();
    if (!k) return;
    for (auto& [action, watcher] : k->watchers) {
        if (isEnabled)
            action->Enable();
        else
            action->Disable();
    }
}

void KavraInput::AddDisableRequest() {
    if (KavraInput* k = I()) ++k->disableRequests;
}

// Requests nest: with two added, one removal leaves input disabled. The floor at 0 stops a surplus
// removal from swallowing a later request.
void KavraInput::RemoveDisableRequest() {
    if (KavraInput* k = I()) k->disableRequests = std::max(k->disableRequests - 1, 0);
}

const std::string& KavraInput::GetGlyph(InputActionType action) {
    // Static, so the returned reference stays valid even without a singleton.
    static const std::string kNone;
    KavraInput* k = I();
    if (!k) return kNone;
    if (!InputWatcher::isUsingGamepad) return k->keyboardGlyphs.Find(action);
    switch (InputWatcher::gamepadType()) {
        case GamepadType::DualSense:
            return k->sonyGlyphs.Find(action);
        case GamepadType::Xbox:
            return k->xboxGlyphs.Find(action);
        case GamepadType::SteamDeck:
            return k->steamDeckGlyphs.Find(action);
        default:
            return k->defaultGlyphs.Find(action);
    }
}

}  // namespace pellix::Kavra
