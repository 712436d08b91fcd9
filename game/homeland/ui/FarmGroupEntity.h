#pragma once
// A field of cells (16 by default) grown in phases: the player sows every cell, the growth runs on
// the server as the field's crafting job, then the player harvests every cell. Cells are worked
// by walking over them while the farm action runs; the phase switches when all cells are done
// (sowing completes the rest from 90 %); each harvested cell claims one unit. The badge above the
// field shows the producing crop and its time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/survival/FarmGroupStage.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/IHasUiRoot.h"

class PlantActionBase;
class Interactable;
class FarmGroupTopInfo;
class CameraSample;
class ActorTriggerListener;
namespace engine::ui {
class CanvasGroup;
}
namespace engine::tween {
class Tween;
}
namespace Core::Model::WorldV2::Other {
struct FarmGroupSaveData;
}

enum class FarmStage : int32_t { Sowing = 1, Watering = 2, Harvest = 3 };

struct FarmGroupCell {
    PlantActionBase* plantActionBase = nullptr;
    int32_t Stage = 1;
};

class FarmGroupEntity : public EleEntity, public ITriggerListener, public IOperateRespHandler, public IUnlockEffect, public IHasUiRoot,
                        public IFarmGroupStage {
public:
    static constexpr const char* kWarehouseFull = "label_homeland_warehouse_full";
    ActorTriggerListener* triggerListener = nullptr;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* UiRoot() const override { return uiRoot; }
    // The widgets, faded in while the player is inside `triggerListener`'s area.
    engine::ui::CanvasGroup* rootCanvas = nullptr;
    FarmGroupTopInfo* farmGroupTopInfo = nullptr;
    std::vector<FarmGroupCell> farmGroupCells;
    std::string craftingCameraPath;
    int32_t totalCellCount = 16;

    // Whether the player's warehouse has free room (replaceable for a scene without storages).
    static inline std::function<bool()> WarehouseHasRoom;

    // The field's interaction: the grid farm actions, the one of the current stage chosen.
    Interactable* interactable = nullptr;
    Character* worker = nullptr;
    CameraSample* FocusCamera = nullptr;
    std::shared_ptr<::Core::Model::WorldV2::Other::FarmGroupSaveData> save;

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnActorStay(Character* actor) override;
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void PlayUnlock() override;

    // The player-enter step: the enter dialog unless the field grows.
    void PlayerEnterStep();
    bool CanWork() const;
    void ChooseCrop();
    // The focus ends; with no seed chosen and the player still there, the entry step runs again.
    void OnFieldDialogClosed();
    void SowCrop(int32_t recipeId);
    void StartWork();
    // One working step of a character over the cells in its work sector (all cells without one).
    void WorkStep(Character* c);
    void OnSlotStateChanged(int32_t state);
    int32_t SlotState() const;
    int32_t Stage() const;
    int32_t CurrentStage() const override { return Stage(); }
    int32_t NextStage() const;
    int32_t SeedId() const;
    int32_t CellValue(int index) const { return farmGroupCells[index].Stage; }
    int CountCells(int32_t value) const;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void LoadSave();
    void RestoreCells();
    void RefreshTopInfo();
    void WorkCell(int index, bool effects);
    void SetCell(int index, int32_t value, bool appear);
    void OnRoundStarted();
    void SubscribeSlot();
    void UnsubscribeSlot();
    void OnSlotState(int32_t state) { OnSlotStateChanged(state); }
    // Starts the character's interaction with the field: the grid action of the current stage.
    void Interact(Character* c);
    // Ends the character's action when it is a farm action.
    static void EndFarmAction(Character* c);
    void FadeWidgets(float alpha);
    std::shared_ptr<engine::tween::Tween> widgetFade_;
    bool fullWarned_ = false;
    bool slotSubscribed_ = false;
};
