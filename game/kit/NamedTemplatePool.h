#pragma once
// Per component type: one prototype per name and a stack of idle copies per name, so short-lived
// objects (effects) are recycled instead of made and destroyed. An idle copy is switched off, a
// handed-out one on; copies destroyed by the engine meanwhile are skipped. Main thread only.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

template <class T>
class NamedTemplatePool {
public:
    // An idle copy still alive, else a new copy of the prototype; switched on, under `parent`
    // (keeping its local placement) when given. Null without either.
    static T* Get(const std::string& name, engine::Transform* parent = nullptr) {
        T* instance = nullptr;
        if (auto it = State().free.find(name); it != State().free.end()) {
            auto& stack = it->second;
            while (!stack.empty() && !instance) {
                instance = stack.back().Get();
                stack.pop_back();
            }
        }
        if (!instance) instance = CreateFromPrototype(name);
        if (!instance) return nullptr;
        instance->GetGameObject()->SetActive(true);
        if (parent) instance->GetTransform()->SetParent(parent, false);
        return instance;
    }
    static bool TryGet(const std::string& name, T*& instance, engine::Transform* parent = nullptr) {
        instance = Get(name, parent);
        return instance != nullptr;
    }
    // Switched off and kept for the name; an instance already idle there is not kept twice.
    static void Return(const std::string& name, T* instance) {
        if (!instance) return;
        instance->GetGameObject()->SetActive(false);
        auto& stack = State().free[name];
        if (std::any_of(stack.begin(), stack.end(), [instance](const engine::Ref<T>& r) { return r.Get() == instance; })) return;
        stack.push_back(engine::Ref<T>(instance));
    }
    // The first prototype registered under a name is kept.
    static void RegisterPrototype(const std::string& name, T* prototype) {
        if (!prototype) return;
        auto& slot = State().prototypes[name];
        if (!slot.Get()) slot = engine::Ref<T>(prototype);
    }
    static bool HasPrototype(const std::string& name) { return GetPrototype(name) != nullptr; }
    static T* GetPrototype(const std::string& name) {
        auto it = State().prototypes.find(name);
        return it == State().prototypes.end() ? nullptr : it->second.Get();
    }
    // A new copy of the prototype without a parent, or null.
    static T* CreateFromPrototype(const std::string& name) {
        T* prototype = GetPrototype(name);
        return prototype ? engine::Instantiate(prototype) : nullptr;
    }
    static size_t IdleCount(const std::string& name) {
        auto it = State().free.find(name);
        return it == State().free.end() ? 0 : it->second.size();
    }
    // Forgets the idle copies (they are not destroyed), and the prototypes too when asked.
    static void Clear(bool unloadPrototypes) {
        State().free.clear();
        if (unloadPrototypes) State().prototypes.clear();
    }
    static void ClearName(const std::string& name, bool unloadPrototype) {
        State().free.erase(name);
        if (unloadPrototype) State().prototypes.erase(name);
    }

private:
    struct Pools {
        std::unordered_map<std::string, std::vector<engine::Ref<T>>> free;
        std::unordered_map<std::string, engine::Ref<T>> prototypes;
    };
    static Pools& State() {
        static Pools pools;
        return pools;
    }
};
