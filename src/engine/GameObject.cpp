/*
 * Keeps the object tree and its cached active flags consistent, and passes lifetime, routine and
 * activation events on to the Scene. Components reach the scene through the object they are
 * attached to. Changes to a flag or a parent first update the links, then refresh the cached flags
 * downwards, and last tell the scene, which gets the old active state to compare with. Copies are
 * built through the same public calls, inactive until complete.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Scene.h"

namespace pellix {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform;
}
const std::string& Component::name() const {
    return gameObject_->name;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component with no object yet, or whose scene serial is still 0, only stores the flag; the
    // scene hears nothing of it.
    if (gameObject_ && state_.serial != 0) Scene::Get().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && !state_.destroyed && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    return Scene::Get().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    Scene::Get().StopRoutine(this, id);
}
void Component::StopAllRoutines() {
    Scene::Get().StopAllRoutines(this);
}
bool Component::IsRunning(RoutineId id) const {
    return Scene::Get().IsRunning(id);
}
RoutineId Component::Invoke(std::function<void()> fn, float seconds, bool realTime) {
    return Scene::Get().Invoke(this, std::move(fn), seconds, realTime);
}
void Component::CancelInvokes() {
    Scene::Get().CancelInvokes(this);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Scene::Get().CreateObject(std::move(name), parent);
}

GameObject::~GameObject() = default;

// Reads the parent's cached flag, so the parent must be up to date first; the recursion goes top
// down for that reason. An unchanged result ends the walk, since the children's flags depend on
// nothing else that moved.
void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Taken before the flag changes. Under an inactive parent, switching on sets the own flag
    // while the hierarchy flag stays false, so the scene sees false before and after.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    Scene::Get().OnActiveChanged(this, was);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const bool was = activeInHierarchy();
    // Must be read while the old parent still applies; after relinking, the same local values
    // would give another world position.
    const Vec3 world = transform.position();
    if (parent_)
        std::erase(parent_->children_, this);
    else
        Scene::Get().SetRoot(this, false);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        Scene::Get().SetRoot(this, true);
    // Under a parent that is going away, the object goes with it.
    if (parent_ && parent_->destroyed_) Scene::Get().MarkDestroyed(this);
    // Needs the new link in place, because it reads the new parent's cached flag.
    RefreshActiveInHierarchy();
    if (worldPositionStays) transform.SetPosition(world);
    Scene::Get().OnActiveChanged(this, was);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* c : children_)
        if (!c->destroyed_ && c->name == childName) return c;
    return nullptr;
}

// Depth first: a match deep under the first child wins over a direct child further on. Destroyed
// objects are skipped with their whole subtree.
GameObject* GameObject::FindDescendant(const std::string& descendantName) const {
    for (GameObject* c : children_) {
        if (c->destroyed_) continue;
        if (c->name == descendantName) return c;
        if (GameObject* d = c->FindDescendant(descendantName)) return d;
    }
    return nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set and the component stored before the scene is told, so a hook run from there
    // can already use its object and find it by GetComponent.
    raw->AttachTo(this);
    components_.push_back(std::move(c));
    Scene::Get().OnComponentAdded(raw);
    return raw;
}

namespace {
GameObject* CopyTree(const GameObject* src, GameObject* parent, bool active) {
    GameObject* copy = GameObject::Create(src->name, parent);
    copy->transform.localPosition = src->transform.localPosition;
    copy->transform.localRotation = src->transform.localRotation;
    copy->transform.localScale = src->transform.localScale;
    copy->layer = src->layer;
    // Build inactive so no hook runs before the whole tree exists, then activate once.
    copy->SetActive(false);
    for (const auto& c : src->components()) {
        if (c->sceneState().destroyed) continue;
        if (auto clone = c->Clone()) copy->AddComponent(std::move(clone));
    }
    for (const GameObject* child : src->children())
        if (!child->destroyed()) CopyTree(child, copy, child->activeSelf());
    // The children switched on their own flags earlier, but stayed inactive in the hierarchy under
    // this object. This call activates them together with it.
    if (active) copy->SetActive(true);
    return copy;
}
}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    return CopyTree(original, parent, original->activeSelf());
}

void GameObject::Destroy(GameObject* object) {
    if (object) Scene::Get().MarkDestroyed(object);
}

void GameObject::Destroy(Component* component) {
    if (component) Scene::Get().MarkDestroyed(component);
}

}  // namespace pellix
