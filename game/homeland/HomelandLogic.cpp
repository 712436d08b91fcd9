/*
 * Owns the rule modules of a land and connects them without letting them know one another.
 * Construction only creates the modules; Init then gives them the timers and bundles of callbacks
 * that lead to the storages or back into this object. When a module reports an unlock or a level
 * change, the callback ends in RefreshElement, which brings the element's capacities, slots and
 * crafting up to date. A level change is afterwards published on the event bus.
 */
#include "game/homeland/HomelandLogic.h"

#include "foundation/eventbus/EngineEventBus.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/homeland/ElementSkinLogic.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/ElementUpgradeLogic.h"
#include "game/homeland/ResourceAccess.h"
#include "game/homeland/TileUnlockLogic.h"
#include "game/homeland/TimerService.h"
#include "game/homeland/WorldEffectLogic.h"
#include "game/survival/ActionBasic.h"

namespace {
// Either link to the bus can be absent, in which case the result is null and the caller has to
// skip publishing.
EventBus* Bus() {
    EventBusObj* o = EventBusObj::Instance();
    EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr;
    return e ? e->Bus() : nullptr;
}
}  // namespace

// The timers are the first member declared and so the last destroyed, which keeps them alive while
// the modules holding a raw pointer to them go away.
HomelandLogic::HomelandLogic()
    : timers_(std::make_unique<TimerService>()),
      tiles_(std::make_unique<TileUnlockLogic>()),
      worldEffects_(std::make_unique<WorldEffectLogic>()),
      storages_(std::make_unique<ElementStorageLogic>()),
      slots_(std::make_unique<ElementSlotInitializer>()),
      upgrades_(std::make_unique<ElementUpgradeLogic>()),
      products_(std::make_unique<ElementProductLogic>()),
      skins_(std::make_unique<ElementSkinLogic>()),
      crafting_(std::make_unique<ElementCraftingLogic>()) {}

// Defined here because destroying the members needs the complete module types, which the header
// only declares.
HomelandLogic::~HomelandLogic() = default;

// The callbacks hold a raw pointer to the storages and this object itself, so a bundle must not be
// used after this object is gone.
TileResourceAccess HomelandLogic::CreateTileResourceAccess() {
    TileResourceAccess a;
    a.GetHeld = [s = storages_.get()](int32_t o, int32_t k) { return s->GetHeld(o, k); };
    a.Add = [s = storages_.get()](int32_t o, int32_t k, int64_t n) { s->Add(o, k, n); };
    a.Remove = [s = storages_.get()](int32_t o, int32_t k, int64_t n) { s->Remove(o, k, n); };
    a.OnElementUnlocked = [this](int32_t id) { OnElementUnlocked(id); };
    return a;
}

// Upgrades can read and remove items but get no way to add them. A level change returns through
// OnElementLevelChanged.
UpgradeResourceAccess HomelandLogic::CreateUpgradeResourceAccess() {
    UpgradeResourceAccess a;
    a.Timers = timers_.get();
    a.GetHeld = [s = storages_.get()](int32_t o, int32_t k) { return s->GetHeld(o, k); };
    a.Remove = [s = storages_.get()](int32_t o, int32_t k, int64_t n) { s->Remove(o, k, n); };
    a.OnLevelChanged = [this](int32_t id) { OnElementLevelChanged(id); };
    return a;
}

// Crafting both takes and adds items, and can ask for the free space; it gets no callback into
// this object.
CraftingResourceAccess HomelandLogic::CreateCraftingResourceAccess() {
    CraftingResourceAccess a;
    a.Timers = timers_.get();
    a.GetHeld = [s = storages_.get()](int32_t o, int32_t k) { return s->GetHeld(o, k); };
    a.Add = [s = storages_.get()](int32_t o, int32_t k, int64_t n) { s->Add(o, k, n); };
    a.Remove = [s = storages_.get()](int32_t o, int32_t k, int64_t n) { s->Remove(o, k, n); };
    a.GetFreeSpace = [s = storages_.get()](int32_t o) { return s->GetFreeSpace(o); };
    return a;
}

// Must run before the modules are put to use, since until then their access bundles are not
// filled.
void HomelandLogic::Init() {
    worldEffects_->Init(timers_.get());
    tiles_->Access = CreateTileResourceAccess();
    products_->Init(timers_.get());
    upgrades_->Access = CreateUpgradeResourceAccess();
    crafting_->Access = CreateCraftingResourceAccess();
    skins_->SetCallbacks([s = storages_.get()](int32_t o, int32_t k, int64_t n) { s->Add(o, k, n); },
                         [s = storages_.get()](int32_t o, int32_t k, int64_t n) { s->Remove(o, k, n); });
    ActionBasic::LoadAll("Actions");
}

// The modules and their callbacks stay in place; they are destroyed only with this object.
void HomelandLogic::Release() {
    timers_->Clear();
    worldEffects_->Release();
}

// Capacities come before slots and crafting, so those two start from the refreshed storage. Unlike
// InitElement, this does not initialise the upgrade or the product again.
void HomelandLogic::RefreshElement(int32_t elementId) {
    storages_->RefreshCapacity(elementId);
    ElementStorageLogic::ApplyLevelCapacity(elementId);
    slots_->InitElement(elementId);
    crafting_->InitElement(elementId);
}

void HomelandLogic::InitElement(int32_t elementId) {
    storages_->RefreshCapacity(elementId);
    upgrades_->InitElement(elementId);
    products_->InitElement(elementId);
    crafting_->InitElement(elementId);
}

void HomelandLogic::OnElementUnlocked(int32_t elementId) { RefreshElement(elementId); }

// The refresh comes before the event, so listeners find the element already re-evaluated for its
// new level. Without a bus the refresh still happens.
void HomelandLogic::OnElementLevelChanged(int32_t elementId) {
    RefreshElement(elementId);
    if (EventBus* bus = Bus()) bus->Publish(ElementLevelUpEvent{elementId});
}
