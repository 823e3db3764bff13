#pragma once
// Keyboard and gamepad play through named actions ("Menu/Select", "Game/Move" ...): looks the
// actions up, turns a watched action's presses and releases into one clean state per frame
// with key repeat, answers the questions menus and the game ask (is select down, which way is
// the navigation pushed), pairs pads with the player and picks the button hint pictures.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Math.h"
#include "input/ActionGlyphData.h"
#include "input/InputAction.h"
#include "util/KaSingleton.h"

namespace pellix {

class PlayerInput;

namespace Kavra {

class KavraInput : public KaSingleton<KavraInput> {
public:
    // One watched action: press and release notifications become a queue of states, played
    // out one per frame, with repeats while the action is held. Time is real time.
    class ActionWatcher : public InputAction::Listener {
    public:
        enum class ActionState : int32_t { Off = 0, Down = 1, On = 2, Repeat = 3, Up = 4 };

        int watchRequests = 0;
        InputAction* action = nullptr;
        float repeatDelay = 0;  // seconds
        float repeatRate = 0;   // stored as the repeat period in seconds
        double startTime = 0;   // real time of the press
        double lifeTime = 0;
        int atRepeat = 0;  // repeats issued since the press
        ActionState actionState = ActionState::Off;
        bool performedThisFrame = false;
        int numPendingUpStates = 0;

        // Repeats are only queued while fewer than this many states wait.
        static constexpr int kMaxQueuedForRepeat = 4;

        ActionWatcher(InputAction* watched, float delay, float ratePerSecond);
        ~ActionWatcher() override;
        ActionWatcher(const ActionWatcher&) = delete;
        ActionWatcher& operator=(const ActionWatcher&) = delete;

        void OnPerformed(InputAction& a) override;
        void OnCanceled(InputAction& a) override;
        void Update(double now);  // once per frame
        int pendingCount() const { return count_; }
        ActionState PendingAt(int i) const { return queue_[(head_ + i) % kCapacity]; }

    private:
        bool IsHeld() const;
        void Push(ActionState s);
        ActionState Pop();
        static constexpr int kCapacity = 32;
        std::array<ActionState, kCapacity> queue_{};
        int head_ = 0, count_ = 0;
    };
    using ActionState = ActionWatcher::ActionState;

    KavraInput();

    ActionGlyphData defaultGlyphs, sonyGlyphs, xboxGlyphs, keyboardGlyphs, steamDeckGlyphs;
    // The hint sets again, for the controls in force.
    void RefreshGlyphs(const ControlBindings& bindings);
    bool logDebug = true;
    bool warnAboutDisabledMaps = true;
    PlayerInput* playerInput = nullptr;
    int disableRequests = 0;
    std::map<std::string, InputAction*, std::less<>> actionCache;
    float defaultRepeatDelay = 0.35f;
    float defaultRepeatRate = 10.0f;  // per second
    std::unordered_map<InputAction*, std::unique_ptr<ActionWatcher>> watchers;

    static constexpr const char* kWatchedActions[] = {"Menu/Select",        "Menu/Back",
                                                      "Menu/Navigate",      "Menu/CategoryLeft",
                                                      "Menu/CategoryRight", "Game/Toggle Preview"};

    void Awake() override;
    void OnDestroy() override;

    // --- lookup and raw reads ---
    static InputAction* GetAction(std::string_view actionName);  // enables it; none if unknown
    static bool IsActionTriggered(std::string_view name);
    static bool IsActionTriggered(InputAction* action);
    static Vec2 GetActionVector(std::string_view name);
    static Vec2 GetActionVector(InputAction* action);
    static float GetActionFloat(std::string_view name);
    static float GetActionFloat(InputAction* action);

    // --- watched states (false or 0 while disabled unless ignoreDisabled) ---
    static bool IsActionDown(std::string_view name, bool ignoreDisabled = false);
    static bool IsActionDown(InputAction* action, bool ignoreDisabled = false);
    static bool IsActionOn(std::string_view name, bool ignoreDisabled = false);
    static bool IsActionOn(InputAction* action, bool ignoreDisabled = false);
    static bool IsActionRepeating(std::string_view name, bool ignoreDisabled = false);
    static bool IsActionRepeating(InputAction* action, bool ignoreDisabled = false);
    static bool IsActionUp(std::string_view name, bool ignoreDisabled = false);
    static bool IsActionUp(InputAction* action, bool ignoreDisabled = false);
    static float GetActionLifetime(std::string_view name, bool ignoreDisabled = false);
    static float GetActionLifetime(InputAction* action, bool ignoreDisabled = false);

    // --- intents ---
    static bool IsSelectButtonDown(bool ignoreDisabled = false);
    static bool IsCancelButtonDown(bool ignoreDisabled = false);
    static bool IsLeftButtonDown(bool ignoreDisabled = false);
    static bool IsRightButtonDown(bool ignoreDisabled = false);
    static bool IsUpButtonDown(bool ignoreDisabled = false);
    static bool IsDownButtonDown(bool ignoreDisabled = false);
    static bool IsLeftButtonRepeating(bool ignoreDisabled = false);
    static bool IsRightButtonRepeating(bool ignoreDisabled = false);
    static bool IsUpButtonRepeating(bool ignoreDisabled = false);
    static bool IsDownButtonRepeating(bool ignoreDisabled = false);
    static bool IsIntentButtonDown(bool ignoreDisabled = false);
    struct IntVec2 {
        int x = 0, y = 0;
        bool operator==(const IntVec2&) const = default;
    };
    static IntVec2 GetNavigationVector(bool ignoreDisabled = false);

    // --- watching ---
    static void StartProcessingAction(std::string_view name, float repeatDelay = -1,
                                      float repeatRate = -1);
    static void StartProcessingAction(InputAction* action, float repeatDelay = -1,
                                      float repeatRate = -1);
    static void StopProcessingAction(std::string_view name);
    static void StopProcessingAction(InputAction* action);
    static void SetActionProcessorEnabled(bool isEnabled);
    static void AddDisableRequest();
    static void RemoveDisableRequest();
    static bool isDisabled();

    // --- hints ---
    static const std::string& GetGlyph(InputActionType action);

    static ActionWatcher* FindWatcher(InputAction* action);
    // The frame refresh: pad pairing, the actions, then every watcher.
    void Step();

private:
    void PairConnectedPads();
    bool WarnIfMapDisabled(InputAction* action, bool triggeredQuery) const;
    static ActionState WatchedState(InputAction* action, const char* notWatchedError);
    int stageId_ = 0;
};

}  // namespace Kavra

using Kavra::KavraInput;

}  // namespace pellix
