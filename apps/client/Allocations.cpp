// Counting replacements of the global allocation functions: one thread-local increment each,
// released with std::free.
#include "apps/client/Allocations.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace client {

namespace {

// Each thread has its own counter, so counting takes no lock. It is a plain integer with a
// constant initializer, so touching it from inside operator new cannot allocate in turn.
thread_local uint64_t t_allocations = 0;

void* Allocate(std::size_t n, std::size_t align) {
    ++t_allocations;
    // The unaligned forms pass align 0 and land here. A request for 0 bytes asks for 1, because
    // malloc(0) may return null and AllocateOrThrow would take that for a lack of memory.
    if (align <= alignof(std::max_align_t)) return std::malloc(n ? n : 1);
    // The size is rounded up to a multiple of the alignment: 40 bytes at 32 become (40 + 31) / 32
    // * 32 = 64.
    return std::aligned_alloc(align, n ? (n + align - 1) / align * align : align);
}

void* AllocateOrThrow(std::size_t n, std::size_t align) {
    for (;;) {
        // Each retry goes through Allocate again and so is counted again.
        if (void* p = Allocate(n, align)) return p;
        // Fetched anew in every round, since a handler may install another one or remove itself.
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

uint64_t ThreadAllocations() { return t_allocations; }

}  // namespace client

void* operator new(std::size_t n) { return client::AllocateOrThrow(n, 0); }
void* operator new[](std::size_t n) { return client::AllocateOrThrow(n, 0); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return client::Allocate(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return client::Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t al) { return client::AllocateOrThrow(n, std::size_t(al)); }
void* operator new[](std::size_t n, std::align_val_t al) { return client::AllocateOrThrow(n, std::size_t(al)); }
void* operator new(std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return client::Allocate(n, std::size_t(al));
}
void* operator new[](std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return client::Allocate(n, std::size_t(al));
}
// One std::free serves every form, as it takes memory from both malloc and aligned_alloc; size and
// alignment are not needed. Allocate must keep to allocators that free can release.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
