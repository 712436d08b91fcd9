/*
 * Trades the player's goods when the player walks in, and keeps the doors and bubble in step with
 * what the player holds. ExchangeEntity passes its exchange list to the top panel and the stage
 * controller on registration, sends the exchange request on entry and presents the answer. The
 * controller works on its own trigger events: it derives a state from presence, building status
 * and stock, and the state switcher turns a change into a door transition. Storage changes are
 * watched only between the player's entry and exit, so the doors can change while the player
 * stands inside.
 */
#include "game/survival/ExchangeEntity.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "game/items/ui/RewardFeedback.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ui/StateSwitcher.h"
#include "game/kit/ViewFx.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/ExchangeHouseTopInfo.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "model/Effect.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

using ExchangeInfo = ::Core::Model::WorldV2::ElementConfig::ExchangeInfo;

namespace {
using Simple = engine::Delegate<void()>;
}

// --- the doors

void ExchangeAnimMixer::Open() {
    if (mixer) mixer->Play(open, openFade);
}

void ExchangeAnimMixer::Close() {
    if (mixer) mixer->Play(close, closeFade);
}

// The index is read as an ExchangeState: 1 opens the doors, 0 closes them, and other values leave
// them as they are.
void ExchangeStateSwitcher::OnSwitched(int state) {
    if (!exchange) return;
    if (state == static_cast<int32_t>(ExchangeState::Open)) exchange->Open();
    else if (state == static_cast<int32_t>(ExchangeState::Default)) exchange->Close();
}

// --- the open/closed state and the bubble

ExchangeAnimStageController::ExchangeAnimStageController() = default;
// Defined here because the unique_ptr member needs the complete ItemStorageSet to delete it, and
// the header only forward-declares that type.
ExchangeAnimStageController::~ExchangeAnimStageController() = default;

void ExchangeAnimStageController::OnInit(int32_t elementId, std::shared_ptr<ExchangeInfo> info) {
    eleId = elementId;
    exchangeInfo = std::move(info);
    RefreshBubbleIcon();
    RefreshState();
}

// Only the first entry of the list decides the icon; an empty list, a null first entry or a
// missing reward gives 0, even if later entries have rewards.
void ExchangeAnimStageController::RefreshBubbleIcon() {
    int32_t icon = 0;
    if (exchangeInfo && !exchangeInfo->exchangeInventory.empty()) {
        const auto& first = exchangeInfo->exchangeInventory.front();
        if (first && first->exchangeReward) icon = protocol::ItemKeyOf(*first->exchangeReward);
    }
    if (bubble) bubble->SetIcon(icon);
}

ExchangeState ExchangeAnimStageController::ComputeState() const {
    if (!playerInside || !ElementQuery::IsBuilt(eleId)) return ExchangeState::Default;
    return ExchangeEntity::OwnsAnyGood(exchangeInfo.get()) ? ExchangeState::Open : ExchangeState::Default;
}

void ExchangeAnimStageController::RefreshState() {
    const ExchangeState s = ComputeState();
    // Storage changes call this often, so an unchanged state stops here and neither the bubble nor
    // the door transition restarts. A second good picked up while Open changes nothing; losing the
    // last one gives Default and closes the doors.
    if (s == state) return;
    state = s;
    if (bubble) {
        if (state == ExchangeState::Open) bubble->Show();
        else bubble->Hide();
    }
    if (stateSwitcher) stateSwitcher->SwitchTo(static_cast<int32_t>(state));
}

void ExchangeAnimStageController::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    playerInside = true;
    RefreshState();
    // A repeated entry without an exit keeps the existing subscription instead of registering the
    // callback twice.
    if (itemSubscription_) return;
    itemSubscription_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
    ItemStorageSetObservers::ViewRegisterAll(*itemSubscription_, Simple(this, &ExchangeAnimStageController::RefreshState), this, true);
}

void ExchangeAnimStageController::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    // Must be cleared before RefreshState, which then computes Default whatever the player owns
    // and closes the house.
    playerInside = false;
    RefreshState();
    Unwatch();
}

void ExchangeAnimStageController::Unwatch() {
    // Unregistering needs the same set that was registered, so it comes before the reset. With no
    // set held the whole method does nothing, which lets both exit and destruction call it.
    if (itemSubscription_) ItemStorageSetObservers::ViewUnregisterAll(*itemSubscription_, Simple(this, &ExchangeAnimStageController::RefreshState));
    itemSubscription_.reset();
}

void ExchangeAnimStageController::OnDestroy() { Unwatch(); }

// --- the house

bool ExchangeEntity::OwnsAnyGood(const ExchangeInfo* info) {
    if (!info) return false;
    for (const auto& entry : info->exchangeInventory)
        if (entry && ItemStorageAccess::GetCount(entry->exchangeId) > 0) return true;
    return false;
}

std::shared_ptr<ExchangeInfo> ExchangeEntity::Exchange() const { return Info && Info->attr ? Info->attr->exchange : nullptr; }

void ExchangeEntity::OnRegister() {
    EleEntity::OnRegister();
    if (topInfo) topInfo->SetInfo(Exchange());
    if (animStageController) animStageController->OnInit(id, Exchange());
    const auto& land = HomelandContext::LandDetail;
    // The flag keeps repeated registrations from adding the price callback again. If the land or
    // its sale buffs are absent now, it stays false and the next registration tries again.
    if (!priceSubscribed_ && land && land->Buffs && land->Buffs->sale) {
        land->Buffs->sale->addPrice.ViewRegister(Simple(this, &ExchangeEntity::OnPriceBuffChanged), this, true);
        priceSubscribed_ = true;
    }
}

void ExchangeEntity::OnUnregister() {
    EleEntity::OnUnregister();
    const auto& land = HomelandContext::LandDetail;
    if (priceSubscribed_ && land && land->Buffs && land->Buffs->sale)
        land->Buffs->sale->addPrice.ViewUnRegister(Simple(this, &ExchangeEntity::OnPriceBuffChanged));
    priceSubscribed_ = false;
}

// The list itself is unchanged; it is handed over again so the panel takes account of the new
// price bonus.
void ExchangeEntity::OnPriceBuffChanged() {
    if (topInfo) topInfo->SetInfo(Exchange());
}

void ExchangeEntity::OnActorEnter(Character* actor) {
    auto* player = dynamic_cast<CharacterPlayer*>(actor);
    if (!player) return;
    if (triggerPointView) triggerPointView->Show();
    // Only the sound and the haptic depend on owning a good; the request below is sent on each
    // entry of the player, even with nothing to trade.
    if (OwnsAnyGood(Exchange().get())) {
        player->PlaySound(exchangeSound, false, 1);
        ViewFx::Haptic(10);
    }
    request::ElementOperateReq req;
    req.set_behavior(public_::ElementOperateExchange);
    req.set_isfill(false);
    (*req.mutable_operatemap())[id].set_eleid(id);
    SendOperate(req);
}

void ExchangeEntity::OnActorExit(Character* actor) {
    if (dynamic_cast<CharacterPlayer*>(actor) && triggerPointView) triggerPointView->Hide();
}

void ExchangeEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) {
    // Answers to other kinds of operation are ignored here.
    if (resp.behavior() != public_::ElementOperateExchange) return;
    // Each cost is presented with the product at its index; costs without one are skipped.
    RewardFeedback::FlyItemChanges({detail.costs().begin(), detail.costs().end()}, {detail.products().begin(), detail.products().end()},
                                   interactPoint ? interactPoint->GetGameObject() : GetGameObject());
}

void ExchangeEntity::PlayUnlock() { ViewFx::PopIn(GetGameObject(), 0.35f, 0.3f); }
