#pragma once
// The land's local rule engine: the nine rule modules of one loaded land, wired to one another
// and to the storages through callback bundles, started and stopped with the scene. An element
// that is unlocked or changes level is re-evaluated (capacities, slots, crafting).
#include <cstdint>
#include <memory>

#include "foundation/eventbus/EventRecords.h"

namespace response {
class ElementOperateResp;
}

class TimerService;
class TileUnlockLogic;
class WorldEffectLogic;
class ElementStorageLogic;
class ElementSlotInitializer;
class ElementUpgradeLogic;
class ElementProductLogic;
class ElementSkinLogic;
class ElementCraftingLogic;
struct TileResourceAccess;
struct UpgradeResourceAccess;
struct CraftingResourceAccess;

// An element's level changed locally.
struct ElementLevelUpEvent {
    int32_t elementId = 0;
};
// The player character's current interaction ended (the character publishes it).
using PlayerInteractionEndEvent = OperateFlushEvent;
// The locally computed response of one element operation; lives only during the publish.
struct LocalOperateResultEvent {
    const response::ElementOperateResp* Resp = nullptr;
};

class HomelandLogic {
public:
    HomelandLogic();
    virtual ~HomelandLogic();
    HomelandLogic(const HomelandLogic&) = delete;
    HomelandLogic& operator=(const HomelandLogic&) = delete;

    virtual void Init();
    virtual void Release();
    virtual void RefreshElement(int32_t elementId);
    // The load step of an element that has data: capacity, a running upgrade, its product stage
    // and its crafting timers.
    void InitElement(int32_t elementId);
    void OnElementUnlocked(int32_t elementId);
    void OnElementLevelChanged(int32_t elementId);

    TimerService& Timers() { return *timers_; }
    TileUnlockLogic& Tiles() { return *tiles_; }
    WorldEffectLogic& WorldEffects() { return *worldEffects_; }
    ElementStorageLogic& Storages() { return *storages_; }
    ElementSlotInitializer& Slots() { return *slots_; }
    ElementUpgradeLogic& Upgrades() { return *upgrades_; }
    ElementProductLogic& Products() { return *products_; }
    ElementSkinLogic& Skins() { return *skins_; }
    ElementCraftingLogic& Crafting() { return *crafting_; }

    TileResourceAccess CreateTileResourceAccess();
    UpgradeResourceAccess CreateUpgradeResourceAccess();
    CraftingResourceAccess CreateCraftingResourceAccess();

private:
    std::unique_ptr<TimerService> timers_;
    std::unique_ptr<TileUnlockLogic> tiles_;
    std::unique_ptr<WorldEffectLogic> worldEffects_;
    std::unique_ptr<ElementStorageLogic> storages_;
    std::unique_ptr<ElementSlotInitializer> slots_;
    std::unique_ptr<ElementUpgradeLogic> upgrades_;
    std::unique_ptr<ElementProductLogic> products_;
    std::unique_ptr<ElementSkinLogic> skins_;
    std::unique_ptr<ElementCraftingLogic> crafting_;
};
