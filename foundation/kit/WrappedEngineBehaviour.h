#pragma once
// Base of components that read their own transform and object often: both are cached and
// fetched again only when the cached one is no longer alive.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class WrappedEngineBehaviour : public engine::Behaviour {
public:
    engine::Transform* SceneNode() {
        if (engine::Transform* t = cachedTransform.Get()) return t;
        cachedTransform = engine::Ref<engine::Transform>(GetTransform());
        return cachedTransform.Get();
    }
    engine::GameObject* SceneObject() {
        if (engine::GameObject* g = cachedObject.Get()) return g;
        cachedObject = engine::Ref<engine::GameObject>(GetGameObject());
        return cachedObject.Get();
    }

protected:
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<engine::GameObject> cachedObject;
};
