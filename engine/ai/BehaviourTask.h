#pragma once
// The tasks of a behaviour tree and the tree-wide variables they share. A runner (engine/ai/
// BehaviourTreeRunner.h) creates each task from a tree's data by its registered class name, gives
// it its fields and calls, while the tree runs: OnAwake once after loading, then for every run of
// the task OnStart, OnUpdate each tick until it answers success or failure, and OnEnd; a task
// cut off while running (a conditional abort, the tree stopped) gets OnAbort before its OnEnd.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ai/BehaviourTree.h"

namespace engine {

enum class BehaviourStatus { Inactive, Running, Success, Failure };

class BehaviourTask {
public:
    virtual ~BehaviourTask() = default;
    // Conditions answer success or failure on each tick and may be re-evaluated by aborts.
    virtual bool IsConditional() const { return false; }
    // A field the tree's data sets (text as written; numbers and booleans as their JSON text).
    virtual void SetField(std::string_view /*name*/, std::string_view /*value*/) {}
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual BehaviourStatus OnUpdate() = 0;
    virtual void OnEnd() {}
    virtual void OnAbort() {}

    BehaviourTree* Tree() const { return tree_; }

private:
    friend class BehaviourTreeRunner;
    BehaviourTree* tree_ = nullptr;
};

class ConditionalTask : public BehaviourTask {
public:
    bool IsConditional() const final { return true; }
};

// One tree-wide variable by name, bound once; reads and writes go to the tree's slot, so a bound
// variable costs no look-up and no allocation (values are pointers or small scalars).
template <class T>
class SharedVariable {
public:
    void Bind(BehaviourTree* tree, const std::string& name) { slot_ = tree ? &tree->VariableSlot(name) : nullptr; }
    bool Bound() const { return slot_ != nullptr; }
    T Get() const {
        const T* v = slot_ ? std::any_cast<T>(slot_) : nullptr;
        return v ? *v : T{};
    }
    void Set(T value) {
        if (slot_) *slot_ = std::move(value);
    }

private:
    std::any* slot_ = nullptr;
};

// The task classes a tree's data may name.
class BehaviourTaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<BehaviourTask>()>;
    static void Register(const std::string& name, Factory factory);
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [] { return std::unique_ptr<BehaviourTask>(new T()); });
    }
    // Null for a name never registered.
    static std::unique_ptr<BehaviourTask> Create(std::string_view name);
};

}  // namespace engine
