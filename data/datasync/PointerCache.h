#pragma once
// A small direct-mapped cache in front of a map keyed by pointers (descriptors): one slot per
// hash bucket, filled from the map on a miss. Per thread; not shared.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace Vantor::DataSync::detail {

template <class K, class V, size_t N = 64>
class PointerCache {
public:
    PointerCache() { all_.reserve(4 * N); }  // the map grows rarely: a rehash allocates

    // The value for key, made with make(key) the first time.
    template <class Make>
    const V& Get(const K* key, Make&& make) {
        Slot& s = slots_[(reinterpret_cast<uintptr_t>(key) >> 4) % N];
        if (s.key == key) return *s.value;
        return Fill(s, key, make);
    }

private:
    struct Slot {
        const K* key = nullptr;
        const V* value = nullptr;
    };

    template <class Make>
    [[gnu::noinline]] const V& Fill(Slot& s, const K* key, Make& make) {
        auto it = all_.find(key);
        if (it == all_.end()) it = all_.emplace(key, make(key)).first;
        s.key = key;
        s.value = &it->second;  // node-based map: stable
        return it->second;
    }

    Slot slots_[N];
    std::unordered_map<const K*, V> all_;
};

}  // namespace Vantor::DataSync::detail
