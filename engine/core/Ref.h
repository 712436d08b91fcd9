#pragma once
// engine::Ref<T>: a handle to an engine object or component that reads as empty (equal to nullptr)
// once the object is destroyed. Two pointers; copying touches one counter.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Any pointer to an engine object, or to an interface implemented by one.
    Ref(T* p) : ptr_(p) {
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>)
            o = p;
        else
            o = dynamic_cast<const Object*>(p);
        if (!o || !o->IsAlive()) {
            ptr_ = nullptr;
            return;
        }
        block_ = o->Block();
        block_->Retain();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), block_(other.block_) {
        if (block_) block_->Retain();
    }
    Ref(const Ref& other) : ptr_(other.ptr_), block_(other.block_) {
        if (block_) block_->Retain();
    }
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)), block_(std::exchange(other.block_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        std::swap(block_, other.block_);
        return *this;
    }
    ~Ref() {
        if (block_) block_->Release();
    }

    // The object, or nullptr once it is destroyed.
    T* Get() const { return block_ && block_->Alive() ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // Throws NullReferenceException when empty.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    void Reset() { *this = Ref(); }

    // dynamic_cast to another type; empty when the object is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    T* Checked() const {
        T* p = Get();
        if (!p) throw NullReferenceException("The object behind this reference has been destroyed or was never set.");
        return p;
    }

    T* ptr_ = nullptr;
    detail::RefBlock* block_ = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
