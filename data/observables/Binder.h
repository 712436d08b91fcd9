#pragma once
// View binders: the view listeners of one observable for one listener kind, each tied to an owner
// scene object. A listener runs only while its owner exists and (unless bound with disableCall)
// is active in the hierarchy; it is dropped when its owner is destroyed, through the
// UnRegisterWhenDestroyedTrigger that the binder puts on the owner.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Hashing.h"
#include "engine/base/HashSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vantor::Observables::Runtime {

class IUnRegister {
public:
    virtual ~IUnRegister() = default;
    virtual void UnRegister() = 0;
    // Value identity of an entry in a trigger's set.
    virtual bool Equals(const IUnRegister& other) const = 0;
    virtual size_t HashCode() const = 0;
};

template <class T>
class IBindablePropertyEngine {
public:
    virtual ~IBindablePropertyEngine() = default;
    virtual void UnRegisterBindEvent(const T& onValueChanged) = 0;
};

// One binding's way back to its binder.
template <class T>
class ObservablePropertyUnRegister final : public IUnRegister {
public:
    ObservablePropertyUnRegister(T onValueChanged, std::shared_ptr<IBindablePropertyEngine<T>> observableProperty)
        : onValueChanged(std::move(onValueChanged)), observableProperty(std::move(observableProperty)) {}

    void UnRegister() override {
        if (auto binder = std::move(observableProperty)) binder->UnRegisterBindEvent(onValueChanged);
        observableProperty.reset();
    }
    bool Equals(const IUnRegister& other) const override {
        auto* o = dynamic_cast<const ObservablePropertyUnRegister*>(&other);
        return o && o->onValueChanged == onValueChanged && o->observableProperty == observableProperty;
    }
    size_t HashCode() const override {
        return engine::HashCombine(onValueChanged.HashCode(), std::hash<const void*>{}(observableProperty.get()));
    }

    T onValueChanged;
    std::shared_ptr<IBindablePropertyEngine<T>> observableProperty;
};

namespace detail {
struct UnRegisterHash {
    size_t operator()(const std::shared_ptr<IUnRegister>& p) const { return p ? p->HashCode() : 0; }
};
struct UnRegisterEq {
    bool operator()(const std::shared_ptr<IUnRegister>& a, const std::shared_ptr<IUnRegister>& b) const {
        if (!a || !b) return a == b;
        return a->Equals(*b);
    }
};
}  // namespace detail

// Put on an owner by the first binding that names it; unbinds every record when it is destroyed.
class UnRegisterWhenDestroyedTrigger : public engine::Behaviour {
public:
    void AddUnRegister(std::shared_ptr<IUnRegister> unRegister) {
        if (unRegister) mUnRegisters.Add(std::move(unRegister));
    }
    void RemoveUnRegister(const std::shared_ptr<IUnRegister>& unRegister) { mUnRegisters.Remove(unRegister); }
    int32_t Count() const { return mUnRegisters.Count(); }

    void OnDestroy() override { UnRegisterAll(); }

    // Unbinds every record in the order they were added, then empties the set. A failing record
    // ends the walk.
    void UnRegisterAll() {
        if (mUnRegisters.Empty()) return;
        // The walk runs over a copy (a record may change the set); the copy's buffer is kept per
        // thread and a nested walk takes its own.
        static thread_local std::vector<std::shared_ptr<IUnRegister>> kept;
        std::vector<std::shared_ptr<IUnRegister>> entries;
        entries.swap(kept);
        struct GiveBack {
            std::vector<std::shared_ptr<IUnRegister>>& entries;
            ~GiveBack() {
                entries.clear();
                if (entries.capacity() > kept.capacity()) entries.swap(kept);
            }
        } giveBack{entries};
        entries.assign(mUnRegisters.begin(), mUnRegisters.end());
        for (auto& e : entries) e->UnRegister();
        mUnRegisters.Clear();
    }

    // Fan-outs also check the owner; this trigger only needs to fire while its object lives.
    ~UnRegisterWhenDestroyedTrigger() override {
        try {
            UnRegisterAll();
        } catch (...) {
        }
    }

private:
    engine::HashSet<std::shared_ptr<IUnRegister>, detail::UnRegisterHash, detail::UnRegisterEq> mUnRegisters;
};

// The bindings of one binder. T is the listener type (an engine::Delegate).
template <class T>
class BinderT : public IBindablePropertyEngine<T>, public std::enable_shared_from_this<BinderT<T>> {
public:
    struct Binding {
        engine::Ref<engine::GameObject> owner;
        bool disableCall = true;
    };

    // Binds listener to owner; a listener already bound keeps its first owner and flag.
    void Register(const T& listener, engine::GameObject* owner, bool disableCall = true) {
        if (!listener) return;
        if (!owner) throw engine::ArgumentNullException("Value cannot be null. (Parameter 'owner')");
        if (eventsRefer.ContainsKey(listener)) return;
        auto record = std::make_shared<ObservablePropertyUnRegister<T>>(
            listener, std::static_pointer_cast<IBindablePropertyEngine<T>>(this->shared_from_this()));
        owner->GetOrAddComponent<UnRegisterWhenDestroyedTrigger>()->AddUnRegister(std::move(record));
        eventsRefer.Add(listener, Binding{engine::Ref<engine::GameObject>(owner), disableCall});
    }

    void UnRegisterBindEvent(const T& listener) override { eventsRefer.Remove(listener); }

    int32_t Count() const { return eventsRefer.Count(); }
    bool Contains(const T& listener) const { return eventsRefer.ContainsKey(listener); }

protected:
    // The fan-out: walks a copy of the table (listeners may bind and unbind meanwhile), calls the
    // live ones and drops those whose owner is gone; a failing listener ends the walk, and the
    // dead owners it found are dropped at this binder's next walk.
    template <class... Args>
    void FanOut(Args&&... args) {
        if (eventsRefer.Empty()) return;
        std::vector<std::pair<T, Binding>> walk;
        walk.reserve(static_cast<size_t>(eventsRefer.Count()));
        for (const auto& kv : eventsRefer) walk.emplace_back(kv.first, kv.second);
        for (auto& [listener, binding] : walk) {
            engine::GameObject* owner = binding.owner.Get();
            if (!owner) {
                removed.push_back(listener);
                continue;
            }
            if (binding.disableCall || owner->ActiveInHierarchy()) listener(args...);
        }
        TryRemoveEvents();
    }

public:
    void TryRemoveEvents() {
        if (removed.empty()) return;
        for (const auto& l : removed) eventsRefer.Remove(l);
        removed.clear();
    }

private:
    engine::Dictionary<T, Binding> eventsRefer;
    // Listeners found with a destroyed owner; per binder, so they are purged only from here.
    std::vector<T> removed;
};

// A binder of listeners taking Args...; OnValueChanged is its fan-out.
template <class... Args>
class BinderAction : public BinderT<engine::Delegate<void(Args...)>> {
public:
    using Listener = engine::Delegate<void(Args...)>;
    void OnValueChanged(Args... args) { this->FanOut(args...); }
};

namespace detail {
// Types whose values may be none (references): a missing value converts to the empty one.
template <class T>
struct IsNullableRef : std::false_type {};
template <class T>
struct IsNullableRef<std::shared_ptr<T>> : std::true_type {};

inline engine::GameObject* OwnerOf(engine::Component* component) {
    if (!component) throw engine::ArgumentNullException("Value cannot be null. (Parameter 'component')");
    engine::GameObject* go = component->GetGameObject();
    if (!go) throw engine::NullReferenceException("The component is not on a game object.");
    return go;
}

// Creates the binder on first use and attaches its fan-out to the observable's event.
template <class Binder, class Event>
Binder& EnsureBinder(std::shared_ptr<Binder>& binder, Event& event) {
    if (!binder) {
        binder = std::make_shared<Binder>();
        event.Add(typename Binder::Listener(binder.get(), &Binder::OnValueChanged));
    }
    return *binder;
}
}  // namespace detail

}  // namespace Vantor::Observables::Runtime
