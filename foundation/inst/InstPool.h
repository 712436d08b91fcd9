#pragma once
// Recycled scene objects grouped by the address of their template, at most `lruCapacity`
// instances; an instance pushed out of the cache is destroyed.
// Main thread only.
#include <cstdint>
#include <deque>
#include <string>
#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "foundation/inst/InstantiateUtilities.h"
#include "foundation/inst/LruCache.h"

namespace foundation::inst {

class InstPool {
public:
    static constexpr int32_t lruCapacity = 1000;

    InstPool();
    InstPool(const InstPool&) = delete;
    InstPool& operator=(const InstPool&) = delete;

    // Nothing is evicted until the next Put.
    void SetLruCapacity(int32_t capacity) { lruCache_.SetMaxSize(capacity); }
    // Takes the oldest pooled instance of the address out of the pool, converted to T.
    template <class T>
    T* Get(const std::string& address) {
        return InstantiateUtilities::Try<T>(Take(address).Get());
    }
    // Ignored for an object that is not alive or whose scene object is already pooled.
    void Put(engine::Object* cacheObject, const std::string& address);
    void Clear();
    // Evicts up to stepSize instances; true when the pool is now empty.
    bool ClearByStep(int32_t stepSize);

    LruCache<int32_t, engine::Ref<engine::Object>>& lruCache() { return lruCache_; }
    const engine::Dictionary<std::string, std::deque<int32_t>>& addressIdDict() const { return addressIdDict_; }

private:
    engine::Ref<engine::Object> Take(const std::string& address);
    void LruEntryEvicted(int32_t id, engine::Ref<engine::Object> cacheObject);

    LruCache<int32_t, engine::Ref<engine::Object>> lruCache_;
    engine::Dictionary<std::string, std::deque<int32_t>> addressIdDict_;
};

}  // namespace foundation::inst
