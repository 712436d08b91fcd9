/*
 * Keeps an observer's start and stop hooks from running twice in a row.
 */
#include "protocol/model/worldv2/observer/WorldObserver.h"

#include <utility>

namespace Core::Model::WorldV2::Observer {

void WorldObserver::Init(int32_t id, std::function<void()> onComplete) {
    if (initialized_) return;
    id_ = id;
    onComplete_ = std::move(onComplete);
    // Set before the hook, so OnInit may already call Release.
    initialized_ = true;
    OnInit();
}

void WorldObserver::Release() {
    if (!initialized_) return;
    initialized_ = false;
    OnRelease();
}

}  // namespace Core::Model::WorldV2::Observer
