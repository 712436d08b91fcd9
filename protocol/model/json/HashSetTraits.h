/*
 * Presents a hash set to reflection code as an indexed list. Build hands the list view to the type
 * descriptor, and the view casts the untyped set pointers back to the concrete set. Reads and
 * removals by index go through Nth, which walks the enumeration; additions go to the set itself,
 * so adding a value can shift the positions of others.
 */
#pragma once
// Descriptor of engine::HashSet<T>: a list whose additions drop repeats (positions follow the
// set's enumeration order; elements cannot be replaced in place).
#include <iterator>
#include <memory>

#include "engine/base/HashSet.h"
#include "engine/base/Reflection.h"

namespace protocol::detail {

template <class T>
class HashSetListView final : public engine::ListView {
    using S = engine::HashSet<T>;

public:
    const engine::TypeDescriptor& ElementType() const override { return engine::TypeOf<T>(); }
    int32_t Count(const void* set) const override { return L(set).Count(); }
    void* At(void* set, int32_t index) const override { return const_cast<T*>(&Nth(set, index)); }
    void Set(void*, int32_t, const void*) const override {
        throw engine::NotSupportedException("A set's elements cannot be replaced.");
    }
    void* Append(void*) const override { throw engine::NotSupportedException("A set takes only whole elements."); }
    void Add(void* set, const void* value) const override { L(set).Add(*static_cast<const T*>(value)); }
    // The index is ignored: the set decides where a new value stands.
    void Insert(void* set, int32_t, const void* value) const override { Add(set, value); }
    void RemoveAt(void* set, int32_t index) const override {
        // Copied first, since Remove would otherwise get a reference into the very element it
        // erases.
        const T copy = Nth(set, index);
        L(set).Remove(copy);
    }
    void Clear(void* set) const override { L(set).Clear(); }

private:
    static S& L(void* p) { return *static_cast<S*>(p); }
    static const S& L(const void* p) { return *static_cast<const S*>(p); }
    static const T& Nth(const void* set, int32_t index) {
        if (index < 0 || index >= L(set).Count())
            throw engine::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
        // Steps from begin(), which stays in bounds only because of the range check above.
        auto it = L(set).begin();
        std::advance(it, index);
        return *it;
    }
};

}  // namespace protocol::detail

template <class T>
struct engine::TypeTraits<engine::HashSet<T>> {
    static std::unique_ptr<TypeDescriptor> Build() {
        auto d = TypeBuilder::Start<engine::HashSet<T>>(TypeKind::List, "HashSet<" + TypeOf<T>().Name() + ">");
        TypeBuilder::SetList(*d, std::make_unique<protocol::detail::HashSetListView<T>>(), &TypeOf<T>);
        return d;
    }
};
