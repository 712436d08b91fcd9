#pragma once
// The looks of a storage building: one look per fill level (switched as any StateSwitcher) and
// two red dots, the upgrade dot and the quick-assign dot; the upgrade effect shows while either
// dot does.
#include "engine/core/GameObject.h"
#include "game/homeland/ui/StateSwitcher.h"

class StorageStateSwitcher : public StateSwitcher {
public:
    engine::GameObject* upgradeEffect = nullptr;
    engine::GameObject* upgradeRedDot = nullptr;
    engine::GameObject* quickAssignRedDot = nullptr;
    bool quickAssignShown = false;
    bool upgradeShown = false;

    void SetUpgradeDot(bool shown);
    void SetQuickAssignDot(bool shown);
    engine::GameObject* UpgradeRedDot() const { return upgradeRedDot; }

protected:
    void OnSwitched(int) override {}

private:
    void RefreshEffect();
};
