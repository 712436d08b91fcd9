#pragma once
// A warehouse of a survival land: a building with its top panel (revenue per hour, stock against
// capacity, the stored resources' icons), its fill looks, and the idle claim when the player walks
// in; then, once the stick is let go, the upgrade dialog when only the upgrade mark shows, or the
// slot preview when only the worker hint does (leaving first cancels it). Operation results
// arrive through the element manager; a claim's products fly from the trigger point.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/storage/WarehouseTopInfoData.h"
#include "game/homeland/ui/BuildingEntity.h"

class StorageFillState;
class WareHouseTopInfo;
class StorageStateSwitcher;
class WareHouseButtonInfo;
namespace Core::Model::WorldV2 {
namespace Element {
struct ElementBagData;
struct ElementSlotData;
}  // namespace Element
namespace EffectFactor {
struct ElementStorageCapacity;
}
}  // namespace Core::Model::WorldV2

class BuildingStorage : public BuildingEntity {
public:
    WareHouseTopInfo* headInfo = nullptr;
    StorageStateSwitcher* stateSwitcher = nullptr;
    WareHouseButtonInfo* buttonInfo = nullptr;  // upgrade, slots, speed-up; shown while the player is here
    // Where claimed products start: the trigger point (the building when none).

    BuildingStorage();
    ~BuildingStorage() override;

    WareHouseTopInfo* HeadInfo() const { return headInfo; }
    // A worker unloaded its goods here: the shown stock follows.
    void Refresh();
    int refreshes = 0;
    // Claims sent and icons flown by claim results (for views and scripted runs).
    int claimsSent = 0;
    int iconsFlown = 0;

    void OnPlayerEnter(CharacterPlayer* player) override;
    void OnPlayerLeave(CharacterPlayer* player) override;
    // The base look, then the buttons of the current level.
    void RefreshState() override;
    // The base level change, then the active-task guide's first step.
    void OnLevelChanged(int32_t level) override;
    void EnterFocus(const std::string& cameraPath) override;
    void ExitFocus() override;
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void OpenSlotPreview();

    // The stock: stored earnings plus idle output since the bag's last count, at most the capacity
    // (0 unless the warehouse's region produces one of its resources).
    int64_t Stock() const;
    int64_t Capacity() const;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void SetupHeadInfo();
    void SetupButtons();
    // The panel's capacity and boost follow the bag's capacity and the land's capacity buffs, its
    // stock the slots.
    void Subscribe();
    void Unsubscribe();
    void RefreshCapacity();
    void OnCapacityChanged(int64_t) { RefreshCapacity(); }
    std::shared_ptr<::Core::Model::WorldV2::Element::ElementBagData> watchedBag_;
    std::shared_ptr<::Core::Model::WorldV2::Element::ElementSlotData> watchedSlots_;
    std::shared_ptr<::Core::Model::WorldV2::EffectFactor::ElementStorageCapacity> watchedBuffs_;
    void RefreshStock();
    std::unique_ptr<StorageFillState> fillState_;
};
