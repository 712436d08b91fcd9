#pragma once
// The building upgrade button as dialogs outside the homeland carry it: their node is made from
// kTemplate (registered with the homeland's dialogs) and set up with the building it upgrades.
#include <cstdint>

class IBuildingUpgradeButton {
public:
    static constexpr const char* kTemplate = "Widget/BuildingUpgradeBtn";
    virtual ~IBuildingUpgradeButton() = default;
    virtual void Init(int32_t elementId, bool showRequire) = 0;
};
