/*
 * Runs a field's round from sowing to harvest. The save holds the current stage and the next one,
 * and each cell moves from the first value to the second when it is worked. Entering the field
 * opens the prompt, whose confirmation picks a crop or starts the character's farm action; while
 * the player stays, WorkStep turns the cells. Once enough have turned, the stage pair moves on and
 * OnRoundStarted sends the crafting request. The first crafting slot reports growth: state 1
 * blocks work, and state 2 makes the whole field ready to harvest.
 */
#include "game/homeland/ui/FarmGroupEntity.h"

#include "game/homeland/ui/FarmEnterDialog.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/CollectManager.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/CameraSample.h"
#include "game/homeland/ActorTriggerListener.h"
#include "game/homeland/ui/FarmGroupTopInfo.h"
#include "game/kit/ViewFx.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survival/PlantActionBase.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "model/LandConfig.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

using SaveData = ::Core::Model::WorldV2::Other::FarmGroupSaveData;
using StateListener = Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener;

namespace {

constexpr int32_t kSickle = 503, kWaterBottle = 903, kPlantPack = 803;

// The stages run 1, 2, 3 and back to 1; any other value also leads to 1.
int32_t Next(int32_t stage) { return stage == 1 ? 2 : stage == 2 ? 3 : 1; }

std::shared_ptr<homeland_model::ElementCraftingData> CraftingOf(int32_t id) {
    const LandDetail* land = HomelandContext::LandDetail.get();
    if (!land || !land->Data) return nullptr;
    const auto* c = land->Data->craftingQueueMap.Find(id);
    return c ? *c : nullptr;
}

// The field follows only the first job of its crafting queue. The result is null while the land or
// its data is not loaded, and when the queue is missing or empty.
std::shared_ptr<homeland_model::ElementCraftingSlotData> FirstSlot(int32_t id) {
    auto c = CraftingOf(id);
    if (!c || c->slotQueue.Count() == 0) return nullptr;
    return c->slotQueue.Item(0);
}

}  // namespace

int32_t FarmGroupEntity::Stage() const { return save ? save->stage.Value() : 1; }
int32_t FarmGroupEntity::NextStage() const { return save ? save->nexStage.Value() : 2; }
int32_t FarmGroupEntity::SeedId() const { return save ? save->seedId.Value() : 0; }

int FarmGroupEntity::CountCells(int32_t value) const {
    int n = 0;
    for (const auto& c : farmGroupCells) n += c.Stage == value;
    return n;
}

// No slot reads as 0, the same as a slot in state 0. In state 1 the crop is growing, in state 2 it
// can be harvested.
int32_t FarmGroupEntity::SlotState() const {
    auto slot = FirstSlot(id);
    return slot ? slot->state.Value() : 0;
}

// LoadSave must come before RestoreCells, which reads one saved value for each cell. The
// listener's callbacks hold a Ref and check it, so a call that comes after the field is gone does
// nothing.
void FarmGroupEntity::OnRegister() {
    EleEntity::OnRegister();
    LoadSave();
    RestoreCells();
    RefreshTopInfo();
    if (triggerListener) {
        engine::Ref<FarmGroupEntity> self(this);
        triggerListener->Bind([self] { if (auto* f = self.Get()) f->FadeWidgets(1); },
                              [self] { if (auto* f = self.Get()) f->FadeWidgets(0); });
    }
}

void FarmGroupEntity::FadeWidgets(float alpha) {
    if (!rootCanvas) return;
    // Ends a fade still under way, so that a quick exit after an entry does not leave two tweens
    // pulling the same alpha in opposite directions.
    if (widgetFade_) widgetFade_->Kill(false);
    widgetFade_ = engine::tween::DOFade(rootCanvas, alpha, 0.1f);
    widgetFade_->SetEase(engine::tween::Ease::Linear);
}

void FarmGroupEntity::OnUnregister() {
    EleEntity::OnUnregister();
    UnsubscribeSlot();
    worker = nullptr;
}

void FarmGroupEntity::LoadSave() {
    const LandDetail* land = HomelandContext::LandDetail.get();
    if (!land) return;
    if (!land->LocalData) const_cast<LandDetail*>(land)->LocalData = std::make_shared<homeland_model::LandDetailLocalData>();
    auto& dic = land->LocalData->farmGroupDataDic;
    // A save is reused only if it has as many values as the field has cells; otherwise a fresh one
    // at stage 1 replaces it. Reused values reach the cells later, in RestoreCells.
    if (const auto* found = dic.Find(id); found && *found && (*found)->cellDataList.Count() == static_cast<int32_t>(farmGroupCells.size())) {
        save = *found;
        return;
    }
    save = std::make_shared<SaveData>();
    save->stage.SetValue(1);
    save->nexStage.SetValue(2);
    for (auto& cell : farmGroupCells) {
        save->cellDataList.Add(1);
        cell.Stage = 1;
    }
    // The dictionary and the field share this one object, so later changes through save need no
    // writing back.
    dic.SetItem(id, save);
}

void FarmGroupEntity::SubscribeSlot() {
    // A second registration would run the ripening step twice for one change of state.
    if (slotSubscribed_) return;
    if (auto slot = FirstSlot(id)) {
        slot->state.Register(StateListener(this, &FarmGroupEntity::OnSlotState));
        slotSubscribed_ = true;
    }
}

void FarmGroupEntity::UnsubscribeSlot() {
    if (!slotSubscribed_) return;
    slotSubscribed_ = false;
    if (auto slot = FirstSlot(id)) slot->state.UnRegisterEvent(StateListener(this, &FarmGroupEntity::OnSlotState));
}

// Brings the saved cells in line with the server's slot, which may have moved on while the field
// was not registered. Slot state 1 forces stage 2 and state 2 forces stage 3; with state 0 the
// saved stage and cells stand as they are.
void FarmGroupEntity::RestoreCells() {
    if (!save) return;
    auto slot = FirstSlot(id);
    const int32_t state = slot ? slot->state.Value() : 0;
    // Only a growing slot is watched here, since the change to state 2 is the one the field reacts
    // to.
    if (state == 1) SubscribeSlot();
    const int32_t phase = state == 1 ? 2 : state == 2 ? 3 : 0;
    if (phase != 0 && phase != save->stage.Value()) {
        save->stage.SetValue(phase);
        save->nexStage.SetValue(Next(phase));
    }
    std::vector<int32_t> values;
    for (int i = 0; i < static_cast<int>(farmGroupCells.size()); ++i) values.push_back(save->cellDataList.Item(i));
    bool sync = state != 0;
    if (sync && slot) {
        const int64_t count = slot->count;
        int c = 0;
        for (int32_t v : values) c += v == save->stage.Value();
        // When as many cells hold the current stage as the slot has units, the saved pattern is
        // kept, including which cells were already harvested.
        if (count == c) sync = false;
        if (sync && save->seedId.Value() == 0)
            if (const auto* recipe = ElementDataExtensions::FindRecipe(slot->recipeId)) {
                // A save without a seed takes crop and seed from the slot's recipe, so the plants
                // below can be set up.
                save->recipeId.SetValue(recipe->id);
                save->seedId.SetValue(protocol::ItemKeyOf(recipe->outputItem));
            }
        if (sync)
            for (int i = 0; i < static_cast<int>(values.size()); ++i) values[i] = i < count ? save->stage.Value() : save->nexStage.Value();
    } else if (sync) {
        for (auto& v : values) v = save->nexStage.Value();
    }
    // Writes each value to the save, the plant and the cell. After a sync with 10 units left in
    // state 2, cells 0 to 9 get 3 and cells 10 to 15 get 1, so the cells still to harvest equal
    // the units still to claim.
    for (int i = 0; i < static_cast<int>(farmGroupCells.size()); ++i) {
        auto& cell = farmGroupCells[i];
        if (cell.plantActionBase && save->seedId.Value() > 0) cell.plantActionBase->Init(save->seedId.Value());
        save->cellDataList.SetItem(i, values[i]);
        if (cell.plantActionBase) cell.plantActionBase->ShowStage(values[i], true);
        cell.Stage = values[i];
    }
}

void FarmGroupEntity::RefreshTopInfo() {
    auto slot = FirstSlot(id);
    if (!farmGroupTopInfo) return;
    // Without a job the badge is hidden, yet Show still runs with a null slot and recipe, which
    // replaces the earlier contents.
    farmGroupTopInfo->GetGameObject()->SetActive(slot != nullptr);
    engine::Ref<FarmGroupEntity> self(this);
    farmGroupTopInfo->Show({slot, slot ? ElementDataExtensions::FindRecipe(slot->recipeId) : nullptr, [self] {
                                auto* f = self.Get();
                                std::shared_ptr<homeland_model::ElementCraftingData> data;
                                if (!f || !ElementQuery::TryGetCrafting(f->id, data) || !data) return;
                                // The skip price's confirmation; the badge redraws once it is paid.
                                CraftingQueueActions::SpeedUpWithConfirm(f->id, *data, 0, [self] {
                                    if (auto* g = self.Get()) g->RefreshTopInfo();
                                });
                            }});
}

void FarmGroupEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) {
    const int32_t b = resp.behavior();
    if ((b >= 16 && b <= 19) || b == 21) RefreshTopInfo();
    // The skip's price: the counters of each paid item show its new amount.
    if (b == public_::ElementOperateSpeedCrafting)
        for (const auto& item : detail.costs()) CollectManager::Instance().RefreshTargets(protocol::ItemKeyOf(item));
}

void FarmGroupEntity::PlayUnlock() { ViewFx::PopIn(GetGameObject(), 0.35f, 0.3f); }

void FarmGroupEntity::OnActorEnter(Character* actor) {
    // Other characters may cross the field; only the player opens the prompt and becomes the
    // worker.
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    worker = actor;
    PlayerEnterStep();
}

void FarmGroupEntity::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    EndFarmAction(actor);
    worker = nullptr;
    // The next visit may show the full warehouse tip once more.
    fullWarned_ = false;
}

void FarmGroupEntity::PlayerEnterStep() {
    const int32_t state = SlotState();
    if (state != 0 && state != 2) return;  // growing: nothing opens
    HomelandDialogs::RegisterTemplates();
    auto ctx = std::make_shared<FarmEnterContext>();
    ctx->elementId = id;
    // The tool follows the stage about to be worked: 3 gives the sickle 503, 2 the bottle 903, and
    // anything else the seed bag 803.
    ctx->toolKey = Stage() == 3 ? kSickle : Stage() == 2 ? kWaterBottle : kPlantPack;
    ctx->seedKey = SeedId();
    engine::Ref<FarmGroupEntity> self(this);
    // Without a seed the press leads to the choice of a crop; with one it goes straight to work.
    if (SeedId() < 1)
        ctx->onConfirm = [self] { if (auto* f = self.Get()) f->ChooseCrop(); };
    else
        ctx->onConfirm = [self] { if (auto* f = self.Get()) f->StartWork(); };
    DialogUtil::ShowDialog<FarmEnterDialog>(ctx, DialogShowOption::kStack);
}

// Only harvesting needs room, so sowing and watering go on with a full warehouse.
// WarehouseHasRoom, when set, replaces the storage lookup; with neither it nor the logic,
// harvesting is refused.
bool FarmGroupEntity::CanWork() const {
    if (Stage() != 3) return true;
    if (WarehouseHasRoom) return WarehouseHasRoom();
    return HomelandContext::Logic && HomelandContext::Logic->Storages().GetFreeSpace(0) > 0;
}

// Undoes what ChooseCrop did to the camera, the joystick and the field's widgets, whether or not a
// crop was picked. A crop sown before the close has already set the seed, so the prompt does not
// come back then.
void FarmGroupEntity::OnFieldDialogClosed() {
    if (FocusCamera) FocusCamera->Release(2.0f);
    FocusCamera = nullptr;
    if (engine::Joystick* j = engine::Joystick::TryFind("Movement")) j->Enable();
    if (uiRoot) uiRoot->SetActive(true);
    if (SeedId() < 1 && worker) PlayerEnterStep();
}

void FarmGroupEntity::ChooseCrop() {
    HomelandDialogs::RegisterTemplates();
    auto ctx = std::make_shared<FieldDialogContext>();
    ctx->Profile = Info;
    ctx->CellCount = totalCellCount;
    engine::Ref<FarmGroupEntity> self(this);
    ctx->OnRecipeChosen = [self](int32_t recipe) { if (auto* f = self.Get()) f->SowCrop(recipe); };
    ctx->onCloseAction = [self] { if (auto* f = self.Get()) f->OnFieldDialogClosed(); };
    DialogUtil::ShowDialog<FieldDialog>(ctx, DialogShowOption::kStack);
    if (CameraSample* cam = CameraSample::Spawn(craftingCameraPath, GetTransform()->Position())) FocusCamera = cam;
    // The player is halted before the joystick goes off, so no movement carries on while the crop
    // is being chosen.
    if (CharacterPlayer* p = Player()) p->StopMovement();
    if (engine::Joystick* j = engine::Joystick::TryFind("Movement")) j->Disable();
    if (uiRoot) uiRoot->SetActive(false);
}

// Starts a round with the chosen recipe; an unknown recipe or a missing save changes nothing. The
// seed is the key of the recipe's output item, and every cell goes back to 1 before work begins.
void FarmGroupEntity::SowCrop(int32_t recipeId) {
    const auto* recipe = ElementDataExtensions::FindRecipe(recipeId);
    if (!recipe || !save) return;
    save->recipeId.SetValue(recipeId);
    save->seedId.SetValue(protocol::ItemKeyOf(recipe->outputItem));
    for (int i = 0; i < static_cast<int>(farmGroupCells.size()); ++i) {
        if (farmGroupCells[i].plantActionBase) farmGroupCells[i].plantActionBase->Init(save->seedId.Value());
        SetCell(i, 1, true);
    }
    // The player may have left while the dialog was open; the crop then stays chosen and the next
    // entry offers to start work.
    if (worker) Interact(worker);
}

void FarmGroupEntity::Interact(Character* c) {
    if (!interactable) return;
    if (interactable->actions.empty())  // the actions load with the land's logic
        for (ActionBasic* grid : {static_cast<ActionBasic*>(ActionBasic::Find<ActionFarmGridSeeding>()),
                                  static_cast<ActionBasic*>(ActionBasic::Find<ActionFarmGridWatering>()),
                                  static_cast<ActionBasic*>(ActionBasic::Find<ActionFarmGridHarvesting>())})
            if (grid) interactable->actions.push_back(grid);
    // Still runs when no farm action could be found; the list then stays empty and the next call
    // looks again.
    c->InteractWith(interactable);
}

void FarmGroupEntity::StartWork() {
    if (!worker) return;
    // Whatever the worker is doing ends first, even if a full warehouse then prevents the harvest.
    if (worker->HasCurrentAction()) worker->StopCurrentAction();
    if (!CanWork()) TipManager::ShowTip(engine::Localization::Get(kWarehouseFull));
    else Interact(worker);
}

void FarmGroupEntity::EndFarmAction(Character* c) {
    // Actions other than farm ones are left running, so leaving the field does not interrupt
    // something unrelated.
    if (c && dynamic_cast<ActionFarmBasic*>(c->CurrentAction())) c->StopCurrentAction();
}

void FarmGroupEntity::OnActorStay(Character* actor) {
    // The character's farm action works the cells it stands over.
    if (actor && actor == worker) WorkStep(actor);
}

// Changes a cell's value in its three places together: the cell, the save and the plant's look.
// Only the save's range is checked, so index must be a valid cell.
void FarmGroupEntity::SetCell(int index, int32_t value, bool appear) {
    auto& cell = farmGroupCells[index];
    cell.Stage = value;
    if (save && index < save->cellDataList.Count()) save->cellDataList.SetItem(index, value);
    if (cell.plantActionBase) cell.plantActionBase->ShowStage(value, appear);
}

void FarmGroupEntity::WorkCell(int index, bool) {
    const int32_t stage = Stage();
    // The claim is decided before SetCell overwrites the value 3. One harvested cell claims one
    // unit.
    if (farmGroupCells[index].Stage == 3) CraftingRequests::ClaimCrafting(id, 0, 1);
    ViewFx::Haptic(10);
    SetCell(index, NextStage(), false);
    if (auto* plant = farmGroupCells[index].plantActionBase) plant->PlayOperateEffect(stage, nullptr);
}

// Runs again and again while the player stays on the field, so each early return must be harmless
// when repeated. Cells at the current stage inside the work sector are turned, then the round is
// checked for its end.
void FarmGroupEntity::WorkStep(Character* c) {
    if (!save || SlotState() == 1) return;  // the crop grows on the server
    // Nothing to work before a crop is chosen (the round's claim clears it).
    if (save->recipeId.Value() == 0) return;
    if (!CanWork()) {
        EndFarmAction(c);
        // Without this flag the tip and the prompt would appear on every step; it is cleared when
        // the player leaves the field.
        if (!fullWarned_) {
            fullWarned_ = true;
            TipManager::ShowTip(engine::Localization::Get(kWarehouseFull));
            PlayerEnterStep();
        }
        return;
    }
    const Detector* sector = c ? c->GetComponentInChildren<Detector>() : nullptr;
    const int32_t stage = Stage(), next = NextStage();
    for (int i = 0; i < static_cast<int>(farmGroupCells.size()); ++i) {
        const auto& cell = farmGroupCells[i];
        if (cell.Stage == next || cell.Stage != stage) continue;
        // Without a sector, or for a cell without a plant, position does not matter and the cell
        // is worked.
        if (sector && cell.plantActionBase && !sector->Contains(cell.plantActionBase->GetTransform()->Position())) continue;
        // Asked again before each cell, so a harvest can stop partway; the remaining cells keep
        // their 3 and can be harvested later.
        if (!CanWork()) break;
        WorkCell(i, true);
    }
    const int done = CountCells(next);
    // CountCells looks at farmGroupCells, so the field needs at least totalCellCount of them for a
    // round to end.
    if (done >= totalCellCount) {
        // The pair moves before OnRoundStarted and PlayerEnterStep, because both read the new
        // stage.
        save->stage.SetValue(next);
        save->nexStage.SetValue(Next(next));
        OnRoundStarted();
        EndFarmAction(c);
        PlayerEnterStep();
    } else if (stage != 3 && done >= 0.9 * totalCellCount) {
        // With 16 cells the mark is 14.4, so the fifteenth finished cell brings the last one
        // along. Harvesting is left out, as each of its cells claims a unit. The stage itself
        // changes on the next step, when the count is taken again.
        for (int i = 0; i < static_cast<int>(farmGroupCells.size()); ++i)
            if (farmGroupCells[i].Stage != next) WorkCell(i, true);
    }
}

void FarmGroupEntity::OnRoundStarted() {
    if (!save || !ElementDataExtensions::FindRecipe(save->recipeId.Value())) return;
    switch (Stage()) {
        case 1:
            // The harvest is over: whatever is still unclaimed is claimed, then crop and seed are
            // cleared, which stops WorkStep and makes the next prompt lead to the choice of a
            // crop.
            CraftingRequests::ClaimAllCrafting(id);
            save->seedId.SetValue(0);
            save->recipeId.SetValue(0);
            break;
        case 2:
            // Sowing is done: one job for totalCellCount units starts the growth.
            CraftingRequests::StartCrafting(id, save->recipeId.Value(), totalCellCount, false);
            // Clears the subscribed flag; with it still set, SubscribeSlot would return at once.
            UnsubscribeSlot();
            SubscribeSlot();
            break;
        default:
            break;
    }
}

void FarmGroupEntity::OnSlotStateChanged(int32_t state) {
    // Only ripening matters here; other states leave the cells alone.
    if (state != 2 || !save) return;
    RefreshTopInfo();
    // Both values are read before the pair moves. From stage 2 every cell becomes 3, the effect
    // plays for stage 2, and the pair ends as 3 and 1.
    const int32_t stage = Stage(), next = NextStage();
    for (int i = 0; i < static_cast<int>(farmGroupCells.size()); ++i) {
        SetCell(i, next, false);
        if (auto* plant = farmGroupCells[i].plantActionBase) plant->PlayOperateEffect(stage, nullptr);
    }
    save->stage.SetValue(next);
    save->nexStage.SetValue(Next(next));
    // Comes after the pair has moved, so a player waiting on the field is offered the tool of the
    // new stage.
    if (worker) PlayerEnterStep();
}
