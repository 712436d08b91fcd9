#pragma once
// Weak handles to a plain object and callbacks that do nothing once it is gone.
//
//   class Client {
//       ...
//       engine::WeakPtrFactory<Client> weak_{this};  // last member: invalidated first
//   };
//   socket.OnOpen = weak_.Bind(&Client::OnOpen);      // a no-op after ~Client
//   Task<void> Client::Loop(engine::WeakPtr<Client> self) { co_await ...; if (!self) co_return; }
//
// The factory owns one shared flag; every handle and bound callable made from it reads that flag,
// so the owner pays one allocation, not one per callback. InvalidateWeakPtrs (and the factory's
// destructor) empties every handle made so far; handles made later are valid again, which lets
// one owner detach a generation of callbacks (those of a replaced connection) and keep going.
//
// Threads: handles and bound callables may be copied, moved, run and dropped on any thread, and
// GetWeakPtr and Bind may be called from any thread while the owner lives. The check is exact
// on the owner's thread only: a check on another thread can pass just before the owner goes, so
// callbacks made on other threads are run on the owner's thread (for example through the main
// thread's hand-over queue), where the owner is destroyed. InvalidateWeakPtrs belongs to the
// owner's thread and must not race with GetWeakPtr or Bind on another thread; Revoke may, which
// is what an owner whose other threads are still winding down calls first in its destructor.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
struct WeakFlag {
    std::atomic<bool> valid{true};
};
}  // namespace detail

template <class T>
class WeakPtrFactory;

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakPtr(const WeakPtr<U>& other) : flag_(other.flag_), ptr_(other.ptr_) {}

    // The owner, or nullptr once it is gone (or for an empty handle).
    T* Get() const noexcept { return flag_ && flag_->valid.load(std::memory_order_acquire) ? ptr_ : nullptr; }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    // Only after a check: the owner must be alive.
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    void Reset() noexcept {
        flag_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class WeakPtr;
    friend class WeakPtrFactory<T>;
    WeakPtr(std::shared_ptr<const detail::WeakFlag> flag, T* ptr) : flag_(std::move(flag)), ptr_(ptr) {}

    std::shared_ptr<const detail::WeakFlag> flag_;
    T* ptr_ = nullptr;
};

template <class T>
class WeakPtrFactory {
public:
    explicit WeakPtrFactory(T* owner) : owner_(owner), flag_(std::make_shared<detail::WeakFlag>()) {}
    ~WeakPtrFactory() { flag_->valid.store(false, std::memory_order_release); }
    WeakPtrFactory(const WeakPtrFactory&) = delete;
    WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

    WeakPtr<T> GetWeakPtr() const { return WeakPtr<T>(flag_, owner_); }

    // Every handle and callable made so far reads empty from now on; later ones are valid.
    void InvalidateWeakPtrs() {
        flag_->valid.store(false, std::memory_order_release);
        flag_ = std::make_shared<detail::WeakFlag>();
    }
    // Every handle and callable, made so far or later, reads empty: the owner is going. Safe while
    // other threads call GetWeakPtr or Bind.
    void Revoke() { flag_->valid.store(false, std::memory_order_release); }
    // True while some handle or callable of the current generation exists.
    bool HasWeakPtrs() const { return flag_.use_count() > 1; }

    // A callable that passes its arguments on while the owner lives and does nothing (returns
    // void) once it is gone. `f` is a member function of T, called on the owner, or any callable.
    template <class F>
    auto Bind(F f) const {
        return [weak = GetWeakPtr(), f = std::move(f)](auto&&... args) mutable -> void {
            T* owner = weak.Get();
            if (!owner) return;
            if constexpr (std::is_member_function_pointer_v<F>)
                (owner->*f)(std::forward<decltype(args)>(args)...);
            else
                std::invoke(f, std::forward<decltype(args)>(args)...);
        };
    }

private:
    T* owner_;
    std::shared_ptr<detail::WeakFlag> flag_;
};

}  // namespace engine
