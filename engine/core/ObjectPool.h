#pragma once
// Memory for engine objects and their liveness blocks. Scenes make and free game objects and
// components by the thousand, most of them small: blocks of one size are carved from shared slabs
// and reused through a free list, so a new object costs no call to the global heap once its size
// has been seen. Freed blocks are kept for reuse; slabs are never returned.
// Under a sanitizer every block comes from the global heap, so the sanitizer sees each one.
#include <cstddef>

namespace engine::detail {

struct ObjectPool {
    // Blocks larger than this come from the global heap.
    static constexpr std::size_t kLargest = 512;

    static void* Allocate(std::size_t size);
    // `size` is the size passed to Allocate.
    static void Free(void* p, std::size_t size) noexcept;

    struct Stats {
        std::size_t slabs = 0;  // slabs taken from the global heap, all sizes
        std::size_t inUse = 0;  // blocks handed out and not yet freed
    };
    static Stats GetStats();
    // False under a sanitizer: every block is its own heap allocation.
    static bool Pooling();
};

}  // namespace engine::detail

namespace engine::detail {

// Allocator for the small per-object lists (a parent's children, an object's components).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::detail
