/*
 * Keeps the callbacks that wait for a resource counter's animation and runs them in the order they
 * were added once it is done. The counter is listed in CollectTargetRegistry under its resource
 * key; key 0 is neither registered nor refreshed.
 */
#include "game/classes2/ResourceCounterBase.h"

void ResourceCounterBase::AddDoneAndAnimate(std::function<void()> done) {
    // Stored before the animation starts, so the callback is already in the list if the animation
    // ends within the call.
    if (done) pendingDone.push_back(std::move(done));
    AnimateToTarget();
}

void ResourceCounterBase::CaptureAndWait(std::function<void()> done) {
    CaptureTarget();
    AddDoneAndAnimate(std::move(done));
}

void ResourceCounterBase::RefreshNow() {
    if (ResourceKey() == 0) return;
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
    const auto chain = pendingDone;
    for (const auto& action : chain)
        if (action) action();
    pendingDone.clear();
}

void ResourceCounterBase::Register() {
    if (const int32_t key = ResourceKey(); key != 0) CollectTargetRegistry::Register(key, this);
}

void ResourceCounterBase::Deactivate() {
    if (const int32_t key = ResourceKey(); key != 0) CollectTargetRegistry::Deactivate(key, this);
}
