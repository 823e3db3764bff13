#pragma once
// The scene: every live object, the update lists, the routine scheduler, and the frame phases
// the engine runs in order (updates, routines and delayed calls, late updates, end of frame).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace pellix {

class Scene {
public:
    static Scene& Get();

    // Frame phases, in the order the engine runs them.
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void FlushDestroyed();

    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Destroys every object at once (with their disable and destroy hooks); tests use it to start
    // from an empty scene.
    void Clear();

    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    GameObject* Find(const std::string& name) const;  // first active object of that name

    // The first component of type T, searching objects in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->template GetComponent<T>()) {
                if (includeInactive || t->enabled()) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->sceneState().destroyed)
                    out.push_back(t);
        }
    }
    // Visits every live object in creation order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // Routine scheduler (used through Component).
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);
    void StopAllRoutines(Component* owner);
    bool IsRunning(RoutineId id) const;
    RoutineId Invoke(Component* owner, std::function<void()> fn, float seconds, bool realTime);
    void CancelInvokes(Component* owner);
    size_t runningRoutineCount() const;

    // Called by GameObject and Component.
    GameObject* CreateObject(std::string name, GameObject* parent);
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* object, bool wasActive);
    void OnEnabledChanged(Component* c);
    void MarkDestroyed(GameObject* object);
    void MarkDestroyed(Component* component);
    void SetRoot(GameObject* object, bool isRoot);

private:
    Scene();
    void NotifyActive(GameObject* object, bool nowActive);
    void NotifyComponents(GameObject* object, bool nowActive);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void SortIfNeeded();

    struct RoutineSlot {
        Component* owner;
        RoutineId id;
        Routine routine;
        bool stopped;
    };
    struct InvokeSlot {
        Component* owner;
        RoutineId id;
        double until;
        bool realTime;
        std::function<void()> fn;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // update order
    bool unsorted_ = false;
    bool pendingDestroy_ = false;
    unsigned nextSerial_ = 1;
    std::vector<RoutineSlot> routines_;
    std::vector<InvokeSlot> invokes_;
    RoutineId nextRoutineId_ = 1;
};

}  // namespace pellix
