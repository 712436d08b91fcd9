#pragma once
// Callback bundles through which the rule modules reach the storages (ElementStorageLogic) and
// one another; HomelandLogic fills them once. An owner is the element id whose storage pays or
// receives (the player character's element for the player).
#include <cstdint>
#include <functional>

class TimerService;

using GetHeldFn = std::function<int64_t(int32_t owner, int32_t key)>;
using ChangeItemFn = std::function<void(int32_t owner, int32_t key, int64_t count)>;

struct TileResourceAccess {
    GetHeldFn GetHeld;
    ChangeItemFn Add;
    ChangeItemFn Remove;
    std::function<void(int32_t elementId)> OnElementUnlocked;
};

struct UpgradeResourceAccess {
    TimerService* Timers = nullptr;
    GetHeldFn GetHeld;
    ChangeItemFn Remove;
    std::function<void(int32_t elementId)> OnLevelChanged;
};

struct CraftingResourceAccess {
    TimerService* Timers = nullptr;
    GetHeldFn GetHeld;
    ChangeItemFn Add;
    ChangeItemFn Remove;
    std::function<int64_t(int32_t owner)> GetFreeSpace;
};
