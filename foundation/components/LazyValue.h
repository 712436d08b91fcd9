#pragma once
// LazyValue<T>: made by its factory at first read and kept once it is not empty. An empty result
// (a null handle, an empty optional) is asked for again at the next read.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace detail_lazy {
template <class T>
struct IsOpt : std::false_type {};
template <class T>
struct IsOpt<std::optional<T>> : std::true_type {};
template <class T>
bool IsEmpty(const T& v) {
    if constexpr (IsOpt<T>::value)
        return !v.has_value();
    else if constexpr (requires { v == nullptr; })
        return v == nullptr;
    else
        return false;
}
}  // namespace detail_lazy

class LazyValueBase {
public:
    bool hasValue = false;
};

template <class T>
class LazyValue : public LazyValueBase {
public:
    explicit LazyValue(std::function<T()> factory) : factory_(std::move(factory)) {}

    const T& Value() {
        if (!hasValue) {
            value_ = factory_ ? factory_() : T{};
            hasValue = !detail_lazy::IsEmpty(value_);
        }
        return value_;
    }
    void Set(T value) {
        value_ = std::move(value);
        hasValue = !detail_lazy::IsEmpty(value_);
    }
    operator T() { return Value(); }

private:
    T value_{};
    std::function<T()> factory_;
};
