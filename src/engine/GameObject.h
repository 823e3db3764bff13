#pragma once
// A named scene object: active flag, parent and children, a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace pellix {

class GameObject {
public:
    // Objects live in the scene; create them through the scene, never on the stack.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Copies a template object with its children and copyable components (inactive templates
    // give active or inactive copies as the template is).
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

    std::string name;
    Transform transform{this};
    int layer = 0;          // 0..31, matched against a camera's culling mask
    std::string sceneName;  // the scene it was loaded with ("" for the main scene)
    bool dontDestroyOnLoad = false;

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by every change of a flag or a parent, so asking costs no walk up.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    GameObject* FindChild(const std::string& childName) const;  // direct children only
    GameObject* FindDescendant(const std::string& descendantName) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::unique_ptr<Component>(std::move(c)));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->sceneState().destroyed) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    ~GameObject();

private:
    friend class Scene;
    GameObject() = default;
    // Recomputes the cached flag from the own flags and the parent's, and the children's when it
    // changed (theirs depends on nothing else).
    void RefreshActiveInHierarchy();

    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->sceneState().destroyed) out.push_back(t);
    for (GameObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace pellix
