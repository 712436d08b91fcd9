#pragma once
// A warehouse's storage view and its top-info panel (least forms: refreshes and icon lookups
// recorded).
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
