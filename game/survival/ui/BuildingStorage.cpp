/*
 * Runs a warehouse building from registration to unregistration. Registering fills the panel and
 * buttons, then watches the bag, slots and capacity buffs, whose changes come back as
 * RefreshCapacity or RefreshStock. A player walking in sends the idle claim and may be offered a
 * dialog; the answer arrives in OnOperateResp, which flies the products and reads the stock again.
 * Panel, buttons and state switcher are optional, so each use checks for null.
 */
#include "game/survival/ui/BuildingStorage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/items/MotionKit.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/WarehouseIdleOutput.h"
#include "game/survival/StorageFillState.h"
#include "game/guide/GuideManager.h"
#include "game/storage/WareHouseButtonInfo.h"
#include "game/homeland/ui/ElementSlotDialogs.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "game/survival/StorageStateSwitcher.h"
#include "model/Effect.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Drops the fraction, so 12.9 gives 12. NaN and infinities give 0, and the clamp stays inside the
// int64 range, because casting a float beyond it is undefined.
int64_t Truncated(float revenue) {
    if (!std::isfinite(revenue)) return 0;
    return static_cast<int64_t>(std::clamp(static_cast<double>(revenue), -9.0e18, 9.0e18));
}
}  // namespace

BuildingStorage::BuildingStorage() = default;
BuildingStorage::~BuildingStorage() = default;

void BuildingStorage::OnRegister() {
    fillState_ = std::make_unique<StorageFillState>(Data, Info, stateSwitcher);
    fillState_->Subscribe();
    BuildingEntity::OnRegister();
    fillState_->RefreshAll();
    SetupHeadInfo();
    SetupButtons();
    Subscribe();
}

void BuildingStorage::Subscribe() {
    // Dropping old registrations first keeps a repeated call from registering the handlers twice.
    Unsubscribe();
    if ((watchedBag_ = Data.elementBag))
        watchedBag_->capacity.ViewRegister(engine::Delegate<void(int64_t)>(this, &BuildingStorage::OnCapacityChanged), this);
    if ((watchedSlots_ = Data.elementSlot))
        watchedSlots_->slotInfoMap.ViewRegister(engine::Delegate<void()>(this, &BuildingStorage::RefreshStock), this);
    const auto& land = HomelandContext::LandDetail;
    // Without a land or its buffs nothing is watched here, and the capacity follows the bag alone.
    if (land && land->Buffs && (watchedBuffs_ = land->Buffs->storageCapacity))
        watchedBuffs_->addCapacity.ViewRegister(engine::Delegate<void()>(this, &BuildingStorage::RefreshCapacity), GetGameObject());
}

// Works on the stored pointers rather than on Data, so the handlers leave the same objects they
// were registered with even if Data holds others by now. The resets make a second call harmless.
void BuildingStorage::Unsubscribe() {
    if (watchedBag_) watchedBag_->capacity.ViewUnRegister(engine::Delegate<void(int64_t)>(this, &BuildingStorage::OnCapacityChanged));
    if (watchedSlots_) watchedSlots_->slotInfoMap.ViewUnRegister(engine::Delegate<void()>(this, &BuildingStorage::RefreshStock));
    if (watchedBuffs_) watchedBuffs_->addCapacity.ViewUnRegister(engine::Delegate<void()>(this, &BuildingStorage::RefreshCapacity));
    watchedBag_.reset();
    watchedSlots_.reset();
    watchedBuffs_.reset();
}

void BuildingStorage::RefreshCapacity() {
    if (!headInfo) return;
    headInfo->SetCapacity(Capacity());
    headInfo->SetBoost(WarehouseStorage().GetCapacityBonus(id));
}

void BuildingStorage::SetupButtons() {
    if (!buttonInfo) return;
    buttonInfo->Hide();
    // The button callbacks run later, so they go through a Ref and do nothing when it comes back
    // empty.
    engine::Ref<BuildingStorage> self(this);
    buttonInfo->SetActions(
        [self] {
            if (auto* b = self.Get()) b->OpenUpgradeDialog();
        },
        [self] {
            if (auto* b = self.Get()) b->OpenSlotPreview();
        },
        [self] {
            if (auto* b = self.Get()) b->AskSkipTime();
        });
    buttonInfo->SetState(UnderConstruction(), Level());
}

void BuildingStorage::RefreshState() {
    BuildingEntity::RefreshState();
    if (buttonInfo) buttonInfo->SetState(UnderConstruction(), Level());
}

void BuildingStorage::OnLevelChanged(int32_t level) {
    BuildingEntity::OnLevelChanged(level);
    GuideManager::TryRunStep(GuideType::ActiveTaskUnlock, 1);
}

void BuildingStorage::OnPlayerLeave(CharacterPlayer* player) {
    BuildingEntity::OnPlayerLeave(player);
    if (buttonInfo) buttonInfo->Hide();
}

void BuildingStorage::EnterFocus(const std::string& cameraPath) {
    BuildingEntity::EnterFocus(cameraPath);  // the canvas hides there
    if (headInfo) headInfo->GetGameObject()->SetActive(false);
    if (buttonInfo) buttonInfo->Hide();
}

void BuildingStorage::ExitFocus() {
    BuildingEntity::ExitFocus();  // the canvas comes back there
    if (headInfo) headInfo->GetGameObject()->SetActive(true);
    if (buttonInfo) buttonInfo->Show();
}

void BuildingStorage::OnUnregister() {
    BuildingEntity::OnUnregister();
    Unsubscribe();
    // The fill state has to unsubscribe before it is destroyed; RefreshStock checks for its
    // absence.
    if (fillState_) fillState_->Unsubscribe();
    fillState_.reset();
}

int64_t BuildingStorage::Stock() const {
    if (!Data.elementBag) return 0;
    // A total of 130 with capacity 100 gives 100. A negative capacity counts as 0, so it can't
    // turn the stock negative.
    return std::min(WarehouseIdleOutput::ComputeTotal(id, *Data.elementBag).first, std::max<int64_t>(0, Capacity()));
}

int64_t BuildingStorage::Capacity() const { return WarehouseStorage().GetCapacity(id); }

void BuildingStorage::SetupHeadInfo() {
    if (!headInfo) return;
    WarehouseTopInfoData m;
    // Without a bag both revenue and stock start at 0.
    m.revenue = Data.elementBag ? Truncated(Data.elementBag->revenue.Value()) : 0;
    m.idleOutput = Stock();
    m.capacity = Capacity();
    m.hasCapacityBonus = WarehouseStorage().GetCapacityBonus(id) > 0;
    if (Info && Info->attr) {
        m.careerType = Info->attr->effectCareer;
        if (Info->attr->storage)
            for (int32_t key : Info->attr->storage->storageItems) m.storageItems.push_back(key);
    }
    m.profile = Info;
    engine::Ref<BuildingStorage> self(this);
    // The stock is computed on request, not stored, so a click brings the shown figure up to date.
    m.onClick = [self] {
        if (auto* b = self.Get()) b->RefreshStock();
    };
    headInfo->SetModel(std::move(m));
}

void BuildingStorage::Refresh() {
    ++refreshes;
    RefreshStock();
}

// Shared by the slot watcher, the panel click, Refresh and claim results; it updates the figures
// and the fill look together so that they agree.
void BuildingStorage::RefreshStock() {
    if (headInfo) {
        headInfo->SetRevenue(Data.elementBag ? Truncated(Data.elementBag->revenue.Value()) : 0);
        headInfo->SetStock(Stock());
    }
    if (fillState_) fillState_->RefreshFill();
}

void BuildingStorage::OnPlayerEnter(CharacterPlayer* player) {
    BuildingEntity::OnPlayerEnter(player);
    if (!IsInitialised()) return;
    // State 2 counts as upgrading: it holds back both the claim and the upgrade dialog, but not
    // the slot preview.
    const bool upgrading = UpgradeState() == 2;
    if (!upgrading) {  // no claim while an upgrade runs
        request::ElementOperateReq req;
        req.set_behavior(public_::ElementOperateClaimIdleRwd);
        // Counts only the requests that SendOperate accepted.
        if (SendOperate(req)) ++claimsSent;
    }
    if (buttonInfo) buttonInfo->Show();
    // Both marks on: neither dialog is offered.
    const bool upgradeMark = stateSwitcher && stateSwitcher->upgradeShown;
    const bool workerMark = stateSwitcher && stateSwitcher->quickAssignShown;
    engine::Ref<BuildingStorage> self(this);
    // Without a state switcher both marks read false and nothing opens. With only the worker mark
    // on, the preview is offered even during an upgrade.
    if (!upgrading && upgradeMark && !workerMark) {
        OpenWhenIdle([self] {
            if (auto* b = self.Get()) b->OpenUpgradeDialog();
        });
    } else if (!upgradeMark && workerMark) {
        OpenWhenIdle([self] {
            if (auto* b = self.Get()) b->OpenSlotPreview();
        });
    }
}

void BuildingStorage::OpenSlotPreview() {
    ElementSlotPreviewDialog::RegisterTemplate();
    auto ctx = std::make_shared<ElementSlotPreviewContext>();
    ctx->ElementId = id;
    engine::Ref<BuildingStorage> self(this);
    // Closing the dialog undoes the EnterFocus below; without this the panel would stay hidden
    // after the preview.
    ctx->onCloseAction = [self] {
        if (auto* b = self.Get()) b->ExitFocus();
    };
    DialogUtil::ShowDialog<ElementSlotPreviewDialog>(ctx, DialogShowOption::kStack);
    EnterFocus(upgradeCameraPath);
}

void BuildingStorage::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) {
    BuildingEntity::OnOperateResp(resp, detail);
    // Other operations need only the base handling; just an idle claim has products to fly and
    // changes the stock shown here.
    if (resp.behavior() != public_::ElementOperateClaimIdleRwd) return;
    const engine::Transform* from = triggerPoint ? triggerPoint->GetTransform() : GetTransform();
    iconsFlown += MotionKit::PlayProducts(detail.costs(), detail.products(), from->Position());
    RefreshStock();
}
