#pragma once
// A warehouse's storage view and its top-info panel (least forms: refreshes and icon lookups
// recorded), and a fish pond (least form: its catch, the fishable flag, biting and the dialogs).
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"

class BuildingStorage : public engine::Behaviour {
public:
    void Refresh() { ++refreshes; }
    int refreshes = 0;
};

class WareHouseTopInfo : public engine::Behaviour {
public:
    engine::Transform* GetItemIconTransform(int32_t itemKey) {
        iconsAsked.push_back(itemKey);
        return GetTransform();
    }
    std::vector<int32_t> iconsAsked;
};

class CropFishPondEntity : public engine::Behaviour {
public:
    int32_t fish = 0;  // fish left
    bool KeepFishable = false;
    bool biting = false;
    engine::Transform* swimArea = nullptr;
    bool CanHarvest() const { return fish > 0; }
    bool CanFish() const { return CanHarvest() || KeepFishable; }
    void SetBiting(bool on) { biting = on; }
    void EndFishing() { ++endFishing; }
    void ShowFishingDialog() { ++fishingDialogs; }
    int32_t FishCount() const { return fish; }
    int endFishing = 0, fishingDialogs = 0;
};
