#pragma once
// A pool of objects cloned from one template. Members stay in the member list for the pool's
// whole life, in the pool (hidden, under the pool parent) or in use. Members are found by a
// linear scan. The pool must outlive its members' use of it.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

class ObjectPool;

enum class PoolHideMode : int32_t {
    Deactivate = 0,  // a pooled object is deactivated
    GroupAlpha = 1,  // a pooled object stays active, hidden through its canvas group
};

// Added by the pool to every clone.
class PooledObject : public engine::Clonable<PooledObject, engine::Component> {
public:
    bool isInPool = false;
    ObjectPool* pool = nullptr;
    engine::ui::CanvasGroup* canvasGroup = nullptr;
};

class ObjectPool {
public:
    ObjectPool(engine::GameObject* tpl, int32_t initialSize, engine::Transform* poolParent,
               PoolHideMode mode = PoolHideMode::Deactivate);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A new, inactive, empty object under `parent` (world position kept); its transform.
    static engine::Transform* CreatePoolContainer(engine::Transform* parent, const std::string& name);
    // Gives the object back to the pool it came from; warns when it belongs to none.
    static void ReturnToPool(engine::GameObject* go);

    void Return(PooledObject* member);
    engine::GameObject* GetObject(bool* isNew = nullptr);
    engine::GameObject* GetObject(engine::Transform* parent, bool* isNew = nullptr);
    template <class C>
    C* GetObject(engine::Transform* parent, bool* isNew = nullptr) {
        engine::GameObject* go = GetObject(parent, isNew);
        return go ? go->GetComponent<C>() : nullptr;
    }
    void ReturnAll();
    // Destroys every member's PooledObject component (the objects stay) and empties the list.
    void Clear();

    const std::vector<engine::Ref<PooledObject>>& members() const { return members_; }
    PoolHideMode hideMode() const { return mode_; }
    engine::Transform* poolParent() const { return poolParent_; }

private:
    PooledObject* CreateMember();
    void Show(PooledObject* member);

    engine::GameObject* template_;
    std::vector<engine::Ref<PooledObject>> members_;
    engine::Transform* poolParent_;
    PoolHideMode mode_;
};
