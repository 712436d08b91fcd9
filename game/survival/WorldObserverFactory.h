#pragma once
// Watchers of what the player does to one element or tile of the current land: produced with it,
// upgraded it, took from it, exchanged at it, unlocked a tile, changed what it holds. A watcher lives in the user's
// observer bundle from Observe until ReleaseObserver (ObserveOnce releases it after its first
// delivery); completions reach the caller at the end of the frame, never inside Observe.
#include <cstdint>
#include <functional>
#include <memory>

#include "protocol/model/worldv2/observer/WorldObserver.h"

enum class ObserveKind : int32_t { None = 0, Product = 1, Upgrade = 2, Take = 3, Exchange = 4, TileUnlock = 5, BalanceChange = 6 };

class WorldObserverFactory {
public:
    using WorldObserver = ::Core::Model::WorldV2::Observer::WorldObserver;
    using Bundle = ::Core::Model::WorldV2::Observer::WorldObserverBundle;

    // False (onComplete run at once) when the kind has no watcher; the watcher stays until released.
    static bool Observe(ObserveKind kind, int32_t id, std::function<void()> onComplete, std::shared_ptr<WorldObserver>& watcher);
    // As Observe; the watcher releases itself after delivering (also when the callback throws).
    static void ObserveOnce(ObserveKind kind, int32_t id, std::function<void()> onComplete);
    static void ReleaseObserver(const std::shared_ptr<WorldObserver>& watcher);
    static bool TryCreateObserver(ObserveKind kind, std::shared_ptr<WorldObserver>& watcher);
    static Bundle& GetObserverBundle();
};
