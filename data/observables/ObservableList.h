/*
 * Each operation changes the vector first and then reports to the PropertyObserver gate, which
 * calls ReleaseEvent at once or, during a suppression, keeps the list's pointer and calls it
 * later. ReleaseEvent passes on the live list, so several changes in one batch reach a listener as
 * one call with the final content. Register writes straight to one of the two events, while
 * ViewRegister goes through a binder given an owner object. Data sync comes in through SetValue
 * and DataSyncSetValue, which end in the same announcements.
 */
#pragma once
// ObservableList<T>: a std::vector<T> whose named operations (Add, Insert, Remove, RemoveAt,
// RemoveRange, Clear, SetItem) announce through the change gate; the vector's own operations
// (push_back, operator[], sort ...) announce nothing.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/formatters/DataSyncInterfaces.h"
#include "data/observables/Binder.h"
#include "data/observables/PropertyObserver.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Reflection.h"

namespace Vantor::Observables::Runtime {

namespace detail {
[[noreturn]] inline void ThrowListIndex(const char* parameter) {
    throw engine::ArgumentOutOfRangeException(
        std::string("Index was out of range. Must be non-negative and less than the size of the collection. "
                    "(Parameter '") +
        parameter + "')");
}
}  // namespace detail

template <class T>
class ObservableList final : public std::vector<T>,
                             public DataSync::Runtime::IDataSyncList,
                             public IBindableProperty {
public:
    using Base = std::vector<T>;
    using ListListener = engine::Delegate<void(ObservableList&)>;
    using SimpleListener = engine::Delegate<void()>;

    ObservableList() = default;
    // count is a capacity, not a length.
    explicit ObservableList(int32_t count) {
        // The sign is checked before the cast: -1 turned into size_t would ask for an enormous
        // capacity.
        if (count < 0) throw engine::ArgumentOutOfRangeException("Non-negative number required. (Parameter 'capacity')");
        Base::reserve(static_cast<size_t>(count));
    }
    // With integer elements, braces choose this constructor: ObservableList<int32_t>{3} holds the
    // one element 3, while ObservableList<int32_t>(3) is empty with room for 3.
    ObservableList(std::initializer_list<T> items) : Base(items) {}
    // A copy holds the same elements and none of the listeners.
    ObservableList(const ObservableList& o) : Base(o), IDataSyncList(), IBindableProperty() {}
    // The target keeps its own listeners and binders, and they are told nothing. As only copy
    // operations are declared, assigning from a temporary list copies too.
    ObservableList& operator=(const ObservableList& o) {
        Base::operator=(o);
        return *this;
    }
    ~ObservableList() override = default;

    Base& AsVector() noexcept { return *this; }
    const Base& AsVector() const noexcept { return *this; }
    int32_t Count() const noexcept { return static_cast<int32_t>(Base::size()); }

    void Add(T item) {
        Base::push_back(std::move(item));
        Announce();
    }
    void Insert(int32_t index, T item) {
        // An index equal to Count() is allowed and appends: a list of 3 accepts 0 to 3.
        if (index < 0 || index > Count()) detail::ThrowListIndex("index");
        Base::insert(Base::begin() + index, std::move(item));
        Announce();
    }
    // Removes the first equal element if there is one; announces either way.
    void Remove(const T& item) {
        // item may refer to an element of this same list, as it is not read again after the
        // search.
        auto it = std::find(Base::begin(), Base::end(), item);
        if (it != Base::end()) Base::erase(it);
        Announce();
    }
    void RemoveAt(int32_t index) {
        if (index < 0 || index >= Count()) detail::ThrowListIndex("index");
        Base::erase(Base::begin() + index);
        Announce();
    }
    void RemoveRange(int32_t index, int32_t count) {
        if (index < 0) detail::ThrowListIndex("index");
        if (count < 0) detail::ThrowListIndex("count");
        // Subtracting avoids the overflow that index + count could hit. With 5 elements, index 3
        // and count 2 pass (2 < 2 is false), while index 6 and count 0 fail (-1 < 0), so a start
        // beyond the end is caught here too.
        if (Count() - index < count)
            throw engine::ArgumentException("Offset and length were out of bounds for the array or count is greater "
                                            "than the number of elements from index to the end of the source collection.");
        Base::erase(Base::begin() + index, Base::begin() + index + count);
        Announce();
    }
    void Clear() {
        Base::clear();
        Announce();
    }
    const T& Item(int32_t index) const {
        if (index < 0 || index >= Count()) detail::ThrowListIndex("index");
        return (*this)[static_cast<size_t>(index)];
    }
    // Replaces and announces, also when the element is equal.
    void SetItem(int32_t index, T value) {
        if (index < 0 || index >= Count()) detail::ThrowListIndex("index");
        (*this)[static_cast<size_t>(index)] = std::move(value);
        Announce();
    }

    // Listeners: Register holds a listener once (again: moved to the end).
    void Register(const SimpleListener& l) {
        // Add alone would append a duplicate, and the listener would run twice per announcement.
        onSimpleValueChanged.Remove(l);
        onSimpleValueChanged.Add(l);
    }
    void Register(const ListListener& l) {
        onValueChanged.Remove(l);
        onValueChanged.Add(l);
    }
    void UnRegisterEvent(const SimpleListener& l) { onSimpleValueChanged.Remove(l); }
    void UnRegisterEvent(const ListListener& l) { onValueChanged.Remove(l); }

    void ViewRegister(const SimpleListener& l, engine::GameObject* owner, bool disableCall = true) {
        detail::EnsureBinder(binderAction, onSimpleValueChanged).Register(l, owner, disableCall);
    }
    void ViewRegister(const SimpleListener& l, engine::Component* owner, bool disableCall = true) {
        ViewRegister(l, detail::OwnerOf(owner), disableCall);
    }
    void ViewRegister(const ListListener& l, engine::GameObject* owner, bool disableCall = true) {
        detail::EnsureBinder(binder, onValueChanged).Register(l, owner, disableCall);
    }
    void ViewRegister(const ListListener& l, engine::Component* owner, bool disableCall = true) {
        ViewRegister(l, detail::OwnerOf(owner), disableCall);
    }
    void ViewUnRegister(const SimpleListener& l) {
        // A null binder means no view registration has been made for this event, so only the event
        // itself can hold the listener.
        if (binderAction)
            binderAction->UnRegisterBindEvent(l);
        else
            onSimpleValueChanged.Remove(l);
    }
    void ViewUnRegister(const ListListener& l) {
        if (binder)
            binder->UnRegisterBindEvent(l);
        else
            onValueChanged.Remove(l);
    }

    // Argument-less listeners first, then those taking the list.
    void ReleaseEvent() override {
        // An exception that leaves the first event keeps the second from running.
        onSimpleValueChanged.Invoke();
        onValueChanged.Invoke(*this);
    }

    // Another list of the same kind: clear (announces), copy its elements, announce.
    void SetValue(DataSync::Runtime::AnyRef value) override {
        const ObservableList* other = value.As<ObservableList>();
        // A value of another type, or the list itself, changes and announces nothing and throws
        // nothing. The self test must come before Clear, which would empty the source.
        if (!other || other == this) return;
        // Outside a suppression listeners run twice, first with an empty list and then with the
        // new content; during one the gate collects the list once.
        Clear();
        Base::insert(Base::end(), other->begin(), other->end());
        Announce();
    }

    // The index chooses the operation. On a list of 3, index 1 replaces element 1, and index 3 or
    // above appends without filling a gap. A negative index removes, with the position read from
    // value: -1 carrying 2 removes element 2.
    void DataSyncSetValue(int32_t index, DataSync::Runtime::AnyRef value) override {
        if (index < 0) {
            const int32_t* position = value.As<int32_t>();
            if (!position) ThrowConversion(value);
            RemoveAt(*position);
            return;
        }
        const T& item = Convert(value);
        if (index < Count())
            SetItem(index, item);
        else
            Add(item);
    }

    // Public events: Add appends (duplicates allowed), Remove takes out the last occurrence.
    engine::Event<ObservableList&> onValueChanged;
    engine::Event<> onSimpleValueChanged;

private:
    // To be called after the vector has changed, since the gate may run listeners before it
    // returns.
    void Announce() { PropertyObserver::Invoke(this); }

    // Accepts a T, and a none value only where IsNullableRef holds. The result is a reference, so
    // the empty T is a static that outlives the call.
    static const T& Convert(DataSync::Runtime::AnyRef value) {
        if (const T* v = value.As<T>()) return *v;
        if constexpr (detail::IsNullableRef<T>::value) {
            static const T none{};
            if (value.IsNone()) return none;
        }
        ThrowConversion(value);
    }
    // Tells a missing value from one of the wrong type. Being noreturn, it lets Convert end
    // without a return.
    [[noreturn]] static void ThrowConversion(DataSync::Runtime::AnyRef value) {
        if (value.IsNone()) throw engine::NullReferenceException();
        throw engine::InvalidOperationException("Specified cast is not valid.");
    }

    std::shared_ptr<BinderAction<>> binderAction;
    std::shared_ptr<BinderAction<ObservableList&>> binder;
};

}  // namespace Vantor::Observables::Runtime

// Descriptor: a list whose non-generic view is the vector's own (nothing announced).
template <class T>
struct engine::TypeTraits<Vantor::Observables::Runtime::ObservableList<T>> {
    using L = Vantor::Observables::Runtime::ObservableList<T>;
    static std::unique_ptr<TypeDescriptor> Build() {
        auto d = TypeBuilder::Start<L>(TypeKind::List, "ObservableList<" + TypeOf<T>().Name() + ">");
        TypeBuilder::SetList(*d, std::make_unique<VectorListView<L, T>>(), &TypeOf<T>);
        RecordBuilder<L>(*d)
            .template Implements<Vantor::DataSync::Runtime::IDataSyncSetter>()
            .template Implements<Vantor::DataSync::Runtime::IDataSyncList>()
            .template Implements<Vantor::Observables::Runtime::IBindableProperty>();
        return d;
    }
};
