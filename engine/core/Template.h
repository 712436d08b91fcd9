#pragma once
// Templates (prefabs): named recipes that build an object tree, and Instantiate.
//
// Instantiating a template runs its recipe on a fresh root named "<name>(Clone)"; instantiating
// an existing object copies it component by component through Component::Clone (the object's
// Transform and every component must be clonable, else NotSupportedException names the first
// type that is not) and remaps references inside the copied tree (Component::OnCloned). Either
// way the copy is built apart, placed, then attached: Awake/OnEnable run once it is in place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// A reference to a registered recipe, for fields that hold templates. Copyable.
class Template {
public:
    using Recipe = std::function<void(GameObject& root)>;

    Template() = default;
    // The registered template; throws KeyNotFoundException naming an unknown one.
    static Template Get(std::string_view name);
    // Registers (or replaces) a recipe. The recipe fills `root`, which is named `name`.
    static void Register(std::string name, Recipe recipe);
    static bool IsRegistered(std::string_view name);
    // Asked once for a name that is not registered (Get, IsRegistered, Instantiate by name): it
    // may register it (a template written as data) and says whether it did. Null removes it.
    static void SetResolver(std::function<bool(std::string_view name)> resolver);

    const std::string& Name() const;
    bool IsValid() const { return entry_ != nullptr; }

    // Internal: the registered name and recipe.
    struct Entry {
        std::string name;
        Recipe recipe;
    };
    const Entry* GetEntry() const { return entry_.get(); }

private:
    explicit Template(std::shared_ptr<const Entry> e) : entry_(std::move(e)) {}
    std::shared_ptr<const Entry> entry_;
};

// Without a parent: a root of the active scene with the template's (or original's world)
// placement. With a parent: local placement kept unless worldPositionStays. With a position
// and rotation: those are world values. The copy is named "<name>(Clone)".
GameObject* Instantiate(const Template& original);
GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// By registered name; an unknown name throws KeyNotFoundException naming it.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the matching component of the copy.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
}

}  // namespace engine
