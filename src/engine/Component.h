#pragma once
// Behaviour attached to a scene object. The scene calls the hooks in this order:
//   Awake        once, when the object is first active (at once when added to an active object)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before its first Update
//   Update       every frame, in ascending executionOrder (then in order of creation)
//   (routines and delayed calls run after all updates)
//   LateUpdate   every frame, after the routines, in the same order
//   OnDisable    each time it stops being active and enabled (its routines stop here)
//   OnDestroy    once, at the end of the frame in which it was destroyed
//   OnApplicationPause(bool), OnApplicationQuit   broadcast by the application
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"

namespace pellix {

class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    // A copy (for template copies) keeps the authored values and none of the scene bookkeeping.
    Component(const Component& o)
        : executionOrder(o.executionOrder), frameCalls(o.frameCalls), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Lower values update first. Where two components' order matters, give them explicit values.
    int executionOrder = 0;
    // Components without Start, Update, LateUpdate, pause or quit hooks clear this in their
    // constructor, so the frame loops never visit them (a scene holds many such parts).
    bool frameCalls = true;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Template copies: components that can be copied return a copy of themselves.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRunning(RoutineId id) const;
    // Calls `fn` once after `seconds` of game time (or real time).
    RoutineId Invoke(std::function<void()> fn, float seconds, bool realTime = false);
    void CancelInvokes();

    // Scene bookkeeping (used by the scene only).
    struct State {
        bool awoken = false, started = false, enabledNotified = false, destroyed = false;
        unsigned serial = 0;
    };
    State& sceneState() { return state_; }
    void AttachTo(GameObject* owner) { gameObject_ = owner; }

private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    State state_;
};

// Base for components whose copy constructor makes a correct template copy.
template <class T>
class Cloneable : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace pellix
