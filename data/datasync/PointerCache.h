#pragma once
// A small direct-mapped cache in front of a table keyed by pointers (descriptors): one slot per
// hash bucket, filled from the table on a miss. The table is open-addressed in one array, so a
// new key allocates nothing until the table doubles. Per thread; not shared.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vantor::DataSync::detail {

template <class K, class V, size_t N = 64>
class PointerCache {
public:
    // The value for key (not null), made with make(key) the first time.
    template <class Make>
    V Get(const K* key, Make&& make) {
        Slot& s = slots_[Hash(key) % N];
        if (s.key == key) return s.value;
        return Fill(s, key, make);
    }

private:
    struct Slot {
        const K* key = nullptr;
        V value{};
    };

    static size_t Hash(const K* key) noexcept { return reinterpret_cast<uintptr_t>(key) >> 4; }

    template <class Make>
    [[gnu::noinline]] V Fill(Slot& s, const K* key, Make& make) {
        if (!all_) Grow(4 * N);
        Slot* found = Find(key);
        if (!found->key) {
            V value = make(key);  // may look up other keys
            if (2 * (count_ + 1) > mask_ + 1) Grow(2 * (mask_ + 1));
            found = Find(key);
            if (!found->key) {
                *found = {key, value};
                ++count_;
            }
        }
        s = *found;
        return s.value;
    }
    // The entry of key, or the empty one where it goes.
    Slot* Find(const K* key) noexcept {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_)
            if (all_[i].key == key || !all_[i].key) return &all_[i];
    }
    void Grow(size_t capacity) {
        std::unique_ptr<Slot[]> old = std::move(all_);
        const size_t oldSize = old ? mask_ + 1 : 0;
        all_ = std::make_unique<Slot[]>(capacity);
        mask_ = capacity - 1;
        for (size_t i = 0; i < oldSize; ++i)
            if (old[i].key) *Find(old[i].key) = old[i];
    }

    Slot slots_[N];
    std::unique_ptr<Slot[]> all_;  // capacity a power of two, at most half full
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace Vantor::DataSync::detail
