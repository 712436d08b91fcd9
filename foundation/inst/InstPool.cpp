/*
 * Keeps recycled instances in an LRU cache keyed by scene object id, beside a queue of ids per
 * address. Put enters an id in both, Take pops ids oldest first until one still yields an object,
 * and the eviction handler destroys the object and drops its id. The address given to Put must
 * equal the scene object's name, since eviction finds the queue by that name.
 */
#include "foundation/inst/InstPool.h"

#include "engine/core/Log.h"

namespace foundation::inst {

InstPool::InstPool() : lruCache_(lruCapacity) {
    lruCache_.entryEvicted.Add(engine::Delegate<void(int32_t, engine::Ref<engine::Object>)>(this, &InstPool::LruEntryEvicted));
}

void InstPool::Put(engine::Object* cacheObject, const std::string& address) {
    if (!cacheObject || !cacheObject->IsAlive()) return;
    engine::GameObject* go = InstantiateUtilities::SceneObjectOf(cacheObject);
    if (!go) return;
    const int32_t id = go->GetInstanceID();
    if (lruCache_.ContainsKey(id)) return;
    // The id is queued before the cache insert, because that insert can push out an older instance
    // and run the eviction handler.
    addressIdDict_[address].push_back(id);
    lruCache_.Put(id, engine::Ref<engine::Object>(cacheObject));
}

engine::Ref<engine::Object> InstPool::Take(const std::string& address) {
    std::deque<int32_t>* queue = addressIdDict_.Find(address);
    engine::Ref<engine::Object> candidate;
    if (!queue) return candidate;
    while (!queue->empty() && !candidate) {
        const int32_t id = queue->front();
        queue->pop_front();
        // An id can outlast its cached object, so an empty result just moves on to the next id.
        candidate = lruCache_.Remove(id);
    }
    return candidate;
}

void InstPool::LruEntryEvicted(int32_t id, engine::Ref<engine::Object> cacheObject) {
    engine::Object* obj = cacheObject.Get();
    if (!obj) return;
    engine::GameObject* go = InstantiateUtilities::SceneObjectOf(obj);
    if (!go) return;
    const std::string name = go->Name();
    engine::Destroy(go);
    std::deque<int32_t>* queue = addressIdDict_.Find(name);
    if (!queue || id == 0) return;
    while (!queue->empty()) {
        const int32_t front = queue->front();
        queue->pop_front();
        if (front == id) return;
    }
    engine::Log::Error("cache pool evict error");
}

void InstPool::Clear() {
    lruCache_.EvictAll();
    addressIdDict_.Clear();
}

bool InstPool::ClearByStep(int32_t stepSize) {
    const bool done = lruCache_.EvictAllByStep(stepSize);
    engine::Log::Error("ClearByStep remains:" + std::to_string(lruCache_.Size));
    if (done) addressIdDict_.Clear();
    return done;
}

}  // namespace foundation::inst
