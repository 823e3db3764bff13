#pragma once
// Base of every component the game keeps exactly one of. `I()` finds the instance in the scene
// on first use and caches it; it never creates one.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace pellix {

template <class T>
class KaSingleton : public Component {
public:
    // Authored per object: the instance survives scene changes as a root object.
    bool dontDestroy = false;

    struct SingletonFactory {
        static inline T* m_inst = nullptr;

        static T* GetInstance() {
            if (m_inst == nullptr || m_inst->sceneState().destroyed) {
                m_inst = Scene::Get().FindObjectOfType<T>();
            }
            return m_inst;
        }
        static void Reset() { m_inst = nullptr; }
    };

    // The single instance, or none when the scene holds no active one.
    static T* I() { return SingletonFactory::GetInstance(); }
    static void ResetSingleton() { SingletonFactory::Reset(); }

    // Derived classes run this first and stop when their object is being destroyed.
    void Awake() override {
        if (I() != static_cast<T*>(this)) {
            GameObject::Destroy(gameObject());
            return;
        }
        if (dontDestroy) {
            gameObject()->SetParent(nullptr, true);
            gameObject()->dontDestroyOnLoad = true;
        }
    }

    // The cache never outlives its instance, surviving or not: the next `I()` searches again.
    void OnDestroy() override {
        if (SingletonFactory::m_inst == static_cast<T*>(this)) SingletonFactory::Reset();
    }
};

}  // namespace pellix
