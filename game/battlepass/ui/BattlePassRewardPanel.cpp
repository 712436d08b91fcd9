/*
 * Binds a pass's tiers to list rows, sends the claim for a tapped reward and plays the level-up as
 * a chain of tweens. SetData either scrolls to the current level or starts PlayLevelUp, which
 * shrinks the end mark of the start row and then lets UnlockChain open one row after another
 * during the scroll. The IsInAnim flag on the tier models, shared by panel and rows, makes rows
 * bound meanwhile start out locked. The normal end, the case with nothing to animate and
 * destruction all go through FinishLevelUp, which clears the flags and reports completion.
 */
#include "game/battlepass/ui/BattlePassRewardPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/UiItemPool.h"
#include "game/battlepass/ui/BpRewardItem.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
using engine::tween::Ease;

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

void MoveY(engine::Transform* t, float y) {
    if (!t) return;
    if (auto* rt = t->GetGameObject()->GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition.y = y;
}

// The value must be a member of owner, because the ref to owner is all that is checked before the
// raw pointer is used.
engine::tween::TweenPtr FloatTo(engine::Object* owner, float* value, float end, float duration) {
    engine::Ref<engine::Object> ref(owner);
    auto t = engine::tween::ToFloat([ref, value] { return ref ? *value : 0.0f; },
                                    [ref, value](const float& v) {
                                        if (ref) *value = v;
                                    },
                                    end, duration);
    t->SetEase(Ease::Linear).SetLink(owner);
    return t;
}
}  // namespace

int32_t BpTierReward::Reach(std::string_view actId) {
    const int32_t lv = ActivityBpUtils::GetBpLevel(actId);
    return ActivityBpUtils::IsReachMax(actId) ? lv : lv - 1;
}

void BpTierReward::SetData(std::shared_ptr<BpTierModel> model, BpRewardClick click) {
    model_ = std::move(model);
    click_ = std::move(click);
    if (!model_) return;
    const int32_t lv = model_->Lv;
    if (tierText) tierText->text = lv < 0 ? "-" : std::to_string(lv);
    const int32_t reach = Reach(model_->ActId);
    // With a pass level of 5 below the maximum, reach is 4: rows 0 to 4 are unlocked, row 4
    // carries the end mark and row 5 stays masked. At the maximum, row 5 is unlocked too and takes
    // the mark.
    const bool unlocked = reach >= lv;
    SetActive(activetTerBg, unlocked);
    if (unlocked) activeBgFill = 1.0f;
    if (endObj) {
        endObj->SetActive(lv == reach);
        // Rows are reused, and ShrinkEndMark or ResetToLocked may have left the mark at zero
        // width.
        endObj->GetTransform()->SetLocalScale({1, 1, 1});
    }
    SetActive(descObj, lv == 0);
    SetActive(alreadyBuy, ActivityBpUtils::IsBuy(model_->ActId));
    if (unlockMask) {
        unlockMask->GetGameObject()->SetActive(!unlocked);
        // PlayUnlock fades the mask to 0; its alpha is restored here while the mask is hidden.
        if (unlocked) unlockMask->alpha = 1.0f;
    }
    RefreshFill();
    for (auto& pool : itemPools_)
        if (pool) pool->HideAll();
    FillTrack(model_->Normal, tokenContainer.Get(), BpRewardTrack::Normal);
    FillTrack(model_->Advance, normalContainer.Get(), BpRewardTrack::Advance);
    // Comes last, since it overrides the unlocked look set above and needs the cells made by
    // FillTrack to hide their claim marks.
    if (model_->IsInAnim) ResetToLocked();
}

void BpTierReward::FillTrack(const std::shared_ptr<BpRewardViewModel>& reward, engine::Transform* container,
                             BpRewardTrack track) {
    if (!reward) return;
    auto& list = itemsByTrack_[Index(track)];
    list.clear();
    // Type 1 uses template 0 and type 2 template 1. Type 0 wraps to the largest size_t, so the
    // bounds check below rejects it as well.
    const size_t templateIndex = static_cast<size_t>(reward->BpType) - 1;
    if (templateIndex >= itemPools_.size() || templateIndex >= displayTemplates.size()) return;
    auto& pool = itemPools_[templateIndex];
    if (!pool) pool = std::make_unique<UiItemPool<BpRewardItem>>(displayTemplates[templateIndex]);
    // Both pools were hidden for this row: taking one by one keeps a track's cells when both
    // tracks draw from one template.
    const int n = reward->StageInfo.rewards_size();
    for (int i = 0; i < n; ++i) {
        BpRewardItem* cell = pool->Take(container);
        if (!cell) continue;
        cell->SetData(reward, reward->StageInfo.rewards(i));
        // Copies of the callback, reward and tier go into the handler, so a tap does not depend on
        // the row's members.
        auto click = click_;
        auto tier = model_;
        cell->ClickAction = [click, reward, tier] {
            if (click) click(reward, tier);
        };
        list.push_back(cell);
    }
}

// Passes new data to the existing cells instead of rebuilding them, so it does not follow a
// changed number of rewards. The fill is not touched either; UpdateData calls RefreshFill for
// that.
void BpTierReward::UpdateModel(std::shared_ptr<BpTierModel> model) {
    model_ = std::move(model);
    if (!model_) return;
    SetActive(alreadyBuy, ActivityBpUtils::IsBuy(model_->ActId));
    for (auto* cell : itemsByTrack_[Index(BpRewardTrack::Advance)]) cell->UpdateModel(model_->Advance);
    for (auto* cell : itemsByTrack_[Index(BpRewardTrack::Normal)]) cell->UpdateModel(model_->Normal);
}

bool BpTierReward::UpdateLayout() {
    auto* rt = content ? content.Get() : GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rt || !model_) return false;
    const float height = model_->Lv == 0 ? kFirstRowHeight : kRowHeight;
    const float old = rt->sizeDelta.y;
    rt->sizeDelta.y = height;
    // Keeps the tier label and both tracks at nearly the same height in either kind of row: 663 /
    // 2 - 100 = 231.5 on level 0 and 464 / 2 = 232 elsewhere.
    const float y = height / 2 - (model_->Lv == 0 ? 100.0f : 0.0f);
    if (tierText) MoveY(tierText->GetGameObject()->GetTransform()->Parent(), y);
    MoveY(normalContainer.Get(), y);
    MoveY(tokenContainer.Get(), y);
    return std::trunc(old) != height;
}

void BpTierReward::RefreshFill() {
    if (!model_) return;
    const int32_t lv = ActivityBpUtils::GetBpLevel(model_->ActId);
    // At pass level 5, rows 0 to 4 show a full bar and row 5 shows none. At the maximum every row
    // shows its bar, full up to the pass level and empty above it.
    const bool shown = model_->Lv < lv || ActivityBpUtils::IsReachMax(model_->ActId);
    SetActive(fillImage, shown);
    if (shown) fillAmount = lv < model_->Lv ? 0.0f : 1.0f;
}

// Sets the start pose of PlayUnlock, which differs from a plain locked row: the background and the
// bar are active but empty, so the animation only has to raise their amounts. The model is left
// alone.
void BpTierReward::ResetToLocked() {
    if (endObj) endObj->GetTransform()->SetLocalScale({0, 1, 1});
    if (unlockMask) {
        unlockMask->GetGameObject()->SetActive(true);
        unlockMask->alpha = 1.0f;
    }
    SetActive(activetTerBg, true);
    activeBgFill = 0.0f;
    SetActive(fillImage, true);
    fillAmount = 0.0f;
    for (auto& list : itemsByTrack_)
        for (auto* cell : list) cell->HideCanClaim();
}

engine::tween::TweenPtr BpTierReward::ShrinkEndMark(float duration) {
    // Without an end mark an idle sequence of the same length is returned, so the caller gets a
    // tween with unchanged timing.
    if (!endObj) return engine::tween::NewSequence()->AppendInterval(duration).shared_from_this();
    auto* t = endObj->GetTransform();
    engine::Ref<engine::Transform> ref(t);
    auto tw = engine::tween::ToFloat([ref] { return ref ? ref->LocalScale().x : 0.0f; },
                                     [ref](const float& x) {
                                         if (ref) ref->SetLocalScale({x, ref->LocalScale().y, ref->LocalScale().z});
                                     },
                                     0.0f, duration);
    tw->SetEase(Ease::Linear).SetLink(endObj.Get());
    return tw;
}

// The background fills and the mask fades from 0 to 0.2 seconds. An ordinary row then pops its
// claim marks and calls action. The last row first grows the end mark from 0.2 to 0.6667, pops the
// marks at 0.5333 and calls action at the end.
engine::tween::TweenPtr BpTierReward::PlayUnlock(bool isLast, std::function<void()> action) {
    auto a = engine::tween::NewSequence();
    a->Append(FloatTo(this, &activeBgFill, 1.0f, 0.2f));
    if (unlockMask) a->Join(engine::tween::DOFade(unlockMask.Get(), 0.0f, 0.2f)->SetEase(Ease::Linear).shared_from_this());
    // Runs beside the main sequence, from 0.0667 to 0.2667 seconds, so it does not hold back
    // action; in an ordinary row it overlaps the next row's start.
    auto fill = engine::tween::NewSequence();
    fill->AppendInterval(0.0667f).Append(FloatTo(this, &fillAmount, 1.0f, 0.2f));
    fill->SetLink(this);
    SetActive(fillImage, true);
    engine::Ref<BpTierReward> self(this);
    if (isLast && endObj) {
        endObj->SetActive(true);
        endObj->GetTransform()->SetLocalScale({0, 1, 1});
        engine::Ref<engine::Transform> ref(endObj->GetTransform());
        // Read before the Append, which lengthens the sequence; the claim marks are timed from the
        // start of the mark's growth, not from its end.
        const float growAt = a->Duration();
        a->Append(engine::tween::ToFloat([ref] { return ref ? ref->LocalScale().x : 0.0f; },
                                         [ref](const float& x) {
                                             if (ref) ref->SetLocalScale({x, 1, 1});
                                         },
                                         1.0f, 0.4667f)
                      ->SetEase(Ease::Linear)
                      .shared_from_this());
        a->Insert(growAt + 0.3333f, engine::tween::NewSequence()->AppendCallback([self] {
            if (self) self->PopClaimMarks(0.1333f);
        }).shared_from_this());
        a->OnComplete([action] {
            if (action) action();
        });
    } else {
        a->OnComplete([self, action] {
            if (self) self->PopClaimMarks(0.1333f);
            if (action) action();
        });
    }
    a->SetLink(this);
    return a;
}

void BpTierReward::PopClaimMarks(float duration) {
    for (auto* cell : itemsByTrack_[Index(BpRewardTrack::Normal)]) cell->PopClaimMark(duration);
    for (auto* cell : itemsByTrack_[Index(BpRewardTrack::Advance)]) cell->PopClaimMark(duration);
}

void BpTierReward::PlayAdvanceUnlock() {
    for (auto* cell : itemsByTrack_[Index(BpRewardTrack::Advance)]) cell->PlayUnlock();
}

void BpTierReward::OnButtonShowBpBuy() {
    if (!model_ || ActivityBpUtils::IsBuy(model_->ActId)) return;
    auto context = std::make_shared<BattlePassPayContext>();
    context->ActId = model_->ActId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, ActivityBpUtils::GetPayDialogNameByActId(model_->ActId));
}

// Defined here because the header only declares UiItemPool, and the unique_ptr members need the
// complete type to be destroyed.
BpTierReward::BpTierReward() = default;
BpTierReward::~BpTierReward() = default;

void BpTierReward::OnDestroy() {
    if (unlockSeq_) unlockSeq_->Kill();
}

// --- adapter -----------------------------------------------------------------------------

void BpTierHolder::MarkForRebuild() {
    OSAListViewHolder::MarkForRebuild();
    if (cell) cell->UpdateLayout();
}

void BattlePassAdapter::SetViewsHolderData(BpTierHolder* holder, const std::shared_ptr<BpTierModel>& model) {
    if (!holder->cell) return;
    holder->cell->SetData(model, click_);
    // Must follow SetData, as the height depends on the new model. A holder reused from level 0
    // for level 7 goes from 663 to 464 and the list is told; between two ordinary rows nothing is
    // requested.
    if (holder->cell->UpdateLayout())
        RequestChangeItemSize(holder->ItemIndex, model && model->Lv == 0 ? BpTierReward::kFirstRowHeight : BpTierReward::kRowHeight);
}

BpTierReward* BattlePassAdapter::VisibleRow(int32_t lv) {
    auto* h = GetVisibleHolderByCond([lv](const std::shared_ptr<BpTierModel>& m) { return m && m->Lv == lv; });
    return h ? h->cell : nullptr;
}

void BattlePassAdapter::OnScrollPositionChanged(double normPos) {
    OSAListBase::OnScrollPositionChanged(normPos);
    // The extra reward is not a list item, so it is moved on each scroll to stay at the end of the
    // content.
    if (extraRewardItem) extraRewardItem->anchoredPosition = {0, ContentVirtualInsetFromViewportEnd()};
}

// --- panel -------------------------------------------------------------------------------

void BattlePassRewardPanel::SetData(std::shared_ptr<BpViewModel> viewModel, bool animate, float delay,
                                    std::function<void()> completion) {
    if (!viewModel || !adapter) return;
    viewModel_ = std::move(viewModel);
    engine::Ref<BattlePassRewardPanel> self(this);
    // Set before the items, because a row copies the handler when it is bound.
    adapter->SetItemClick([self](const std::shared_ptr<BpRewardViewModel>& r, const std::shared_ptr<BpTierModel>& t) {
        if (self) self->OnItemClick(r, t);
    });
    adapter->Start();
    adapter->SetItems(viewModel_->TierModels);
    // Only the animated path takes the completion; otherwise it is dropped uncalled, so a caller
    // must not wait for it.
    if (animate)
        PlayLevelUp(delay, std::move(completion));
    else
        ScrollToCurrent();
}

void BattlePassRewardPanel::ScrollToCurrent() {
    const int32_t n = static_cast<int32_t>(viewModel_->TierModels.size());
    if (n == 0) return;
    const int32_t lv = viewModel_->Lv;
    // With 10 tiers, level 4 scrolls to row 4 with offset 0.6, while level -1 gives row 0 and
    // level 12 gives row 9, both with offset 0.
    const int32_t index = lv < 0 ? 0 : std::min(lv, n - 1);
    adapter->ScrollTo(index, lv < n - 1 && index > 0 ? 0.6f : 0.0f);
}

void BattlePassRewardPanel::PlayLevelUp(float delay, std::function<void()> completion) {
    const auto& tiers = viewModel_->TierModels;
    const int32_t n = static_cast<int32_t>(tiers.size());
    completion_ = std::move(completion);
    const int32_t d = ActivityBpUtils::GetDisplayedLv(viewModel_->ActId);
    // Starts at the level last displayed, except that a rise from 0 by three or more levels starts
    // at row 1. The clamp keeps the start inside the list.
    const int32_t start = std::clamp(d == 0 && viewModel_->Lv - d >= 3 ? 1 : d, 0, std::max(0, n - 1));
    // Step i unlocks row i + 1, so last is one below the final row. With 20 tiers, a start of 3
    // and level 6 below the maximum, last is 4 and rows 4 and 5 unlock. At the maximum one more
    // row follows, if the list has it.
    int32_t last = std::min(n - 2, viewModel_->Lv - 2) + (ActivityBpUtils::IsReachMax(viewModel_->ActId) ? 1 : 0);
    last = std::min(last, n - 2);
    if (n == 0 || last < start) {
        // No row to unlock: the completion runs at once, before SetData returns.
        FinishLevelUp();
        return;
    }
    adapter->ScrollTo(start);
    // Rows bound from here on take the locked pose, so a row scrolled into view does not show its
    // result before its turn.
    for (auto& t : tiers) t->IsInAnim = true;
    if (auto* row = adapter->VisibleRow(start)) {
        // SetData placed the mark by the new level, so the start row is given one by hand to
        // shrink away.
        SetActive(row->endObj, true);
        if (row->endObj) row->endObj->GetTransform()->SetLocalScale({1, 1, 1});
    }
    engine::Ref<BattlePassRewardPanel> self(this);
    unlockSeq_ = engine::tween::NewSequence();
    unlockSeq_->AppendInterval(delay + 0.3f);
    unlockSeq_->AppendCallback([self, start] {
        if (!self) return;
        // The end mark of the start row shrinks when the row is on screen; the time passes either way.
        if (auto* row = self->adapter ? self->adapter->VisibleRow(start) : nullptr) self->stepTween_ = row->ShrinkEndMark(0.4667f);
    });
    unlockSeq_->AppendInterval(0.4667f);
    unlockSeq_->AppendCallback([self, start, last] {
        if (!self || !self->adapter) return;
        auto* list = self->adapter.Get();
        const int target = std::min(last + 1, list->GetItemsCount() - 1);
        const float from = list->ScrollOffset();
        const float to = list->ItemStart(target);
        engine::Ref<BattlePassAdapter> ref(list);
        self->scrollTween_ = engine::tween::ToFloat([from] { return from; },
                                                    [ref](const float& v) {
                                                        // The scroll takes 0.273 seconds per unlocked row,
                                                        // 0.546 for two, and runs alongside the unlock
                                                        // chain, which is paced by the rows' own tweens.
                                                        if (ref) ref->SetScrollOffset(v);
                                                    },
                                                    to, static_cast<float>(last - start + 1) * kScrollPerRow);
        self->scrollTween_->SetEase(Ease::Linear).SetLink(list);
        self->UnlockChain(start, last);
    });
    unlockSeq_->SetLink(this);
}

// Each step starts the next from its row's completion callback, so the steps never need a common
// timeline. Rows off screen are passed through within the same call.
void BattlePassRewardPanel::UnlockChain(int32_t i, int32_t last) {
    engine::Ref<BattlePassRewardPanel> self(this);
    auto next = [self, i, last] {
        if (!self || !self->viewModel_) return;
        auto& tiers = self->viewModel_->TierModels;
        // Cleared only after the row's step, so that binding it again shows the reached state
        // instead of the locked pose.
        if (static_cast<size_t>(i + 1) < tiers.size()) tiers[static_cast<size_t>(i + 1)]->IsInAnim = false;
        if (i < last)
            self->UnlockChain(i + 1, last);
        else
            self->FinishLevelUp();
    };
    auto* row = adapter ? adapter->VisibleRow(i + 1) : nullptr;
    if (!row) {
        // A row off screen shows its reached state when it is bound; its step completes at once.
        next();
        return;
    }
    stepTween_ = row->PlayUnlock(i == last, next);
}

void BattlePassRewardPanel::FinishLevelUp() {
    if (viewModel_)
        for (auto& t : viewModel_->TierModels) t->IsInAnim = false;
    // Moved out and emptied before the call, so it fires once: OnDestroy may come here again after
    // a normal end, and the callback itself may set a new completion.
    auto done = std::move(completion_);
    completion_ = nullptr;
    if (done) done();
}

// Refreshes a shown pass in place, without scrolling or animating. Only visible rows are touched,
// each matched to its tier by level; a row whose level is not found keeps its model.
void BattlePassRewardPanel::UpdateData(const std::shared_ptr<BpViewModel>& viewModel) {
    if (!viewModel || !viewModel_ || !adapter) return;
    ActivityBpUtils::CopyTierModels(viewModel->TierModels, viewModel_->TierModels);
    const auto& tiers = viewModel_->TierModels;
    for (int v = 0; v < adapter->VisibleItemsCount(); ++v) {
        auto* h = adapter->GetItemViewsHolder(v);
        if (!h || !h->cell || !h->cell->Model()) continue;
        const int32_t lv = h->cell->Model()->Lv;
        auto it = std::find_if(tiers.begin(), tiers.end(), [lv](const auto& t) { return t->Lv == lv; });
        h->cell->RefreshFill();
        if (it != tiers.end()) h->cell->UpdateModel(*it);
    }
}

void BattlePassRewardPanel::PlayAdvanceUnlock() {
    if (!adapter) return;
    for (int v = 0; v < adapter->VisibleItemsCount(); ++v)
        if (auto* h = adapter->GetItemViewsHolder(v); h && h->cell) h->cell->PlayAdvanceUnlock();
}

// Both bounds are inclusive and only visible rows change. IsInAnim is not set, so a row bound
// again later shows its real state.
void BattlePassRewardPanel::ResetTiers(int32_t fromLv, int32_t toLv) {
    if (!adapter) return;
    for (int v = 0; v < adapter->VisibleItemsCount(); ++v)
        if (auto* h = adapter->GetItemViewsHolder(v); h && h->cell && h->cell->Level() >= fromLv && h->cell->Level() <= toLv)
            h->cell->ResetToLocked();
}

void BattlePassRewardPanel::OnItemClick(const std::shared_ptr<BpRewardViewModel>& reward,
                                        const std::shared_ptr<BpTierModel>& tier) {
    if (!reward || !tier || !viewModel_) return;
    // Taps on locked or already claimed rewards do nothing.
    if (static_cast<RewardClaimState>(reward->StageInfo.status()) != RewardClaimState::CanClaim) return;
    // The request counts tiers from 1, so the row of level 0 is sent as 1.
    ActivityBpUtils::ArenaBpClaimReq(viewModel_->ActId, viewModel_->Sid, reward->BpType, tier->Lv + 1);
}

void BattlePassRewardPanel::Show() { GetGameObject()->SetActive(true); }
void BattlePassRewardPanel::Hide() { GetGameObject()->SetActive(false); }

void BattlePassRewardPanel::OnDestroy() {
    // Killed before FinishLevelUp, so no tween starts another step once the completion has run.
    for (auto* t : {&scrollTween_, &stepTween_})
        if (*t) (*t)->Kill();
    if (unlockSeq_) unlockSeq_->Kill();
    // Whoever waits on the animation (the dialog's input block) still hears its end.
    FinishLevelUp();
}
