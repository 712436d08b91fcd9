/*
 * Ties a counter's registry entry and its waiting actions to its lifetime. Actions queue in
 * pendingDone, the concrete counter runs its number, and OnCountAnimationDone then empties the
 * queue. Key 0 means no resource and is not registered.
 */
#include "game/items/ResourceCounterBase.h"

void ResourceCounterBase::AddDoneAndAnimate(std::function<void()> done) {
    if (done) pendingDone.push_back(std::move(done));
    AnimateToTarget();
}

void ResourceCounterBase::CaptureAndWait(std::function<void()> done) {
    CaptureTarget();
    AddDoneAndAnimate(std::move(done));
}

void ResourceCounterBase::RefreshNow() {
    if (ResourceKey() == 0) return;
    // Finished first, so that a running count cannot overwrite the owned amount shown next.
    FinishAnimation();
    ShowOwnedNow();
}

void ResourceCounterBase::OnDestroy() {
    const int32_t key = ResourceKey();
    Deactivate();
    CollectTargetRegistry::Remove(key, this);
}

void ResourceCounterBase::OnCountAnimationDone() {
    if (pendingDone.empty()) return;
    // Taken out before running: an action added by one of them waits for the next run.
    std::vector<std::function<void()>> chain;
    chain.swap(pendingDone);
    for (const auto& action : chain)
        if (action) action();
}

void ResourceCounterBase::Register() {
    if (const int32_t key = ResourceKey(); key != 0) CollectTargetRegistry::Register(key, this);
}

void ResourceCounterBase::Deactivate() {
    if (const int32_t key = ResourceKey(); key != 0) CollectTargetRegistry::Deactivate(key, this);
}
