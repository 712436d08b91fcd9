/*
 * Keeps a storage building's view in step with its data: the fill model, the upgrade dot and the
 * worker dot. Subscribe registers on the bag's time, the player's items, the animals and the
 * land's slots; the refresh functions recompute each part and pass it to the switcher. The upgrade
 * costs are cached between refreshes, so they must be current before readiness is judged.
 */
#include "game/survival/StorageFillState.h"

#include <algorithm>

#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/WarehouseIdleOutput.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "game/survival/StorageStateSwitcher.h"
#include "model/Animal.h"
#include "model/UserData.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;

namespace {
using CalListener = Vantor::Observables::Runtime::ObservableProperty<int64_t>::Listener;
using Simple = engine::Delegate<void()>;
}  // namespace

// Only stores its arguments; nothing is watched until Subscribe is called.
StorageFillState::StorageFillState(ElementDataProfile data, std::shared_ptr<ElementInfoProfile> profile, StorageStateSwitcher* switcher)
    : data_(std::move(data)), profile_(std::move(profile)), switcher_(switcher) {}

// The listeners are bound to this object, so they must be gone before it is.
StorageFillState::~StorageFillState() { Unsubscribe(); }

// The element's own data comes first, then the profile; 0 when neither has a basic record.
int32_t StorageFillState::Id() const { return data_.basic ? data_.basic->id : profile_ && profile_->basic ? profile_->basic->id : 0; }

StorageFillLevel StorageFillState::LevelOf(int64_t stored, int64_t capacity) {
    // The floor of 1 avoids dividing by zero: with capacity 0, nothing stored is Empty and 1
    // stored is Full. With capacity 100, 49 is Empty, 50 and 99 are Half, and 100 is Full.
    const double percent = static_cast<double>(stored) / static_cast<double>(std::max<int64_t>(capacity, 1)) * 100.0;
    if (percent < 50.0) return StorageFillLevel::Empty;
    if (percent < 100.0) return StorageFillLevel::Half;
    return StorageFillLevel::Full;  // 100 % and above (an overfull bag is full, not unchanged)
}

void StorageFillState::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    if (data_.elementBag) data_.elementBag->calTime.Register(CalListener(this, &StorageFillState::OnCalTime));
    // The storages, animals and land registered on are kept in members, so Unsubscribe removes the
    // listeners from those same objects even if the global data has been replaced since.
    watched_ = ItemStorageSet::Player();
    ItemStorageSetObservers::RegisterAll(watched_, Simple(this, &StorageFillState::OnItems));
    animals_ = GameData::User().animal;
    if (animals_) animals_->animalMap.Register(Simple(this, &StorageFillState::OnAnimals));
    if (auto land = ElementDataExtensions::LandDetail(); land && land->Data) {
        land_ = land->Data;
        land_->elementSlotMap.Register(Simple(this, &StorageFillState::OnAnimals));
        land_->animalInElementMap.Register(Simple(this, &StorageFillState::OnAnimals));
    }
}

void StorageFillState::Unsubscribe() {
    // Makes a second call harmless, such as the destructor's after an explicit Unsubscribe.
    if (!subscribed_) return;
    subscribed_ = false;
    if (data_.elementBag) data_.elementBag->calTime.UnRegisterEvent(CalListener(this, &StorageFillState::OnCalTime));
    ItemStorageSetObservers::UnregisterAll(watched_, Simple(this, &StorageFillState::OnItems));
    watched_ = {};
    if (animals_) animals_->animalMap.UnRegisterEvent(Simple(this, &StorageFillState::OnAnimals));
    animals_.reset();
    if (land_) {
        land_->elementSlotMap.UnRegisterEvent(Simple(this, &StorageFillState::OnAnimals));
        land_->animalInElementMap.UnRegisterEvent(Simple(this, &StorageFillState::OnAnimals));
    }
    land_.reset();
}

void StorageFillState::RefreshAll() {
    // Must come before RefreshUpgradeReady, which reads the costs cached here.
    RefreshCosts();
    RefreshFill();
    RefreshUpgradeReady();
    RefreshWorkerHint();
}

void StorageFillState::RefreshCosts() {
    upgradeCosts_.clear();
    if (!profile_ || !profile_->attr || !profile_->attr->level || !data_.basic || !data_.basic->levelStage) return;
    const auto& levels = profile_->attr->level->levelV2;
    const int32_t level = data_.basic->levelStage->lv.Value();
    // The current level is the index of its cost entry. With 3 entries, levels 0 to 2 have costs;
    // level 3 leaves the list empty, as it was cleared above.
    if (level < 0 || level >= static_cast<int32_t>(levels.size()) || !levels[static_cast<size_t>(level)]) return;
    upgradeCosts_ = ElementDataExtensions::UpgradeCost(*profile_, *levels[static_cast<size_t>(level)]);
}

void StorageFillState::RefreshFill() {
    // An unbuilt element or one without a bag keeps the fill level it last showed.
    if (!data_.basic || !ElementQuery::IsBuiltData(*data_.basic) || !data_.elementBag) return;
    const int64_t stored = WarehouseIdleOutput::ComputeTotal(Id(), *data_.elementBag).first;
    ApplyFill(stored, WarehouseStorage().GetCapacity(Id()));
}

void StorageFillState::ApplyFill(int64_t stored, int64_t capacity) {
    const StorageFillLevel level = LevelOf(stored, capacity);
    // The switcher is called only when the level changes: going from 60 to 70 of 100 stays Half
    // and does nothing.
    if (level == lastLevel_) return;
    lastLevel_ = level;
    if (switcher_) switcher_->SwitchTo(static_cast<int>(level));
}

void StorageFillState::RefreshUpgradeReady() {
    bool ready = false;
    UpgradeState state;
    if (data_.basic && profile_ && ElementDataExtensions::TryGetUpgradeState(*data_.basic, *profile_, state) && state == UpgradeState::Idle) {
        ready = true;
        for (const auto& item : upgradeCosts_) {
            const int32_t key = protocol::ItemKeyOf(item);
            const int64_t invested = data_.basic->levelStage ? data_.basic->levelStage->investedResMap.GetValueOrDefault(key, 0) : 0;
            // Items already invested count along with those held. For a cost of 10 with 4
            // invested, holding 6 is enough and holding 5 is not. One short item turns the dot
            // off.
            if (ItemStorageAccess::GetCount(key) + invested < item.count()) ready = false;
        }
    }
    if (switcher_) switcher_->SetUpgradeDot(ready);
}

void StorageFillState::RefreshWorkerHint() {
    // Set on every call, with no comparison to the last value as there is for the fill level.
    if (switcher_) switcher_->SetQuickAssignDot(AnimalQuery::CanImproveSlot(Id()));
}
