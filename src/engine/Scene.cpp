/*
 * Owns the objects and drives their components' hooks, per-frame calls, routines and delayed
 * calls. Activation runs Awake once, then pairs OnEnable with OnDisable through enabledNotified,
 * the flag the frame phases also test before they call a component. Hooks and routines may create,
 * stop or destroy things in the middle of a walk, so stopping and destroying only set marks.
 * RunRoutines and FlushDestroyed later drop what was marked, and FlushDestroyed alone frees
 * objects, after their hooks have run and the plain pointers to them are gone.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace pellix {

Scene& Scene::Get() {
    static Scene scene;
    return scene;
}

Scene::Scene() {
    objects_.reserve(1024);
    components_.reserve(2048);
    routines_.reserve(256);
    invokes_.reserve(64);
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject());
    obj->name = std::move(name);
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) {
        // A child made under a parent that is going away goes with it.
        if (parent->destroyed_) MarkDestroyed(raw);
        raw->parent_ = parent;
        parent->children_.push_back(raw);
        raw->RefreshActiveInHierarchy();
        raw->sceneName = parent->sceneName;
        raw->layer = parent->layer;
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

// Keeps roots_ free of duplicates: adding a listed object or removing an absent one changes
// nothing.
void Scene::SetRoot(GameObject* object, bool isRoot) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (isRoot && it == roots_.end()) roots_.push_back(object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// The index loop rereads the size, so fn may create objects; those are appended and visited in the
// same walk.
void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->destroyed()) fn(*objects_[i]);
}

// Brings a component up to date with its active object. Repeated calls are harmless: awoken lets
// Awake run once, and enabledNotified blocks a second OnEnable until Deactivate clears it.
void Scene::Activate(Component* c) {
    auto& s = c->sceneState();
    if (s.destroyed) return;
    if (!s.awoken) {
        s.awoken = true;
        c->Awake();
        // Awake may have destroyed the component or switched its object off; OnEnable must not
        // follow then.
        if (s.destroyed || !c->gameObject()->activeInHierarchy()) return;
    }
    if (c->enabled() && !s.enabledNotified) {
        s.enabledNotified = true;
        c->OnEnable();
    }
}

// The counterpart of Activate; a component that never got OnEnable gets no OnDisable. The flag is
// cleared before the hook, so a nested call from OnDisable returns at once.
void Scene::Deactivate(Component* c) {
    auto& s = c->sceneState();
    if (!s.enabledNotified) return;
    s.enabledNotified = false;
    StopAllRoutines(c);
    CancelInvokes(c);
    c->OnDisable();
}

// Serials start at 1 because FlushDestroyed uses 0 to mean that the destroy hooks are done. On an
// active object, Awake and OnEnable run before this returns.
void Scene::OnComponentAdded(Component* c) {
    c->sceneState().serial = nextSerial_++;
    // Without frameCalls the component stays out of components_, and so gets no Start, Update,
    // LateUpdate, pause or quit call.
    if (c->frameCalls) {
        components_.push_back(c);
        unsorted_ = true;
    }
    if (c->gameObject()->activeInHierarchy()) Activate(c);
}

void Scene::OnEnabledChanged(Component* c) {
    // Nothing to do yet under an inactive object: Activate reads enabled() when the object becomes
    // active.
    if (!c->gameObject()->activeInHierarchy()) return;
    if (c->enabled())
        Activate(c);
    else
        Deactivate(c);
}

void Scene::NotifyActive(GameObject* object, bool nowActive) {
    // Children whose own flag is off stay inactive whatever their parent does.
    if (!object->activeSelf() || object->destroyed()) return;
    NotifyComponents(object, nowActive);
}

void Scene::NotifyComponents(GameObject* object, bool nowActive) {
    // Index loops: hooks may add components or children while we walk. A hook may also turn
    // the object on or off again (SetActive from Awake, OnEnable or OnDisable); that change
    // notifies the subtree itself, so this walk stops.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        if (object->activeInHierarchy() != nowActive) return;
        Component* c = object->components_[i].get();
        if (nowActive)
            Activate(c);
        else
            Deactivate(c);
    }
    for (size_t i = 0; i < object->children_.size(); ++i) {
        if (object->activeInHierarchy() != nowActive) return;
        NotifyActive(object->children_[i], nowActive);
    }
}

void Scene::OnActiveChanged(GameObject* object, bool wasActive) {
    const bool nowActive = object->activeInHierarchy();
    if (wasActive == nowActive || object->destroyed()) return;
    // Calls NotifyComponents directly, since NotifyActive would return early for an object whose
    // own flag has just been turned off.
    NotifyComponents(object, nowActive);
}

// Marks the whole subtree without running a hook or freeing memory, so pointers to it stay usable
// until FlushDestroyed. enabledNotified is left as it is, which tells the flush who is still owed
// OnDisable.
void Scene::MarkDestroyed(GameObject* object) {
    if (object->destroyed_) return;
    object->destroyed_ = true;
    object->activeInHierarchy_ = false;
    for (auto& c : object->components_) c->sceneState().destroyed = true;
    for (GameObject* child : object->children_) MarkDestroyed(child);
    pendingDestroy_ = true;
}

void Scene::MarkDestroyed(Component* component) {
    component->sceneState().destroyed = true;
    pendingDestroy_ = true;
}

void Scene::SortIfNeeded() {
    if (!unsorted_) return;
    unsorted_ = false;
    // The serial breaks ties, as std::sort does not keep the order of equals. Execution orders 0,
    // 0, -1 with serials 1, 2, 3 run as serials 3, 1, 2.
    std::sort(components_.begin(), components_.end(), [](Component* a, Component* b) {
        if (a->executionOrder != b->executionOrder) return a->executionOrder < b->executionOrder;
        return a->sceneState().serial < b->sceneState().serial;
    });
}

void Scene::RunUpdate() {
    SortIfNeeded();
    // The count is fixed here: components added by a hook go to the end of the list, and get Start
    // in the next update, after a new sort.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        auto& s = c->sceneState();
        if (s.destroyed || s.started || !s.enabledNotified) continue;
        s.started = true;
        c->Start();
    }
    // A second loop, so that every Start of this frame comes before the first Update. A component
    // enabled after its turn above is not started yet and is skipped.
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        auto& s = c->sceneState();
        if (s.destroyed || !s.started || !s.enabledNotified) continue;
        c->Update();
    }
}

void Scene::RunLateUpdate() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        auto& s = c->sceneState();
        if (s.destroyed || !s.started || !s.enabledNotified) continue;
        c->LateUpdate();
    }
}

// Returns 0 if nothing was started. A routine that ends before its first wait still gets an id,
// but is never listed, so IsRunning is false for it.
RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (owner && !owner->isActiveAndEnabled()) {
        Log::Warning("Routine not started: its owner is inactive", owner->gameObject());
        return 0;
    }
    const RoutineId id = nextRoutineId_++;
    // Runs while the routine is still a local, so routines it starts can grow routines_ without
    // moving it.
    routine.Begin();
    if (!routine.done()) routines_.push_back({owner, id, std::move(routine), false});
    return id;
}

// A null owner matches any owner. The slot is only marked, so a routine may stop itself or others
// while RunRoutines walks the list.
void Scene::StopRoutine(Component* owner, RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id && (!owner || r.owner == owner)) r.stopped = true;
}

void Scene::StopAllRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.stopped = true;
}

// Routines and delayed calls draw ids from one counter, so an id is found in at most one list. A
// delayed call counts as running until it is cancelled or begins.
bool Scene::IsRunning(RoutineId id) const {
    for (const auto& r : routines_)
        if (r.id == id) return !r.stopped && !r.routine.done();
    for (const auto& i : invokes_)
        if (i.id == id) return i.fn != nullptr;
    return false;
}

size_t Scene::runningRoutineCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        if (!r.stopped && !r.routine.done()) ++n;
    return n;
}

RoutineId Scene::Invoke(Component* owner, std::function<void()> fn, float seconds, bool realTime) {
    if (owner && !owner->isActiveAndEnabled()) {
        Log::Warning("Delayed call not made: its owner is inactive", owner->gameObject());
        return 0;
    }
    const RoutineId id = nextRoutineId_++;
    // RunRoutines must compare until with this same clock, hence the realTime flag kept in the
    // slot.
    const double now = realTime ? Time::unscaledTime : Time::time;
    invokes_.push_back({owner, id, now + seconds, realTime, std::move(fn)});
    return id;
}

void Scene::CancelInvokes(Component* owner) {
    for (auto& i : invokes_)
        if (i.owner == owner) i.fn = nullptr;
}

void Scene::RunRoutines() {
    // Index loop: a routine may start others, which append to the list (and may reallocate it).
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped) continue;
        Component* owner = routines_[i].owner;
        if (owner && (owner->sceneState().destroyed || !owner->sceneState().enabledNotified)) {
            routines_[i].stopped = true;
            continue;
        }
        // The slot is indexed again after Tick, as a reference taken before it could dangle once
        // the list grows.
        if (!routines_[i].routine.Tick())
            routines_[i].stopped = true;
        else
            Engine::ChangeDueAt(routines_[i].routine.TimedWaitEnd());  // what it does then may show
    }
    std::erase_if(routines_, [](const RoutineSlot& r) { return r.stopped || r.routine.done(); });

    // Counted after the routines ran, so a call they made with a delay of 0 runs in this pass; one
    // made by a delayed call waits for the next.
    const size_t m = invokes_.size();
    for (size_t i = 0; i < m; ++i) {
        auto& slot = invokes_[i];
        if (!slot.fn) continue;
        if (slot.owner &&
            (slot.owner->sceneState().destroyed || !slot.owner->sceneState().enabledNotified)) {
            slot.fn = nullptr;
            continue;
        }
        const double now = slot.realTime ? Time::unscaledTime : Time::time;
        // The margin absorbs float steps: a clock at 0.34999999 counts as having reached 0.35.
        if (now + 1e-6 < slot.until) {
            Engine::ChangeDueAt(slot.realTime ? slot.until : Time::RealTimeAtGameTime(slot.until));
            continue;
        }
        // Moved out and cleared first: fn may append to invokes_ and leave slot dangling, so slot
        // is not touched after the call.
        auto fn = std::move(slot.fn);
        slot.fn = nullptr;
        fn();
    }
    std::erase_if(invokes_, [](const InvokeSlot& s) { return !s.fn; });
}

void Scene::FlushDestroyed() {
    if (!pendingDestroy_) return;
    // Hooks first, while every object still exists. A hook may destroy more, anywhere in the
    // scene, so the pass repeats until nothing new was marked; only then is anything freed.
    do {
        pendingDestroy_ = false;
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                auto& s = c->sceneState();
                // Serial 0 means an earlier pass already ran this component's hooks.
                if (!s.destroyed || s.serial == 0) continue;
                if (s.enabledNotified) {
                    s.enabledNotified = false;
                    StopAllRoutines(c);
                    CancelInvokes(c);
                    c->OnDisable();
                }
                // Needed outside the branch too, for a component whose enabledNotified was already
                // off.
                StopAllRoutines(c);
                CancelInvokes(c);
                if (s.awoken) c->OnDestroy();
                s.serial = 0;  // hooks done
            }
        }
    } while (pendingDestroy_);
    // These lists go first, because their tests read the components, which must still exist.
    std::erase_if(components_, [](Component* c) { return c->sceneState().destroyed; });
    std::erase_if(routines_, [](const RoutineSlot& r) {
        return r.stopped || (r.owner && r.owner->sceneState().destroyed);
    });
    std::erase_if(invokes_, [](const InvokeSlot& s) {
        return !s.fn || (s.owner && s.owner->sceneState().destroyed);
    });
    // Detach destroyed objects from living parents, then free them.
    for (auto& o : objects_) {
        if (!o->destroyed_) {
            std::erase_if(o->children_, [](GameObject* c) { return c->destroyed_; });
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) {
                return c->sceneState().destroyed;
            });
        }
    }
    // Must precede the next line, which frees the objects that roots_ points to.
    std::erase_if(roots_, [](GameObject* o) { return o->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Scene::BroadcastPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Awoken components are told even while disabled or inactive.
        if (!c->sceneState().destroyed && c->sceneState().awoken) c->OnApplicationPause(paused);
    }
}

void Scene::BroadcastQuit() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->sceneState().destroyed && c->sceneState().awoken) c->OnApplicationQuit();
    }
}

void Scene::Clear() {
    // Marking runs no hooks, so objects_ cannot change during this loop.
    for (auto& o : objects_) MarkDestroyed(o.get());
    FlushDestroyed();
    // Routines and calls without an owner survive the flush, so they are dropped here.
    routines_.clear();
    invokes_.clear();
    components_.clear();
    roots_.clear();
}

}  // namespace pellix
