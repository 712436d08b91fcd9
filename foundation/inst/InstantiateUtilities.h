#pragma once
// Conversions between engine objects used by the instance pool, the load pipeline and the
// instantiator. An engine object is a scene object (GameObject), a component, or a loaded asset.
#include <type_traits>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace foundation::inst {

struct InstantiateUtilities {
    // The object itself when it is a scene object, the object it is attached to when it is a
    // component, none otherwise.
    static engine::GameObject* SceneObjectOf(engine::Object* asset) {
        if (!asset) return nullptr;
        if (auto* go = dynamic_cast<engine::GameObject*>(asset)) return go;
        if (auto* c = dynamic_cast<engine::Component*>(asset)) return c->GetGameObject();
        return nullptr;
    }
    static engine::Transform* SceneNodeOf(engine::Object* asset) {
        engine::GameObject* go = SceneObjectOf(asset);
        return go ? go->GetTransform() : nullptr;
    }
    // None when not alive; the asset when it is a T; else its scene object when that is a T; else
    // that object's first component of type T (any type, interfaces included).
    template <class T>
    static T* Try(engine::Object* asset) {
        if (!asset || !asset->IsAlive()) return nullptr;
        if (auto* t = dynamic_cast<T*>(asset)) return t;
        engine::GameObject* go = SceneObjectOf(asset);
        if (!go) return nullptr;
        if (auto* t = dynamic_cast<T*>(go)) return t;
        return go->GetComponent<T>();
    }
    template <class T>
    static T* Try(const engine::Ref<engine::Object>& asset) {
        return Try<T>(asset.Get());
    }
    // The engine object behind any pointer (a component interface included).
    template <class T>
    static engine::Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<engine::Object, T>)
            return p;
        else
            return dynamic_cast<engine::Object*>(p);
    }
};

}  // namespace foundation::inst
