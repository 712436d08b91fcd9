/*
 * Keeps one ordered list of counters per key plus a single fallback slot, both in function-local
 * statics created on first use. Position in a list is priority: Register appends, Deactivate moves
 * to the front, and Find searches from the back. The registry stores raw pointers and does not own
 * the counters, so each must be removed before it is destroyed.
 */
#include "game/items/CollectTargetRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace {
std::unordered_map<int32_t, std::vector<IResourceCounter*>>& Lists() {
    static std::unordered_map<int32_t, std::vector<IResourceCounter*>> lists;
    return lists;
}
IResourceCounter*& FallbackSlot() {
    static IResourceCounter* fallback = nullptr;
    return fallback;
}
}  // namespace

void CollectTargetRegistry::Register(int32_t key, IResourceCounter* counter) {
    if (!counter) return;
    auto& list = Lists()[key];
    // A counter already listed keeps its place and is only marked active again.
    if (std::find(list.begin(), list.end(), counter) == list.end()) list.push_back(counter);
    counter->SetIsActive(true);
}

void CollectTargetRegistry::Deactivate(int32_t key, IResourceCounter* counter) {
    if (!counter) return;
    auto& list = Lists()[key];
    list.erase(std::remove(list.begin(), list.end(), counter), list.end());
    // Also adds a counter that was not listed; the erase before it prevents duplicates.
    list.insert(list.begin(), counter);
    counter->SetIsActive(false);
}

void CollectTargetRegistry::Remove(int32_t key, IResourceCounter* counter) {
    auto it = Lists().find(key);
    if (it == Lists().end()) return;
    // An emptied list stays in the map, so Targets then returns an empty list, not null.
    it->second.erase(std::remove(it->second.begin(), it->second.end(), counter), it->second.end());
}

IResourceCounter* CollectTargetRegistry::Find(int32_t key, bool fallBackToLast) {
    auto it = Lists().find(key);
    if (it == Lists().end()) return FallbackSlot();
    for (auto r = it->second.rbegin(); r != it->second.rend(); ++r)
        if ((*r)->IsActive() && (*r)->Accepts()) return *r;
    if (fallBackToLast && !it->second.empty()) return it->second.back();
    return FallbackSlot();
}

// Points into the map itself, not to a copy: later changes show through it, and Clear makes it
// invalid.
const std::vector<IResourceCounter*>* CollectTargetRegistry::Targets(int32_t key) {
    auto it = Lists().find(key);
    return it == Lists().end() ? nullptr : &it->second;
}

void CollectTargetRegistry::NotifyTargets(int32_t key) {
    const auto* now = Targets(key);
    if (!now) return;
    const std::vector<IResourceCounter*> snapshot = *now;
    for (IResourceCounter* c : snapshot) {
        now = Targets(key);
        if (!now) return;
        // Checked against the current list before the snapshot's pointer is used, as an earlier
        // call may have removed that counter.
        if (c && std::find(now->begin(), now->end(), c) != now->end() && c->IsActive()) c->CaptureTarget();
    }
}

void CollectTargetRegistry::RefreshNow(int32_t key) {
    const auto* list = Targets(key);
    if (!list || list->empty()) {
        if (IResourceCounter* fallback = FallbackSlot()) fallback->RefreshNow();
        return;
    }
    // By index, the list read anew each time: a refresh may change it.
    for (size_t i = 0; (list = Targets(key)) && i < list->size(); ++i)
        if (IResourceCounter* counter = (*list)[i]) counter->RefreshNow();
}

void CollectTargetRegistry::Clear() {
    Lists().clear();
    FallbackSlot() = nullptr;
}

void CollectTargetRegistry::SetFallback(IResourceCounter* counter) { FallbackSlot() = counter; }

IResourceCounter* CollectTargetRegistry::Fallback() { return FallbackSlot(); }

void CollectTargetRegistry::ClearFallback(IResourceCounter* counter) {
    // The comparison keeps a counter that is going away from clearing a fallback set after it.
    if (FallbackSlot() == counter) FallbackSlot() = nullptr;
}
