#pragma once
// Delegate<R(Args...)>: a callable with an identity, as listeners are in the managed runtime.
//
//   Delegate<void(int)> a(&view, &View::OnCount);   // equal to any delegate of the same object
//   Delegate<void(int)> b(&FreeHandler);             //   and member function, or the same function
//   Delegate<void(int)> c([](int) {});               // a callable: an identity of its own; copies
//                                                    //   of c are equal to c, nothing else is
// An empty delegate is null (operator bool false); calling it is NullReferenceException.
// A lambda without captures converts to a function and is identified by it (the same lambda
// expression always gives equal delegates, as the runtime caches such delegates).
// Small trivially copyable callables live inside the delegate; others are shared on the heap.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/Hashing.h"

namespace engine {

// Member delegates call the member's code directly where the C++ ABI is the Itanium one on
// x86-64 (member pointer = {address or 1 + table offset, this adjustment}).
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define ENGINE_DELEGATE_DIRECT_MEMBER_CALLS 1
#else
#define ENGINE_DELEGATE_DIRECT_MEMBER_CALLS 0
#endif

namespace detail {

struct ItaniumPmf {
    uintptr_t ptr;
    ptrdiff_t adj;
};

// Member function types that can be called as a plain function taking the object pointer first:
// no class-type result (its hidden return slot may be placed differently), no C varargs,
// no reference qualifier.
template <class M>
struct MemberFnTraits {
    static constexpr bool kDirect = false;
};
template <class R, class... A>
struct MemberFnTraitsBase {
    static constexpr bool kDirect = !std::is_class_v<R> && !std::is_union_v<R>;
    using Raw = R (*)(void*, A...);
};
template <class R, class... A>
struct MemberFnTraits<R(A...)> : MemberFnTraitsBase<R, A...> {};
template <class R, class... A>
struct MemberFnTraits<R(A...) const> : MemberFnTraitsBase<R, A...> {};
template <class R, class... A>
struct MemberFnTraits<R(A...) noexcept> : MemberFnTraitsBase<R, A...> {};
template <class R, class... A>
struct MemberFnTraits<R(A...) const noexcept> : MemberFnTraitsBase<R, A...> {};

// Identities of callables: never equal to an address (the top bit is set).
inline uint64_t NextCallableIdentity() noexcept {
    static std::atomic<uint64_t> next{0};
    return (uint64_t{1} << 63) | next.fetch_add(1, std::memory_order_relaxed);
}
template <class C, class M>
struct MemberTag {
    static inline const char id = 0;
};
template <class Fn>
struct FunctionTag {
    static inline const char id = 0;
};
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using result_type = R;
    static constexpr size_t kInlineSize = 40;

    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}

    // A free (or static member) function; a null pointer gives a null delegate.
    Delegate(R (*fn)(Args...)) noexcept {
        if (!fn) return;
        InitInline<Fn>(fn, &InvokeFunction, reinterpret_cast<uintptr_t>(&detail::FunctionTag<R(Args...)>::id),
                       sizeof(Fn));
    }

    // An object and one of its member functions (const or not). A null object is refused.
    template <class T, class C, class M>
        requires std::is_member_function_pointer_v<M C::*> && std::is_base_of_v<C, std::remove_const_t<T>> &&
                 std::is_invocable_r_v<R, M C::*, T*, Args...>
    Delegate(T* obj, M C::*fn) {
        if (!obj) throw ArgumentNullException("Delegate to an instance method cannot have null 'this'.");
        using Target = std::conditional_t<std::is_const_v<T>, const C, C>;
        using Bound = BoundMember<Target, M C::*>;
        const uintptr_t tag = reinterpret_cast<uintptr_t>(&detail::MemberTag<C, M>::id);
        Target* target = static_cast<Target*>(obj);
#if ENGINE_DELEGATE_DIRECT_MEMBER_CALLS
        using Traits = detail::MemberFnTraits<M>;
        if constexpr (Traits::kDirect && sizeof(M C::*) == sizeof(detail::ItaniumPmf)) {
            // Call the member's code directly with the adjusted object pointer (one indirect call;
            // a virtual member is still looked up in the object's table at each call).
            detail::ItaniumPmf raw;
            std::memcpy(&raw, &fn, sizeof raw);
            Bound b{target, fn, reinterpret_cast<char*>(const_cast<C*>(static_cast<const C*>(target))) + raw.adj,
                    raw.ptr};
            InitInline<Bound>(b, &InvokeDirect<Bound, typename Traits::Raw>, tag, offsetof(Bound, self));
            return;
        }
#endif
        InitInline<Bound>(Bound{target, fn, nullptr, 0}, &InvokeBound<Bound>, tag, offsetof(Bound, self));
    }

    // Any other callable: gets an identity of its own, shared by copies of this delegate.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 !std::is_convertible_v<F, R (*)(Args...)> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (sizeof(D) <= kInlineSize && alignof(D) <= alignof(void*) &&
                      std::is_trivially_copyable_v<D>) {
            InitInline<D>(std::forward<F>(f), &InvokeInline<D>, detail::NextCallableIdentity(), 0);
        } else {
            using Shared = std::shared_ptr<D>;
            ::new (static_cast<void*>(buf_)) Shared(std::make_shared<D>(std::forward<F>(f)));
            invoke_ = &InvokeShared<D>;
            ops_ = &kSharedOps<D>;
            tag_ = detail::NextCallableIdentity();
        }
    }
    // A plain function pointer of another but compatible signature goes this way too.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_convertible_v<F, R (*)(Args...)> &&
                 !std::is_same_v<std::decay_t<F>, R (*)(Args...)> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    Delegate(F&& f) : Delegate(static_cast<R (*)(Args...)>(f)) {}

    Delegate(const Delegate& o) { CopyFrom(o); }
    Delegate(Delegate&& o) noexcept { MoveFrom(o); }
    Delegate& operator=(const Delegate& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    Delegate& operator=(Delegate&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    Delegate& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~Delegate() { Reset(); }

    explicit operator bool() const noexcept { return invoke_ != nullptr; }
    bool IsNull() const noexcept { return invoke_ == nullptr; }

    R operator()(Args... args) const {
        if (!invoke_) throw NullReferenceException();
        return invoke_(this, std::forward<Args>(args)...);
    }
    // Calls a delegate known not to be null.
    R InvokeUnchecked(Args... args) const { return invoke_(this, std::forward<Args>(args)...); }

    // Same function on the same object, same function, or copies of one callable delegate.
    bool operator==(const Delegate& o) const noexcept {
        if (tag_ != o.tag_ || target_ != o.target_) return false;  // the target is part of the identity bytes
        if (invoke_ == nullptr || o.invoke_ == nullptr) return invoke_ == o.invoke_;
        return identityBytes_ == o.identityBytes_ && std::memcmp(buf_, o.buf_, identityBytes_) == 0;
    }
    bool operator==(std::nullptr_t) const noexcept { return invoke_ == nullptr; }

    // The object a member delegate is bound to; null for functions and callables.
    const void* Target() const noexcept { return target_; }

    size_t HashCode() const noexcept {
        size_t h = std::hash<uint64_t>{}(tag_);
        if (identityBytes_) h = HashCombine(h, static_cast<size_t>(HashBytes(buf_, identityBytes_)));
        return h;
    }

private:
    using Fn = R (*)(Args...);
    using Invoker = R (*)(const Delegate*, Args&&...);

    template <class T, class P>
    struct BoundMember {
        T* obj;  // obj and fn are the identity
        P fn;
        void* self;      // obj adjusted for fn's class
        uintptr_t code;  // function address, or 1 + offset in the virtual table
    };

    struct Ops {
        void (*copy)(Delegate& to, const Delegate& from);
        void (*destroy)(Delegate& d) noexcept;
    };

    template <class S>
    const S& As() const noexcept {
        return *std::launder(reinterpret_cast<const S*>(buf_));
    }
    template <class S>
    S& AsMutable() const noexcept {
        return *std::launder(reinterpret_cast<S*>(const_cast<unsigned char*>(buf_)));
    }

    template <class S, class Arg>
    void InitInline(Arg&& value, Invoker invoker, uintptr_t tag, uint32_t identityBytes) {
        static_assert(sizeof(S) <= kInlineSize);
        std::memset(buf_, 0, kInlineSize);
        ::new (static_cast<void*>(buf_)) S(std::forward<Arg>(value));
        if constexpr (requires(const S& s) { s.obj; }) target_ = static_cast<const void*>(As<S>().obj);
        invoke_ = invoker;
        tag_ = tag;
        identityBytes_ = identityBytes;
    }

    static R InvokeFunction(const Delegate* d, Args&&... args) {
        return d->As<Fn>()(std::forward<Args>(args)...);
    }
    template <class Bound>
    static R InvokeBound(const Delegate* d, Args&&... args) {
        const Bound& b = d->As<Bound>();
        if constexpr (std::is_void_v<R>)
            std::invoke(b.fn, b.obj, std::forward<Args>(args)...);
        else
            return std::invoke(b.fn, b.obj, std::forward<Args>(args)...);
    }
#if ENGINE_DELEGATE_DIRECT_MEMBER_CALLS
    template <class Bound, class Raw>
    static R InvokeDirect(const Delegate* d, Args&&... args) {
        const Bound& b = d->As<Bound>();
        uintptr_t code = b.code;
        if (code & 1) code = *reinterpret_cast<const uintptr_t*>(*static_cast<char* const*>(b.self) + code - 1);
        if constexpr (std::is_void_v<R>)
            reinterpret_cast<Raw>(code)(b.self, std::forward<Args>(args)...);
        else
            return reinterpret_cast<Raw>(code)(b.self, std::forward<Args>(args)...);
    }
#endif
    template <class D>
    static R InvokeInline(const Delegate* d, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(d->AsMutable<D>(), std::forward<Args>(args)...);
        else
            return std::invoke(d->AsMutable<D>(), std::forward<Args>(args)...);
    }
    template <class D>
    static R InvokeShared(const Delegate* d, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(*d->As<std::shared_ptr<D>>(), std::forward<Args>(args)...);
        else
            return std::invoke(*d->As<std::shared_ptr<D>>(), std::forward<Args>(args)...);
    }

    template <class D>
    static void CopyShared(Delegate& to, const Delegate& from) {
        using Shared = std::shared_ptr<D>;
        ::new (static_cast<void*>(to.buf_)) Shared(from.As<Shared>());
    }
    template <class D>
    static void DestroyShared(Delegate& d) noexcept {
        using Shared = std::shared_ptr<D>;
        d.AsMutable<Shared>().~Shared();
    }
    template <class D>
    static inline const Ops kSharedOps{&CopyShared<D>, &DestroyShared<D>};

    void CopyFrom(const Delegate& o) {
        if (o.ops_)
            o.ops_->copy(*this, o);
        else
            std::memcpy(buf_, o.buf_, kInlineSize);
        invoke_ = o.invoke_;
        ops_ = o.ops_;
        tag_ = o.tag_;
        target_ = o.target_;
        identityBytes_ = o.identityBytes_;
    }
    void MoveFrom(Delegate& o) noexcept {
        // Inline contents are trivially copyable; a shared callable is a shared_ptr, which is
        // relocated by a byte copy when the source is then forgotten.
        std::memcpy(buf_, o.buf_, kInlineSize);
        invoke_ = o.invoke_;
        ops_ = o.ops_;
        tag_ = o.tag_;
        target_ = o.target_;
        identityBytes_ = o.identityBytes_;
        o.invoke_ = nullptr;
        o.ops_ = nullptr;
        o.tag_ = 0;
        o.target_ = nullptr;
        o.identityBytes_ = 0;
    }
    void Reset() noexcept {
        if (ops_) ops_->destroy(*this);
        invoke_ = nullptr;
        ops_ = nullptr;
        tag_ = 0;
        target_ = nullptr;
        identityBytes_ = 0;
    }

    Invoker invoke_ = nullptr;
    const Ops* ops_ = nullptr;  // null: contents are trivially copyable (or empty)
    uint64_t tag_ = 0;          // function kind / (class, member type) / callable identity
    const void* target_ = nullptr;
    uint32_t identityBytes_ = 0;  // leading bytes of buf_ that take part in equality
    alignas(void*) unsigned char buf_[kInlineSize] = {};
};

template <class R, class... Args>
struct Hash<Delegate<R(Args...)>> {
    size_t operator()(const Delegate<R(Args...)>& d) const noexcept { return d.HashCode(); }
};

// Shorthand for a member delegate whose signature is the member function's.
template <class T, class R, class... Args>
Delegate<R(Args...)> MakeDelegate(T* obj, R (T::*fn)(Args...)) {
    return Delegate<R(Args...)>(obj, fn);
}
template <class T, class R, class... Args>
Delegate<R(Args...)> MakeDelegate(const T* obj, R (T::*fn)(Args...) const) {
    return Delegate<R(Args...)>(obj, fn);
}

}  // namespace engine
