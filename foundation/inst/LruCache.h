#pragma once
// LruCache<K, V>: a size-bounded cache over an access-ordered OrderedDictionary that evicts its
// least recently used entries. Hooks (override in a subclass): Create (value for a missing key),
// EntryEvicted (after each eviction; the default raises entryEvicted), SizeOf (default 1).
//
// An absent value (see IsAbsentValue) is neither stored nor charged: a miss whose Create gives
// none, and a Put of none, leave Size as the entries' sizes add up.
// Not synchronised; entryEvicted's handler list is swapped atomically.
#include <cstdint>
#include <string>
#include <unordered_map>
#include "engine/base/Event.h"
#include "engine/base/InvalidProgramException.h"
#include "foundation/inst/OrderedDictionary.h"

namespace foundation::inst {

template <class K, class V>
class LruCache {
public:
    explicit LruCache(int32_t maxSize) : MaxSize(maxSize), _map(true) {}
    virtual ~LruCache() = default;
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    int32_t Size = 0;
    int32_t MaxSize;
    engine::Event<K, V> entryEvicted;

    int32_t PutCount() const { return putCount_; }
    int32_t CreateCount() const { return createCount_; }
    int32_t EvictionCount() const { return evictionCount_; }
    int32_t HitCount() const { return hitCount_; }
    int32_t MissCount() const { return missCount_; }

    // The live map itself: changes made through it bypass the size accounting.
    OrderedDictionary<K, V>& Map() { return _map; }
    // A copy of the current entries, in no particular order.
    std::unordered_map<K, V> Snapshot() const {
        std::unordered_map<K, V> out;
        for (const auto& kv : _map) out.emplace(kv.first, kv.second);
        return out;
    }

    // Indexer: no statistics, no accounting, no trimming. The get makes the entry the most recent.
    V operator[](const K& key) { return _map.Get(key); }
    void Set(const K& key, V value) { _map.Set(key, std::move(value)); }

    void SetMaxSize(int32_t maxSize) { MaxSize = maxSize; }
    bool ContainsKey(const K& key) const { return _map.ContainsKey(key); }
    bool ContainsValue(const V& value) const { return _map.ContainsValue(value); }

    V Get(const K& key) {
        if (V* hit = _map.TryGet(key)) {
            ++hitCount_;
            return *hit;
        }
        ++missCount_;
        V v = Create(key);
        ++createCount_;
        if (!IsAbsentValue(v)) {
            Size += SafeSizeOf(key, v);
            _map.Set(key, v);
            TrimToSize(MaxSize);
        }
        return v;
    }

    // Returns the previous value, or none. A replaced value is not reported as evicted.
    V Put(const K& key, V value) {
        ++putCount_;
        const bool absent = IsAbsentValue(value);
        if (!absent) Size += SafeSizeOf(key, value);
        V previous{};
        if (V* old = _map.TryGet(key)) {
            previous = *old;
            Size -= SafeSizeOf(key, previous);
        }
        _map.Set(key, std::move(value));
        TrimToSize(MaxSize);
        return previous;
    }

    V Remove(const K& key) {
        V value{};
        if (!_map.TryGetValue(key, value)) {
            ++missCount_;
            return V{};
        }
        _map.Remove(key);
        Size -= SafeSizeOf(key, value);
        ++hitCount_;
        return value;
    }

    void EvictAll() { TrimToSize(0); }
    // Trims to max(0, Size - stepSize); true when Size is now below 1.
    bool EvictAllByStep(int32_t stepSize) {
        int64_t target = static_cast<int64_t>(Size) - stepSize;
        if (stepSize > 0) TrimToSize(static_cast<int32_t>(target < 0 ? 0 : target));
        return Size < 1;
    }

    virtual std::string ToString() const {
        const int64_t total = static_cast<int64_t>(hitCount_) + missCount_;
        const int64_t rate = total == 0 ? 0 : 100LL * hitCount_ / total;
        return "LruCache[maxSize=" + std::to_string(MaxSize) + ",hits=" + std::to_string(hitCount_) +
               ",misses=" + std::to_string(missCount_) + ",hitRate=" + std::to_string(rate) + "]";
    }

protected:
    virtual V Create(const K& /*key*/) { return V{}; }
    virtual void EntryEvicted(const K& key, const V& value) {
        if (entryEvicted) entryEvicted.Invoke(key, value);
    }
    virtual int32_t SizeOf(const K& /*key*/, const V& /*value*/) { return 1; }

private:
    void TrimToSize(int32_t maxSize) {
        if (maxSize >= Size) return;
        auto it = _map.GetEnumerator();
        while (maxSize < Size) {
            if (_map.Count() == 0 || !it.MoveNext()) break;
            K key = it.Current().first;
            V value = it.Current().second;
            _map.Remove(key);
            Size -= SafeSizeOf(key, value);
            ++evictionCount_;
            EntryEvicted(key, value);
        }
    }
    int32_t SafeSizeOf(const K& key, const V& value) {
        int32_t s = SizeOf(key, value);
        if (s < 0) throw engine::InvalidProgramException();
        return s;
    }

    OrderedDictionary<K, V> _map;
    int32_t putCount_ = 0;
    int32_t createCount_ = 0;
    int32_t evictionCount_ = 0;
    int32_t hitCount_ = 0;
    int32_t missCount_ = 0;
};

}  // namespace foundation::inst
