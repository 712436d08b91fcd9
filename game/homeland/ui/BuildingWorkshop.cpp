/*
 * Keeps a workshop's animation and countdown display in step with its crafting queue, and opens
 * the crafting dialog. Queue changes, registration and crafting replies lead to RefreshCrafting,
 * which looks the crafting data up afresh by id. A player walking in first claims finished jobs,
 * then gets the dialog through OpenWhenIdle. OnUnregister must undo the subscription made in
 * OnRegister.
 */
#include "game/homeland/ui/BuildingWorkshop.h"

#include "game/homeland/ui/HomelandDialogs.h"
#include "game/items/ui/RewardFeedback.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ui/StateSwitcher.h"
#include "game/crafting/ui/CraftingQueuePanel.h"
#include "game/kit/ViewFx.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

using namespace homeland_model;

namespace {
using QueueListener = Vantor::Observables::Runtime::ObservableList<std::shared_ptr<ElementCraftingSlotData>>::SimpleListener;
}

void BuildingWorkshop::OnRegister() {
    BuildingEntity::OnRegister();
    if (ElementQuery::TryGetCrafting(id, watched_) && watched_)
        watched_->slotQueue.Register(QueueListener(this, &BuildingWorkshop::RefreshCrafting));
    RefreshCrafting();
}

void BuildingWorkshop::OnUnregister() {
    // An equal listener is built from the same object and method to match the one registered.
    // watched_ keeps that very list alive, so the removal reaches it whatever a lookup by id would
    // return by then.
    if (watched_) watched_->slotQueue.UnRegisterEvent(QueueListener(this, &BuildingWorkshop::RefreshCrafting));
    watched_.reset();
    BuildingEntity::OnUnregister();
}

void BuildingWorkshop::RefreshCrafting() {
    std::shared_ptr<ElementCraftingData> data;
    int32_t crafting = 0;
    const bool known = ElementQuery::TryGetCrafting(id, data) && data;
    if (known)
        for (const auto& s : data->slotQueue)
            if (s && s->state.Value() == static_cast<int32_t>(QueueState::Crafting)) ++crafting;
    // One crafting slot is enough: states crafting, empty, crafting count 2 and give true. Without
    // data the count stays 0, so the animation goes idle while the countdown display is left as it
    // was.
    working_ = crafting >= 1;
    if (animatorController) working_ ? animatorController->Play() : animatorController->Idle();
    if (!known) return;
    if (craftingTopInfo) craftingTopInfo->Show(id, *data);
}

void BuildingWorkshop::OnPlayerEnter(CharacterPlayer* player) {
    BuildingEntity::OnPlayerEnter(player);
    if (Info) CraftingQueueActions::ClaimAllFinished(*Info);
    // The opening may run later, so the callback holds a Ref and does nothing once the building is
    // gone.
    engine::Ref<BuildingWorkshop> self(this);
    OpenWhenIdle([self] {
        if (auto* b = self.Get()) b->OpenCraftingDialog(std::nullopt);
    });
}

void BuildingWorkshop::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) {
    BuildingEntity::OnOperateResp(resp, detail);
    const int b = resp.behavior();
    // The range test relies on the numeric order of the operate values; a new value placed between
    // the two ends would count as crafting here.
    const bool crafting = (b >= public_::ElementOperateCrafting && b <= public_::ElementOperateClaimCrafting) ||
                          b == public_::ElementOperateCraftingClaimAll;
    if (!crafting) return;
    RefreshCrafting();
    // The products fly from the trigger point.
    RewardFeedback::FlyRewards({detail.costs().begin(), detail.costs().end()}, {detail.products().begin(), detail.products().end()},
                               triggerPoint ? triggerPoint : GetGameObject());
    if (b == public_::ElementOperateCrafting) {
        ViewFx::PlaySound(craftingAudio, "ui");
        ViewFx::Haptic(10);
    }
}

void BuildingWorkshop::OpenCraftingDialog(std::optional<std::vector<int32_t>> pageElementIds) {
    HomelandDialogs::RegisterTemplates();  // the dialog's upgrade button and the dialog it opens
    engine::Ref<BuildingEntity> self(this);
    // No page list is passed on as an empty one. The callback gives back the camera focus taken
    // below.
    OpenCrafting(id, pageElementIds ? std::move(*pageElementIds) : std::vector<int32_t>{}, [self] {
        if (auto* b = self.Get()) b->ExitFocus();
    });
    EnterFocus(craftingCameraPath);
}
