#pragma once
// How observables take part in the data synchroniser: untyped setters and getters over AnyRef,
// a non-owning reference to a value of some C++ type (none when it points nowhere).
// Beside the formatters so that the record readers (JSON) see a synchronised value too.
#include <cstdint>
#include <span>
#include <typeindex>
#include <typeinfo>

namespace engine {
class IFormatterResolver;
}

namespace Vantor::DataSync::Runtime {

struct AnyRef {
    std::type_index type = std::type_index(typeid(void));
    const void* value = nullptr;

    AnyRef() = default;
    AnyRef(std::type_index t, const void* v) : type(t), value(v) {}
    template <class T>
    static AnyRef Of(const T& v) {
        return AnyRef(std::type_index(typeid(T)), &v);
    }
    static AnyRef None() { return {}; }

    bool IsNone() const noexcept { return value == nullptr; }
    template <class T>
    bool Is() const noexcept {
        return value && type == std::type_index(typeid(T));
    }
    // The value when it is exactly a T, else null.
    template <class T>
    const T* As() const noexcept {
        return Is<T>() ? static_cast<const T*>(value) : nullptr;
    }
};

// Takes over the content of the given object.
class IDataSyncSetter {
public:
    virtual void SetValue(AnyRef value) = 0;

protected:
    ~IDataSyncSetter() = default;
};

class IDataSyncDict : public IDataSyncSetter {
public:
    virtual void DataSyncSetValue(AnyRef key, AnyRef value) = 0;
    virtual void DataSyncRemove(AnyRef key) = 0;

protected:
    ~IDataSyncDict() = default;
};

// index < 0: remove the element whose position value holds (an int32_t); inside the list:
// replace; at or past the end: append.
class IDataSyncList : public IDataSyncSetter {
public:
    virtual void DataSyncSetValue(int32_t index, AnyRef value) = 0;

protected:
    ~IDataSyncList() = default;
};

class IDataSyncProperty {
public:
    virtual AnyRef GetValue() const = 0;

protected:
    ~IDataSyncProperty() = default;
};

// A formatter whose read-into call is, under a given resolver, one plain function of the value's
// bytes: a change's last member is then written without formatter look-ups or virtual calls.
class IDataSyncDirectRead {
public:
    // Reads one whole value from bytes into target, as the formatter's read-into call does with a
    // reader of that depth limit (the same values, announcements and exceptions).
    using ReadFn = void (*)(std::span<const uint8_t> bytes, int32_t maxDepth, void* target);
    // The function, or null when the resolver's formatters are not the ones it stands for.
    virtual ReadFn DirectRead(const engine::IFormatterResolver& resolver) const = 0;

protected:
    ~IDataSyncDirectRead() = default;
};

}  // namespace Vantor::DataSync::Runtime
