#pragma once
// Game objects and their components. An object owns its components; the engine owns the objects
// (scenes list the roots, parents their children). Hold engine::Ref<T> across frames: raw
// pointers are only valid until the object is destroyed.
//
// Lifecycle of a Behaviour (all on the main thread):
//   Awake      once, when its object is first active in the hierarchy (at creation if it is)
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before the first Update (or FixedUpdate) it takes part in
//   FixedUpdate / Update / LateUpdate   each fixed step / frame while enabled and active
//   OnDisable  each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy  once, when destroyed, if Awake ran
// An exception thrown from any of these is logged and the engine carries on with the others.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class CloneContext;
class Behaviour;

class Component : public Object {
public:
    Component() = default;
    // Copies the component's own state for Clone; the copy belongs to no object yet.
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    // The name and tag of the object it is on.
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Copy for Instantiate of an existing object. The default throws NotSupportedException
    // naming the type; derive from engine::Clonable<Self, Base> to make a type clonable.
    virtual std::unique_ptr<Component> Clone() const;
    // Called on each copy once the whole tree is copied, before its Awake: map references that
    // pointed into the original tree to their copies with ctx.Map(...).
    virtual void OnCloned(const CloneContext& /*ctx*/) {}

    // Readable type name of the dynamic type ("Foo", "ns::Bar").
    std::string TypeName() const;

    // This component as a Behaviour, or null: the engine's hot loops ask this of every component,
    // so it is a flag set by Behaviour's constructors rather than a dynamic_cast.
    Behaviour* AsBehaviour();
    const Behaviour* AsBehaviour() const;

private:
    friend struct Runtime;
    friend class GameObject;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool behaviour_ = false;
};

class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = true; }
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) { behaviour_ = true; }
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return live_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults of the three per-frame calls take the behaviour out of that phase's list, so
    // a behaviour pays only for the calls it overrides.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend struct Runtime;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // OnEnable ran and OnDisable not since
    bool destroying_ = false;
    bool destroyNotified_ = false;
    uint8_t unusedPhases_ = 0;  // phases whose default (empty) call was seen
    int32_t startSlot_ = -1;
    int32_t slots_[3] = {-1, -1, -1};
};

inline Behaviour* Component::AsBehaviour() { return behaviour_ ? static_cast<Behaviour*>(this) : nullptr; }
inline const Behaviour* Component::AsBehaviour() const {
    return behaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

// Makes Derived clonable by copy construction: class Foo : public engine::Clonable<Foo> {...}.
template <class Derived, class Base = Behaviour>
class Clonable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Maps objects of an original tree to their copies while a copy is finished.
class CloneContext {
public:
    // The copy of `original` if it was in the copied tree, else `original` itself.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>)
            o = original;
        else
            o = dynamic_cast<const Object*>(original);
        auto it = map_.find(o);
        return it == map_.end() ? original : dynamic_cast<T*>(it->second);
    }
    template <class T>
    Ref<T> Map(const Ref<T>& original) const {
        return Ref<T>(Map(original.Get()));
    }
    void Add(const Object* original, Object* copy) { map_[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> map_;
};

class GameObject final : public Object {
    struct Key {};

public:
    // Creates an active object. Without a parent it is a root of the active scene (or of the
    // scene being built while a scene loads).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);

    GameObject(Key, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Copied into the name's own room (no allocation while it fits).
    void SetName(std::string_view name) { name_.assign(name); }
    void SetName(const char* name) { name_.assign(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int32_t Layer() const { return layer_; }
    // 0..31; anything else throws ArgumentOutOfRangeException.
    void SetLayer(int32_t layer);
    // By name from the layer table (LayerMask); an unknown name throws ArgumentException naming it.
    void SetLayer(std::string_view layerName);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* GetTransform() const { return transform_; }
    // The scene the object's root belongs to.
    Scene* GetScene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in sibling order. Inactive objects
    // are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same into `result` (emptied first; a kept list keeps its buffer).
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const {
        result.clear();
        CollectInChildren(result, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (includeInactive || g->activeInHierarchy_)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    // Components in the order they were added; the Transform is first.
    size_t ComponentCount() const;
    Component* GetComponentAt(size_t index) const;

private:
    friend struct Runtime;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (c)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool staged_ = false;      // being built by Instantiate: not yet part of the world
    bool destroying_ = false;
    bool destroyQueued_ = false;
    int32_t iterating_ = 0;    // component loops in progress; removal only nulls slots meanwhile
    bool holes_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;   // for roots
    std::vector<GameObject*, detail::PoolAllocator<GameObject*>> children_;
    std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>> components_;
    size_t registryIndex_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
void Component::GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const {
    result.clear();
    if (gameObject_) gameObject_->GetComponentsInChildren<T>(includeInactive, result);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

// Destroys the object (with its children and components) or the component at the end of the
// frame. Destroying a Transform is refused with an error log.
void Destroy(Object* object);
// Destroys at once: OnDisable and OnDestroy run now and every Ref reads empty on return.
void DestroyImmediate(Object* object);
// Moves the object's root (a component: its object's root) to the scene that survives scene
// loads.
void DontDestroyOnLoad(Object* object);

namespace detail {
template <class T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return p;
    else
        return dynamic_cast<Object*>(p);
}
}  // namespace detail

template <class T>
void Destroy(const Ref<T>& ref) {
    Destroy(detail::AsObject(ref.Get()));
}
template <class T>
void DestroyImmediate(const Ref<T>& ref) {
    DestroyImmediate(detail::AsObject(ref.Get()));
}

}  // namespace engine
