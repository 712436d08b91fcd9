#pragma once
// A behaviour-tree component as recorded state: the external tree it runs (an asset path), its
// typed shared variables by name and whether it runs. The runner of the tree's tasks is separate.
#include <any>
#include <map>
#include <string>
#include <typeindex>

#include "engine/core/GameObject.h"

namespace engine {

class BehaviourTree : public Behaviour {
public:
    std::string externalBehaviour;  // asset path, empty: the tree set on the template
    void SetVariable(const std::string& name, std::any value) { variables_[name] = std::move(value); }
    template <class T>
    T GetVariable(const std::string& name) const {
        auto it = variables_.find(name);
        if (it == variables_.end()) return T{};
        const T* v = std::any_cast<T>(&it->second);
        return v ? *v : T{};
    }
    bool HasVariable(const std::string& name) const { return variables_.count(name) != 0; }
    // The variable's storage, made empty when missing; it stays at its address for the
    // component's life (tasks bind to it once).
    std::any& VariableSlot(const std::string& name) { return variables_[name]; }
    void EnableBehavior() { running = true; }
    void DisableBehavior() { running = false; }
    bool running = false;

private:
    std::map<std::string, std::any> variables_;
};

}  // namespace engine
