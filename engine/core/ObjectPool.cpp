/*
 * Serves small allocations from 32 size classes, each with its own lock, free list and partly
 * carved slab. Allocate takes a freed block first, then the next piece of the slab, and asks the
 * global heap for a new slab only when both are used up. Free picks the class from the size it is
 * given, so that size must match the one allocated. The operators of Object and RefBlock at the
 * end route through this pool.
 */
#include "engine/core/ObjectPool.h"

#include <array>
#include <mutex>
#include <new>

#include "engine/core/Object.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENGINE_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ENGINE_OBJECT_POOL 0
#endif
#endif
#ifndef ENGINE_OBJECT_POOL
#define ENGINE_OBJECT_POOL 1
#endif

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 16;  // every block is 16-byte aligned, as the global heap's
constexpr std::size_t kClasses = ObjectPool::kLargest / kGranule;
constexpr std::size_t kSlabBytes = 16 * 1024;

// Lives inside the freed block itself, so the list needs no memory of its own; the smallest block,
// 16 bytes, has room for the pointer.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    std::mutex lock;  // objects live on the main thread, but a Ref may be dropped on any
    FreeBlock* free = nullptr;
    char* carve = nullptr;  // the unused tail of the newest slab
    char* carveEnd = nullptr;
    std::size_t slabs = 0;
    std::size_t inUse = 0;
};

struct Pool {
    std::array<SizeClass, kClasses> classes;
};

// Never destroyed: objects may be freed by other statics' destructors at exit.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// Rounds up to whole granules, counted from zero: 1 to 16 bytes give class 0, 17 gives 1, 512
// gives 31. Size 0 would wrap around, so callers send it to the heap first.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

bool ObjectPool::Pooling() { return ENGINE_OBJECT_POOL != 0; }

void* ObjectPool::Allocate(std::size_t size) {
    if (!ENGINE_OBJECT_POOL || size == 0 || size > kLargest) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    const std::size_t blockBytes = (c + 1) * kGranule;
    SizeClass& sc = pool.classes[c];
    std::lock_guard<std::mutex> hold(sc.lock);
    void* p;
    if (sc.free) {
        p = sc.free;
        sc.free = sc.free->next;
    } else {
        // Both pointers start null, so the first request of a class also takes a slab here.
        if (sc.carve == sc.carveEnd) {
            sc.carve = static_cast<char*>(::operator new(kSlabBytes));
            // The end is cut to whole blocks so that carve lands on it exactly: 48-byte blocks fit
            // 341 times, ending at 16368 of 16384 bytes.
            sc.carveEnd = sc.carve + kSlabBytes / blockBytes * blockBytes;
            ++sc.slabs;
        }
        p = sc.carve;
        sc.carve += blockBytes;
    }
    ++sc.inUse;
    return p;
}

void ObjectPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!ENGINE_OBJECT_POOL || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& sc = ThePool().classes[ClassOf(size)];
    std::lock_guard<std::mutex> hold(sc.lock);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = sc.free;
    sc.free = block;
    --sc.inUse;
}

ObjectPool::Stats ObjectPool::GetStats() {
    Stats stats;
    // Classes are locked one after another, so the totals are not a single snapshot while other
    // threads allocate. Blocks taken straight from the global heap are not counted.
    for (SizeClass& sc : ThePool().classes) {
        std::lock_guard<std::mutex> hold(sc.lock);
        stats.slabs += sc.slabs;
        stats.inUse += sc.inUse;
    }
    return stats;
}

void* RefBlock::operator new(std::size_t size) { return ObjectPool::Allocate(size); }
void RefBlock::operator delete(void* p, std::size_t size) noexcept { ObjectPool::Free(p, size); }

}  // namespace engine::detail

namespace engine {

void* Object::operator new(std::size_t size) { return detail::ObjectPool::Allocate(size); }
void Object::operator delete(void* p, std::size_t size) noexcept { detail::ObjectPool::Free(p, size); }
void* Object::operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void Object::operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

}  // namespace engine
