#pragma once
// A workshop building: it runs crafting jobs, shows their countdowns over the building and opens
// the crafting dialog. Walking in claims everything finished (when the warehouse has room for
// them; else the warehouse-full tip) and opens the dialog once the joystick is released.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/homeland/ModelAliases.h"
#include "game/crafting/CraftingScreens.h"
#include "game/homeland/ModelAliases.h"
#include "game/homeland/ui/BuildingEntity.h"

class CraftingTopInfo;
class WorkShopAnimatorController;

class BuildingWorkshop : public BuildingEntity, public ICraftingDialogOpener {
public:
    CraftingTopInfo* craftingTopInfo = nullptr;
    WorkShopAnimatorController* animatorController = nullptr;  // working while a slot crafts, else idle
    std::string craftingCameraPath;
    std::string craftingAudio = "SFX_Workshop_Crafting";
    // The workshop's working animation (plays while a slot is crafting).
    bool Working() const { return working_; }

    void OnPlayerEnter(CharacterPlayer* player) override;
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void OpenCraftingDialog(std::optional<std::vector<int32_t>> pageElementIds) override;
    void RefreshCrafting();

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    std::shared_ptr<homeland_model::ElementCraftingData> watched_;
    bool working_ = false;
};
