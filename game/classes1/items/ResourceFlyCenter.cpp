/*
 * Keeps lists of fly targets by item key and tells them when items start flying. Targets are held
 * as plain pointers, so each must unregister before it is destroyed.
 */
#include "game/classes1/items/ResourceFlyCenter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {
using Targets = std::vector<IResourceFlyTarget*>;
std::unordered_map<int32_t, Targets>& All() {
    static std::unordered_map<int32_t, Targets> all;
    return all;
}
bool Has(const Targets& list, const IResourceFlyTarget* t) { return std::find(list.begin(), list.end(), t) != list.end(); }
}  // namespace

void ResourceFlyCenter::Register(int32_t resourceType, IResourceFlyTarget* target) {
    if (!target) return;
    Targets& list = All()[resourceType];
    if (!Has(list, target)) list.push_back(target);
    // Also done for a target already listed, so registering again reactivates it.
    target->SetFlyActive(true);
}

void ResourceFlyCenter::Unregister(int32_t resourceType, IResourceFlyTarget* target) {
    const auto it = All().find(resourceType);
    if (it == All().end()) return;
    std::erase(it->second, target);
    if (it->second.empty()) All().erase(it);
}

void ResourceFlyCenter::NotifyTargets(int32_t itemKey) {
    const auto it = All().find(itemKey);
    if (it == All().end()) return;
    // FlyStarted may register or unregister targets, which would upset a loop over the live list.
    // The copy fixes who is considered, and targets added meanwhile wait for the next call.
    const Targets snapshot = it->second;
    for (IResourceFlyTarget* t : snapshot) {
        const auto now = All().find(itemKey);
        if (now == All().end()) return;
        // Membership is checked first, by address alone, so a target that has unregistered is
        // never dereferenced.
        if (Has(now->second, t) && t->FlyActive()) t->FlyStarted();
    }
}
