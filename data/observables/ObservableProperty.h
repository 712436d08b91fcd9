#pragma once
// ObservableProperty<T>: one value that announces each real change through the change gate.
//
//   ObservableProperty<int32_t> level;
//   level.Register(engine::Delegate<void(int32_t)>(&view, &LevelView::Show));
//   level.SetValue(3);                 // announces 3; setting 3 again announces nothing
//   level.ViewRegister(listener, view.GetGameObject());   // dropped when the view's object dies
//
// A copy holds the same value and none of the listeners.
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "protocol/formatters/DataSyncInterfaces.h"
#include "data/observables/Binder.h"
#include "data/observables/PropertyObserver.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Reflection.h"
#include "engine/math/Vector3.h"

namespace Vantor::Observables::Runtime {

namespace detail {
template <class T>
struct IsReferenceLike : std::is_pointer<T> {};
template <class T>
struct IsReferenceLike<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsReferenceLike<std::weak_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsReferenceLike<std::unique_ptr<T, D>> : std::true_type {};

// Equality of the setter: floats equal numerically or both NaN; a vector equal component by
// component (a NaN component never equals); everything else by its own ==.
template <class T>
bool PropertyEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else if constexpr (std::is_same_v<T, engine::Vector3>)
        return a.x == b.x && a.y == b.y && a.z == b.z;
    else
        return a == b;
}

template <class T>
std::string ValueText(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v ? "True" : "False";
    else if constexpr (std::is_same_v<T, std::string>)
        return v;
    else if constexpr (std::is_arithmetic_v<T>)
        return engine::ToString(v);
    else if constexpr (requires { v.ToString(); })
        return std::string(v.ToString());
    else
        return {};
}
}  // namespace detail

template <class T>
class ObservableProperty final : public IBindableProperty,
                                 public DataSync::Runtime::IDataSyncSetter,
                                 public DataSync::Runtime::IDataSyncProperty {
public:
    using value_type = T;
    using Listener = engine::Delegate<void(T)>;
    using Binder = BinderAction<T>;

    ObservableProperty() : _value() { CheckValueType(); }
    // Implicit from a T: a new property holding it, without listeners or announcement.
    ObservableProperty(T value) : _value(std::move(value)) { CheckValueType(); }
    ObservableProperty(const ObservableProperty& o) : IBindableProperty(), _value(o._value) {}
    ObservableProperty& operator=(const ObservableProperty& o) {
        _value = o._value;
        return *this;
    }
    // Assigning a T would keep the listeners and tell them nothing: set through SetValue.
    ObservableProperty& operator=(const T&) = delete;
    ~ObservableProperty() override = default;

    operator const T&() const noexcept { return _value; }

    const T& Value() const noexcept { return _value; }
    // Stores and announces when the value differs by T's equality.
    void SetValue(const T& value) {
        if (detail::PropertyEquals(_value, value)) return;
        _value = value;
        PropertyObserver::Invoke(this);
    }
    void SetValueWithoutEvent(T value) { _value = std::move(value); }

    // Untyped set: exactly a T, or an ObservableProperty<T> (its value); anything else fails.
    void SetValue(DataSync::Runtime::AnyRef value) override {
        if (const T* v = value.As<T>()) {
            SetValue(*v);
            return;
        }
        if (const auto* p = value.As<ObservableProperty>()) {
            if (p != this) SetValue(p->_value);
            return;
        }
        throw engine::Exception("ObservableProperty SetValue Error");
    }
    DataSync::Runtime::AnyRef GetValue() const override { return DataSync::Runtime::AnyRef::Of(_value); }

    // Model listeners: a listener is held once; registering again moves it to the end.
    void Register(const Listener& listener) {
        valueChanged.Remove(listener);
        valueChanged.Add(listener);
    }
    // Calls the listener with the current value first; a failure there registers nothing.
    void RegisterWithInitValue(const Listener& listener) {
        if (listener) listener(_value);
        Register(listener);
    }
    void UnRegisterEvent(const Listener& listener) { valueChanged.Remove(listener); }

    // View listeners, bound to an owner scene object.
    void ViewRegister(const Listener& listener, engine::GameObject* owner, bool disableCall = true) {
        detail::EnsureBinder(binder, valueChanged).Register(listener, owner, disableCall);
    }
    void ViewRegister(const Listener& listener, engine::Component* owner, bool disableCall = true) {
        ViewRegister(listener, Runtime::detail::OwnerOf(owner), disableCall);
    }
    void ViewUnRegister(const Listener& listener) {
        if (binder)
            binder->UnRegisterBindEvent(listener);
        else
            valueChanged.Remove(listener);
    }

    // Calls the listeners now with the current value (also while the gate collects).
    void ReleaseEvent() override {
        if (valueChanged.Empty()) return;
        valueChanged.Invoke(_value);
    }

    std::string ToString() const { return detail::ValueText(_value); }

    // The listener list (model listeners and, once a view registered, the binder's fan-out).
    const engine::Event<T>& OnValueChanged() const noexcept { return valueChanged; }
    const Binder* ViewBinder() const noexcept { return binder.get(); }

private:
    static void CheckValueType() {
        if constexpr (detail::IsReferenceLike<T>::value)
            throw engine::ArgumentException("T can't be a class, this makes no sense; use primitive types instead.");
    }

    std::shared_ptr<Binder> binder;
    T _value;
    engine::Event<T> valueChanged;
};

}  // namespace Vantor::Observables::Runtime

// Descriptor: a record without members that takes part in data sync as an observable.
template <class T>
struct engine::TypeTraits<Vantor::Observables::Runtime::ObservableProperty<T>> {
    using P = Vantor::Observables::Runtime::ObservableProperty<T>;
    static std::unique_ptr<TypeDescriptor> Build() {
        auto d = TypeBuilder::Start<P>(TypeKind::Record, "ObservableProperty<" + TypeOf<T>().Name() + ">");
        RecordBuilder<P>(*d)
            .template Implements<Vantor::DataSync::Runtime::IDataSyncSetter>()
            .template Implements<Vantor::DataSync::Runtime::IDataSyncProperty>()
            .template Implements<Vantor::Observables::Runtime::IBindableProperty>();
        detail::FinishRecord(*d);
        return d;
    }
};
