/*
 * Keeps one battle-pass reward cell in step with its view model. SetData binds model and item,
 * repaints the cell and then tells the listeners beside it; UpdateModel swaps in a newer model
 * without telling them. status_ is a copy of the model's stage status taken in those two calls,
 * and clicks, the claim action and the pop animation all read that copy. The privileges widget is
 * one such listener and fills or hides its text line for the reward it is told about.
 */
#include "game/battlepass/ui/BpRewardItem.h"

#include "engine/base/Format.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void BpRewardItem::SetData(std::shared_ptr<BpRewardViewModel> model, const public_::Item& item) {
    model_ = std::move(model);
    item_ = item;
    // A cell without a model counts as Locked, so the methods below can read status_ without a
    // model check.
    status_ = model_ ? static_cast<RewardClaimState>(model_->StageInfo.status()) : RewardClaimState::Locked;
    RefreshState();
    // Runs after RefreshState, so a listener that asks the cell for its status or model gets the
    // new values.
    for (auto* c : GetGameObject()->GetComponents<engine::Component>())
        if (auto* listener = dynamic_cast<IBpRewardItemListener*>(c)) listener->OnRewardShown(this, item_);
}

void BpRewardItem::UpdateModel(std::shared_ptr<BpRewardViewModel> model) {
    model_ = std::move(model);
    const auto next = model_ ? static_cast<RewardClaimState>(model_->StageInfo.status()) : RewardClaimState::Locked;
    // Only a change into Claimed skips the full repaint. Locked to CanClaim, or Claimed to
    // Claimed, goes through RefreshState; CanClaim to Claimed takes the shorter path below, which
    // sets the claimed look and leaves lockObj as it is.
    if (next == status_ || next != RewardClaimState::Claimed) {
        status_ = next;
        RefreshState();
        return;
    }
    status_ = next;
    claimedFill = 1.0f;
    if (rewardCanvasGroup) rewardCanvasGroup->alpha = 0.5f;
    SetActive(canClaimObj, false);
    SetEffects();
}

void BpRewardItem::RefreshState() {
    const bool claimed = status_ == RewardClaimState::Claimed;
    claimedFill = claimed ? 1.0f : 0.0f;
    if (rewardCanvasGroup) rewardCanvasGroup->alpha = claimed ? 0.5f : 1.0f;
    SetActive(lockObj, model_ && model_->ShowLock);
    SetActive(canClaimObj, status_ == RewardClaimState::CanClaim);
    SetEffects();
}

// The three lists follow two flags. Unlocked and unclaimed shows the normal and unlock effects;
// not unlocked and unclaimed shows normal and lock; claimed hides normal and unlock, while the
// lock effects depend on Unlock alone. Without a model the cell counts as not unlocked.
void BpRewardItem::SetEffects() {
    const bool claimed = status_ == RewardClaimState::Claimed;
    const bool unlock = model_ && model_->Unlock;
    for (auto& o : normalEffect) SetActive(o, !claimed);
    for (auto& o : unlockEffect) SetActive(o, unlock && !claimed);
    for (auto& o : lockEffect) SetActive(o, !unlock);
}

void BpRewardItem::OnClickEvent() {
    if (!model_) return;
    // Tested before the status, so an unbought Advance reward leads to the pay dialog even when
    // its stage is claimable.
    if (model_->BpType == BpRewardTrack::Advance && !ActivityBpUtils::IsBuy(model_->ActId)) {
        auto context = std::make_shared<BattlePassPayContext>();
        context->ActId = model_->ActId;
        DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, ActivityBpUtils::GetPayDialogNameByActId(model_->ActId));
        return;
    }
    // Claimed cells get here too; an action made by ClaimAction filters them out itself.
    if (status_ != RewardClaimState::Locked) {
        if (ClickAction) ClickAction();
        return;
    }
    TipManager::ShowTip(engine::Localization::Get(
        engine::Format("label_ui_bp_des_tier_{0}", ActivityBpUtils::GetActivityTypeById(model_->ActId))));
}

std::function<void()> BpRewardItem::ClaimAction(BpRewardItem* cell, int32_t tierLv, int32_t pid) {
    engine::Ref<BpRewardItem> ref(cell);
    return [ref, tierLv, pid] {
        // Checked when the action runs, not when it is made, so a cell that has been claimed or
        // given another model since is judged by its present state.
        if (!ref || ref->Status() != RewardClaimState::CanClaim || !ref->Model()) return;
        const auto& model = ref->Model();
        // tierLv counts one below the stage number: tierLv 0 claims stage 1.
        ActivityBpUtils::ArenaBpClaimReq(model->ActId, pid, model->BpType, tierLv + 1);
    };
}

void BpRewardItem::HideCanClaim() { SetActive(canClaimObj, false); }

engine::tween::TweenPtr BpRewardItem::PopClaimMark(float duration) {
    // Callers get a null tween when there is nothing to pop, so they must test it before chaining.
    if (!canClaimObj || status_ != RewardClaimState::CanClaim) return nullptr;
    canClaimObj->SetActive(true);
    auto* t = canClaimObj->GetTransform();
    t->SetLocalScale({0, 0, 1});
    auto tw = engine::tween::DOScale(t, {1, 1, 1}, duration);
    tw->SetEase(engine::tween::Ease::Linear).SetLink(canClaimObj.Get());
    return tw;
}

void BpRewardItem::PlayUnlock() {
    if (model_) {
        // The flags are written to the shared model, not just the view, so a later RefreshState
        // with this model keeps the lock hidden.
        model_->ShowLock = false;
        model_->Unlock = true;
    }
    SetActive(lockObj, false);
    SetEffects();
}

void BpRewardPrivilegesWidget::OnRewardShown(BpRewardItem*, const public_::Item& reward) {
    engine::GameObject* info = bpExInfo.Get();
    // Without the container the label is left untouched as well.
    if (!info) return;
    // A key without a text counts as empty: the key itself is never shown.
    const auto text = engine::Localization::Find("label_bp_privileges_" + std::to_string(protocol::ItemKeyOf(reward)));
    if (!text || text->empty()) {
        info->SetActive(false);
        return;
    }
    info->SetActive(true);
    if (auto* label = exText.Get()) label->text = *text;
}
