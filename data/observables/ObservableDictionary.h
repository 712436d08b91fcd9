#pragma once
// ObservableDictionary<K,V>: an engine::Dictionary (the runtime's enumeration order) whose named
// operations (SetItem, Remove, Clear, SetValue, the data-sync setters) announce through the change
// gate. Three events: detail (dictionary, key, old, new) per assignment, the dictionary, and a
// simple one without arguments. Not suppressed, an assignment delivers detail, simple, dictionary;
// suppressed, the gate's release delivers simple, dictionary, then the recorded details in order.
// The base dictionary's own operations (Add, Set, operator[], the found-flag Remove) announce
// nothing.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/formatters/DataSyncInterfaces.h"
#include "data/observables/Binder.h"
#include "data/observables/PropertyObserver.h"
#include "engine/base/Delegate.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Reflection.h"

namespace Vantor::Observables::Runtime {

template <class K, class V>
class ObservableDictionary final : public engine::Dictionary<K, V>,
                                   public DataSync::Runtime::IDataSyncDict,
                                   public IBindableProperty {
public:
    using Base = engine::Dictionary<K, V>;
    using SimpleListener = engine::Delegate<void()>;
    using DictListener = engine::Delegate<void(ObservableDictionary&)>;
    using DetailListener = engine::Delegate<void(ObservableDictionary&, const K&, const V&, const V&)>;

    ObservableDictionary() = default;
    explicit ObservableDictionary(int32_t count) : Base(count) {}
    ObservableDictionary(std::initializer_list<typename Base::value_type> items) : Base(items) {}
    // A copy holds the same pairs and none of the listeners or pending notifications.
    ObservableDictionary(const ObservableDictionary& o) : Base(o), IDataSyncDict(), IBindableProperty() {}
    ObservableDictionary& operator=(const ObservableDictionary& o) {
        Base::operator=(o);
        return *this;
    }
    ~ObservableDictionary() override = default;

    Base& AsDictionary() noexcept { return *this; }
    const Base& AsDictionary() const noexcept { return *this; }

    // Read of a present key; KeyNotFoundException otherwise.
    const V& Item(const K& key) const { return Base::At(key); }
    // Assignment: detail (old value, or V's default for a new key), then the gate. No equality test.
    void SetItem(const K& key, V value) {
        V old{};
        if (const V* found = Base::Find(key)) old = *found;
        Base::Set(key, value);
        CallDetailValueChanged(key, old, value);
        Announce();
    }
    // Removes key if present and announces either way (no detail).
    void Remove(const K& key) {
        Base::Remove(key);
        Announce();
    }
    void Clear() {
        Base::Clear();
        Announce();
    }

    // Another dictionary of the same types: clear, copy each pair with a detail (old = default),
    // then announce. Nothing for none, other kinds, or this dictionary itself.
    void SetValue(DataSync::Runtime::AnyRef value) override {
        const ObservableDictionary* other = value.As<ObservableDictionary>();
        if (!other || other == this) return;
        Clear();
        for (const auto& kv : *other) {
            Base::Set(kv.first, kv.second);
            CallDetailValueChanged(kv.first, V{}, kv.second);
        }
        Announce();
    }
    void DataSyncSetValue(DataSync::Runtime::AnyRef key, DataSync::Runtime::AnyRef value) override {
        const K& k = ConvertKey(key);
        SetItem(k, ConvertValue(value));
    }
    void DataSyncRemove(DataSync::Runtime::AnyRef key) override { Remove(ConvertKey(key)); }

    // Model listeners: held once; registering again moves a listener to the end.
    void Register(const SimpleListener& l) { Readd(onSimpleValueChanged, l); }
    void Register(const DictListener& l) { Readd(onValueChanged, l); }
    void Register(const DetailListener& l) { Readd(onDetailValueChanged, l); }
    void UnRegisterEvent(const SimpleListener& l) { onSimpleValueChanged.Remove(l); }
    void UnRegisterEvent(const DictListener& l) { onValueChanged.Remove(l); }
    void UnRegisterEvent(const DetailListener& l) { onDetailValueChanged.Remove(l); }

    void ViewRegister(const SimpleListener& l, engine::GameObject* owner, bool disableCall = true) {
        detail::EnsureBinder(binderAction, onSimpleValueChanged).Register(l, owner, disableCall);
    }
    void ViewRegister(const DictListener& l, engine::GameObject* owner, bool disableCall = true) {
        detail::EnsureBinder(binderAction2, onValueChanged).Register(l, owner, disableCall);
    }
    void ViewRegister(const DetailListener& l, engine::GameObject* owner, bool disableCall = true) {
        detail::EnsureBinder(binderAction3, onDetailValueChanged).Register(l, owner, disableCall);
    }
    void ViewRegister(const SimpleListener& l, engine::Component* owner, bool disableCall = true) {
        ViewRegister(l, detail::OwnerOf(owner), disableCall);
    }
    void ViewRegister(const DictListener& l, engine::Component* owner, bool disableCall = true) {
        ViewRegister(l, detail::OwnerOf(owner), disableCall);
    }
    void ViewRegister(const DetailListener& l, engine::Component* owner, bool disableCall = true) {
        ViewRegister(l, detail::OwnerOf(owner), disableCall);
    }
    void ViewUnRegister(const SimpleListener& l) { Unbind(binderAction, onSimpleValueChanged, l); }
    void ViewUnRegister(const DictListener& l) { Unbind(binderAction2, onValueChanged, l); }
    void ViewUnRegister(const DetailListener& l) { Unbind(binderAction3, onDetailValueChanged, l); }

    // Simple, dictionary, then the pending details in recorded order. A failing detail listener
    // ends the release; the notifications already delivered are not delivered again, those not
    // reached stay pending for the next release.
    void ReleaseEvent() override {
        onSimpleValueChanged.Invoke();
        onValueChanged.Invoke(*this);
        if (tempOnValueChanged.empty()) return;
        std::vector<Pending> batch;
        batch.swap(tempOnValueChanged);
        size_t i = 0;
        try {
            for (; i < batch.size(); ++i) onDetailValueChanged.Invoke(*this, batch[i].key, batch[i].oldValue, batch[i].newValue);
        } catch (...) {
            // Keep what was not reached ahead of anything recorded meanwhile.
            std::vector<Pending> rest;
            rest.reserve(batch.size() - i - 1 + tempOnValueChanged.size());
            for (size_t j = i + 1; j < batch.size(); ++j) rest.push_back(std::move(batch[j]));
            for (auto& p : tempOnValueChanged) rest.push_back(std::move(p));
            tempOnValueChanged = std::move(rest);
            throw;
        }
        batch.clear();  // its room serves the next batch unless one was recorded meanwhile
        if (tempOnValueChanged.empty()) tempOnValueChanged.swap(batch);
    }

    size_t PendingDetailCount() const noexcept { return tempOnValueChanged.size(); }

    // Public events: Add appends (duplicates allowed), Remove takes out the last occurrence.
    engine::Event<ObservableDictionary&, const K&, const V&, const V&> onDetailValueChanged;
    engine::Event<ObservableDictionary&> onValueChanged;
    engine::Event<> onSimpleValueChanged;

private:
    struct Pending {
        K key;
        V oldValue;
        V newValue;
    };

    void Announce() { PropertyObserver::Invoke(this); }

    void CallDetailValueChanged(const K& key, const V& oldValue, const V& newValue) {
        if (PropertyObserver::IsSuppressed()) {
            tempOnValueChanged.push_back(Pending{key, oldValue, newValue});
            return;
        }
        if (!onDetailValueChanged.Empty()) onDetailValueChanged.Invoke(*this, key, oldValue, newValue);
    }

    template <class Ev, class L>
    static void Readd(Ev& ev, const L& l) {
        ev.Remove(l);
        ev.Add(l);
    }
    template <class B, class Ev, class L>
    static void Unbind(std::shared_ptr<B>& binder, Ev& ev, const L& l) {
        if (binder)
            binder->UnRegisterBindEvent(l);
        else
            ev.Remove(l);
    }

    [[noreturn]] static void ThrowCast() { throw engine::InvalidOperationException("Specified cast is not valid."); }
    static const K& ConvertKey(DataSync::Runtime::AnyRef key) {
        if (const K* k = key.As<K>()) return *k;
        if (key.IsNone()) throw engine::ArgumentNullException("Value cannot be null. (Parameter 'key')");
        ThrowCast();
    }
    static const V& ConvertValue(DataSync::Runtime::AnyRef value) {
        if (const V* v = value.As<V>()) return *v;
        if (value.IsNone()) {
            if constexpr (detail::IsNullableRef<V>::value) {
                static const V none{};
                return none;
            } else {
                throw engine::NullReferenceException();
            }
        }
        ThrowCast();
    }

    std::shared_ptr<BinderAction<>> binderAction;
    std::shared_ptr<BinderAction<ObservableDictionary&>> binderAction2;
    std::shared_ptr<BinderAction<ObservableDictionary&, const K&, const V&, const V&>> binderAction3;
    std::vector<Pending> tempOnValueChanged;
};

}  // namespace Vantor::Observables::Runtime

namespace Vantor::Observables::Runtime::detail {
// The non-generic view of an observable dictionary: the base dictionary's operations, which
// announce nothing.
template <class K, class V>
class ObservableDictView final : public engine::DictView {
    using D = ObservableDictionary<K, V>;
    using Base = engine::Dictionary<K, V>;
    static Base& B(void* p) { return static_cast<D*>(p)->AsDictionary(); }
    static const K& Key(const void* k) { return *static_cast<const K*>(k); }

public:
    const engine::TypeDescriptor& KeyType() const override { return engine::TypeOf<K>(); }
    const engine::TypeDescriptor& ValueType() const override { return engine::TypeOf<V>(); }
    int32_t Count(const void* dict) const override { return static_cast<const D*>(dict)->Count(); }
    void* Find(void* dict, const void* key) const override { return B(dict).Find(Key(key)); }
    void Set(void* dict, const void* key, const void* value) const override {
        B(dict).Set(Key(key), *static_cast<const V*>(value));
    }
    void* GetOrAdd(void* dict, const void* key) const override { return &B(dict)[Key(key)]; }
    bool Remove(void* dict, const void* key) const override { return B(dict).Remove(Key(key)); }
    void Clear(void* dict) const override { B(dict).Clear(); }
    void Reserve(void* dict, int32_t count) const override {
        if (count > 0) B(dict).EnsureCapacity(count);
    }
    void ForEach(void* dict, const std::function<void(const void* key, void* value)>& visit) const override {
        for (auto& kv : B(dict)) visit(&kv.first, &kv.second);
    }
};
}  // namespace Vantor::Observables::Runtime::detail

template <class K, class V>
struct engine::TypeTraits<Vantor::Observables::Runtime::ObservableDictionary<K, V>> {
    using D = Vantor::Observables::Runtime::ObservableDictionary<K, V>;
    static std::unique_ptr<TypeDescriptor> Build() {
        auto d = TypeBuilder::Start<D>(TypeKind::Dictionary,
                                       "ObservableDictionary<" + TypeOf<K>().Name() + "," + TypeOf<V>().Name() + ">");
        TypeBuilder::SetDict(*d, std::make_unique<Vantor::Observables::Runtime::detail::ObservableDictView<K, V>>(),
                             &TypeOf<K>, &TypeOf<V>);
        RecordBuilder<D>(*d)
            .template Implements<Vantor::DataSync::Runtime::IDataSyncSetter>()
            .template Implements<Vantor::DataSync::Runtime::IDataSyncDict>()
            .template Implements<Vantor::Observables::Runtime::IBindableProperty>();
        return d;
    }
};
