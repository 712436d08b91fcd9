#include "game/battlepass/ui/BpRewardItem.h"

#include "engine/base/Format.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/TipManager.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

namespace tw = engine::tween;

BpRewardItem::~BpRewardItem() {
    if (claimed_) claimed_->Kill();
}

void BpRewardItem::SetData(std::shared_ptr<BpRewardViewModel> model, const public_::Item& item) {
    model_ = std::move(model);
    item_ = item;
    status_ = model_ ? static_cast<RewardClaimState>(model_->StageInfo.status()) : RewardClaimState::Locked;
    if (auto* display = reward.Get()) display->SetItem(item_);
    RefreshState();
    for (auto* c : GetGameObject()->GetComponents<engine::Component>())
        if (auto* listener = dynamic_cast<IBpRewardItemListener*>(c)) listener->OnRewardShown(this, item_);
}

void BpRewardItem::UpdateModel(std::shared_ptr<BpRewardViewModel> model) {
    model_ = std::move(model);
    const auto next = model_ ? static_cast<RewardClaimState>(model_->StageInfo.status()) : RewardClaimState::Locked;
    if (next == status_ || next != RewardClaimState::Claimed) {
        status_ = next;
        RefreshState();
        return;
    }
    // Just claimed: the mark fills while the reward fades to half.
    status_ = next;
    if (claimed_) claimed_->Kill();
    SetFill(0.0f);
    if (rewardCanvasGroup) rewardCanvasGroup->alpha = 1.0f;
    engine::Ref<BpRewardItem> self(this);
    claimed_ = tw::NewSequence();
    claimed_->Append(tw::ToFloat([self] { return self ? self->claimedFill : 1.0f; },
                                 [self](const float& v) {
                                     if (self) self->SetFill(v);
                                 },
                                 1.0f, 0.3f));
    if (auto* group = rewardCanvasGroup.Get()) claimed_->Join(tw::DOFade(group, 0.5f, 0.3f));
    claimed_->SetLink(GetGameObject());
    SetCanClaim(false);
    SetEffects();
}

void BpRewardItem::SetFill(float fill) {
    claimedFill = fill;
    if (auto* mark = claimedMark.Get()) mark->fillAmount = fill;
}

void BpRewardItem::SetCanClaim(bool canClaim) {
    if (auto* bar = bpAnimationFuncBar.Get()) {
        bar->SetCanClaim(canClaim);
        return;
    }
    SetActive(canClaimObj, canClaim);
}

void BpRewardItem::RefreshState() {
    if (claimed_) claimed_->Kill();
    claimed_.reset();
    const bool claimed = status_ == RewardClaimState::Claimed;
    SetFill(claimed ? 1.0f : 0.0f);
    if (rewardCanvasGroup) rewardCanvasGroup->alpha = claimed ? 0.5f : 1.0f;
    const bool locked = model_ && model_->ShowLock;
    SetActive(lockObj, locked);
    if (auto* bar = bpAnimationFuncBar.Get()) bar->SetLockAnim(locked);
    SetCanClaim(status_ == RewardClaimState::CanClaim);
    SetEffects();
}

void BpRewardItem::SetEffects() {
    const bool claimed = status_ == RewardClaimState::Claimed;
    const bool unlock = model_ && model_->Unlock;
    for (auto& o : normalEffect) SetActive(o, !claimed);
    for (auto& o : unlockEffect) SetActive(o, unlock && !claimed);
    for (auto& o : lockEffect) SetActive(o, !unlock);
}

void BpRewardItem::OnClickEvent() {
    if (!model_) return;
    if (model_->BpType == BpRewardTrack::Advance && !ActivityBpUtils::IsBuy(model_->ActId)) {
        auto context = std::make_shared<BattlePassPayContext>();
        context->ActId = model_->ActId;
        DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, ActivityBpUtils::GetPayDialogNameByActId(model_->ActId));
        return;
    }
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
        if (!ref || ref->Status() != RewardClaimState::CanClaim || !ref->Model()) return;
        const auto& model = ref->Model();
        ActivityBpUtils::ArenaBpClaimReq(model->ActId, pid, model->BpType, tierLv + 1);
    };
}

void BpRewardItem::HideCanClaim() { SetCanClaim(false); }

engine::tween::TweenPtr BpRewardItem::PopClaimMark(float duration) {
    if (status_ != RewardClaimState::CanClaim) return nullptr;
    if (auto* bar = bpAnimationFuncBar.Get()) return bar->PopCanClaim(duration);
    if (!canClaimObj) return nullptr;
    canClaimObj->SetActive(true);
    auto* t = canClaimObj->GetTransform();
    t->SetLocalScale({0, 0, 1});
    auto tween = tw::DOScale(t, {1, 1, 1}, duration);
    tween->SetLink(canClaimObj.Get());
    return tween;
}

void BpRewardItem::PlayUnlock() {
    if (model_) {
        model_->ShowLock = false;
        model_->Unlock = true;
    }
    SetEffects();
    if (auto* bar = bpAnimationFuncBar.Get()) {
        engine::Ref<BpRewardItem> self(this);
        bar->PlayUnlock([self] {
            if (!self) return;
            SetActive(self->lockObj, false);
            if (self->status_ == RewardClaimState::CanClaim)
                if (auto* b = self->bpAnimationFuncBar.Get()) b->FinishUnlock(nullptr);
        });
        return;
    }
    SetActive(lockObj, false);
}

// ---- BPAnimationFuncBar

void BPAnimationFuncBar::Awake() {
    if (auto* lock = lockRectTransform.Get()) lockHome = lock->anchoredPosition;
}

void BPAnimationFuncBar::OnDestroy() {
    if (pop_) pop_->Kill();
    if (unlock_) unlock_->Kill();
    if (bob_) bob_->Kill();
}

void BPAnimationFuncBar::ShowCanClaim() {
    SetActive(canClaimObj, true);
    if (auto* a = anim.Get()) a->SetEnabled(true);
}

void BPAnimationFuncBar::HideCanClaim() {
    if (auto* a = anim.Get()) a->SetEnabled(false);
    SetActive(canClaimObj, false);
}

void BPAnimationFuncBar::SetCanClaim(bool canClaim) { canClaim ? ShowCanClaim() : HideCanClaim(); }

void BPAnimationFuncBar::SetLockAnim(bool enabled) {
    if (auto* a = lockAnim.Get()) a->SetEnabled(enabled);
}

void BPAnimationFuncBar::PlayUnlock(std::function<void()> then) {
    SetLockAnim(false);
    if (unlock_) unlock_->Kill();
    if (bob_) bob_->Kill();
    engine::Ref<BPAnimationFuncBar> self(this);
    unlock_ = tw::NewSequence();
    auto* lock = lockRectTransform.Get();
    if (lock) {
        unlock_->AppendCallback([self] {
            auto* bar = self.Get();
            engine::ui::RectTransform* r = bar ? bar->lockRectTransform.Get() : nullptr;
            if (!r) return;
            const engine::Vector2 home = bar->lockHome;
            bar->bob_ = tw::NewSequence();
            auto* bob = static_cast<tw::Sequence*>(bar->bob_.get());
            auto up = tw::DOAnchorPos(r, {r->anchoredPosition.x, home.y + 10}, 0.2667f);
            up->SetEase(tw::Ease::OutCubic);
            auto down = tw::DOAnchorPos(r, {r->anchoredPosition.x, home.y - 9}, 0.2f);
            down->SetEase(tw::Ease::InCubic);
            bob->Append(up).Append(down);
            bob->SetLink(r->GetGameObject());
        });
        auto grow = tw::DOScale(lock->GetTransform(), {1.3f, 1.3f, 1.3f}, 0.2667f);
        grow->SetEase(tw::Ease::OutCubic);
        auto shrink = tw::DOScale(lock->GetTransform(), {0, 0, 0}, 0.2f);
        shrink->SetEase(tw::Ease::InOutSine);
        unlock_->Append(grow).Append(shrink);
    }
    unlock_->OnComplete([then = std::move(then)] {
        if (then) then();
    });
    unlock_->SetLink(GetGameObject());
}

void BPAnimationFuncBar::FinishUnlock(std::function<void()> action) {
    if (auto* a = anim.Get()) a->SetEnabled(false);
    SetActive(canClaimObj, true);
    if (action) action();
    ShowCanClaim();
}

engine::tween::TweenPtr BPAnimationFuncBar::PopCanClaim(float duration) {
    if (!canClaimObj) return nullptr;
    canClaimObj->SetActive(true);
    auto* t = canClaimObj->GetTransform();
    t->SetLocalScale({0, 0, 0});
    if (pop_) pop_->Kill();
    engine::Ref<BPAnimationFuncBar> self(this);
    pop_ = tw::DOScale(t, {1, 1, 1}, duration);
    pop_->OnComplete([self] {
        if (auto* bar = self.Get()) bar->ShowCanClaim();
    });
    pop_->SetLink(canClaimObj.Get());
    return pop_;
}

void BpRewardPrivilegesWidget::OnRewardShown(BpRewardItem*, const public_::Item& reward) {
    engine::GameObject* info = bpExInfo.Get();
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
