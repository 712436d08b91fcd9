#pragma once
// Base of every engine object (game objects and components): an instance id and the liveness
// block that engine::Ref reads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

namespace detail {
// Shared by an object and every Ref to it; outlives the object until the last Ref goes.
struct RefBlock {
    std::atomic<uint32_t> refs{1};
    std::atomic<bool> alive{true};

    void Retain() { refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    bool Alive() const { return alive.load(std::memory_order_relaxed); }

    // From the engine's object pool (engine/core/ObjectPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};
}  // namespace detail

class Object {
public:
    Object();
    // A copy is a new object: fresh id and liveness.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Non-zero, unique among live objects.
    int32_t GetInstanceID() const { return id_; }
    // False once the object has been destroyed (a pending Destroy does not count).
    bool IsAlive() const { return block_->Alive(); }
    detail::RefBlock* Block() const { return block_; }

    // Objects and components come from the engine's object pool (engine/core/ObjectPool.h);
    // over-aligned types from the global heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

protected:
    // Marks the object destroyed: every Ref to it reads empty from now on.
    void MarkDestroyed() { block_->alive.store(false, std::memory_order_relaxed); }

private:
    friend struct Runtime;
    int32_t id_;
    detail::RefBlock* block_;
};

}  // namespace engine
