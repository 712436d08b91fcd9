/*
 * Shows one pass's level, rewards and remaining time from a shared view model. Show stores the
 * model and then refreshes the three parts; a pass update builds a fresh model and refreshes them
 * again. When the level has moved on since it was last displayed, the level bar and the tier list
 * animate from the stored state, with input blocked until the reward panel reports back. Claim
 * replies arrive through a list of live panels that Awake joins and OnDestroy leaves.
 */
#include "game/battlepass/ui/BattlePassPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/items/ui/RewardPresenter.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/battlepass/ui/BattlePassPrivileges.h"
#include "game/battlepass/ui/BattlePassRewardPanel.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// The one list through which a claim push finds the open panels. It holds Refs, so an entry whose
// panel is gone tests false.
std::vector<engine::Ref<BattlePassPanel>>& LivePanels() {
    static std::vector<engine::Ref<BattlePassPanel>> panels;
    return panels;
}
}  // namespace

void BattlePassPanel::DispatchGeneralMsg(const ws_proto::GeneralMsgData& msg) {
    if (msg.event() != kClaimEvent) return;
    // Closing a panel can erase its entry from the shared list, which would break a loop running
    // over that list itself.
    auto panels = LivePanels();  // a handler may close a panel
    for (auto& p : panels)
        if (p) p->OnClaimMsg(msg);
}

void BattlePassPanel::Awake() {
    LivePanels().emplace_back(this);
    bus_ = ActivityEvents::Bus();
    if (bus_) bus_->Subscribe<EventBattlePassUpdate>(EventHandler<EventBattlePassUpdate>(this, &BattlePassPanel::OnPassUpdate));
}

void BattlePassPanel::OnDestroy() {
    if (levelSeq_) levelSeq_->Kill();
    LeaveCountdown();
    if (bus_) bus_->Unsubscribe<EventBattlePassUpdate>(EventHandler<EventBattlePassUpdate>(this, &BattlePassPanel::OnPassUpdate));
    auto& panels = LivePanels();
    // Entries whose panel is already gone are removed along with this one.
    panels.erase(std::remove_if(panels.begin(), panels.end(), [this](const auto& p) { return !p || p.Get() == this; }),
                 panels.end());
}

void BattlePassPanel::Show(std::shared_ptr<BpViewModel> inViewModel, std::function<void()> clickClose) {
    viewModel_ = std::move(inViewModel);
    // Stored before the null check, so the close button works even when there is no view model.
    clickClose_ = std::move(clickClose);
    if (!viewModel_) return;
    RefreshLevel();
    RefreshRewards();
    StartCountdown();
}

void BattlePassPanel::Close() {
    if (clickClose_) clickClose_();
}

void BattlePassPanel::CLickIntro() {
    if (!viewModel_) return;
    DialogUtil::ShowDialog<DialogBase>(std::make_shared<DialogContext>(), DialogShowOption::kToast,
                                       ActivityBpUtils::GetGuideDialogNameByActId(viewModel_->ActId));
}

void BattlePassPanel::SetProgText(int64_t prog, int64_t span) {
    if (progText) progText->text = engine::Format("{0}/{1}", prog, span);
}

void BattlePassPanel::RefreshLevel() {
    const auto& m = *viewModel_;
    // 30 of 120 sets the slider to 0.25; a span of 0 shows an empty bar and avoids the division.
    if (levelSlider) levelSlider->SetValue(m.MaxLvProg > 0 ? static_cast<float>(m.LvProg) / static_cast<float>(m.MaxLvProg) : 0.0f);
    SetProgText(m.LvProg, m.MaxLvProg);
    if (levelText) levelText->text = std::to_string(m.Lv);
}

bool BattlePassPanel::ShouldAnimateLevelUp(const BpViewModel& m) {
    const int32_t d = ActivityBpUtils::GetDisplayedLv(m.ActId);
    // The stored level is Lv - 1 after an animation, so the same level does not animate twice:
    // with 2 stored, level 3 fails 2 + 1 < 3, while level 4 passes. The second test needs a tier
    // after the stored one: with 10 tiers the highest stored value that animates is 8.
    return d + 1 < m.Lv && d < static_cast<int32_t>(m.TierModels.size()) - 1;
}

void BattlePassPanel::RefreshRewards() {
    auto& m = *viewModel_;
    if (!ShouldAnimateLevelUp(m)) {
        if (rewardPanel) rewardPanel->SetData(viewModel_, false, 0, nullptr);
        if (extraRewardPanel) extraRewardPanel->SetData(viewModel_);
        return;
    }
    const int32_t d = ActivityBpUtils::GetDisplayedLv(m.ActId);
    // Taps are ignored during the animation; the callback given to the reward panel turns them on
    // again.
    if (panelCanvasGroup) panelCanvasGroup->blocksRaycasts = false;
    PlayLevelUp(kLevelUpDuration);
    engine::Ref<BattlePassPanel> self(this);
    if (rewardPanel) {
        rewardPanel->SetData(viewModel_, true, kLevelUpDuration, [self] {
            if (self && self->panelCanvasGroup) self->panelCanvasGroup->blocksRaycasts = true;
        });
        // With 2 stored and level 5 the arguments are 3 and 4. From a stored 0 the first is 2 once
        // the level is 3 or more, and 1 at level 2.
        rewardPanel->ResetTiers(d == 0 && m.Lv - d >= 3 ? 2 : d + 1, m.Lv - 1);
    } else if (panelCanvasGroup) {
        // With no reward panel there is no callback to restore input, so it is restored here.
        panelCanvasGroup->blocksRaycasts = true;
    }
    if (extraRewardPanel) extraRewardPanel->SetData(viewModel_);
    // Saved only now because PlayLevelUp reads the stored level and experience as its starting
    // point; saving earlier would start the animation from the new values.
    ActivityBpUtils::SetDisplayedLv(m.ActId, m.Lv - 1);
    ActivityBpUtils::SetDisplayedLvProExp(m.ActId, m.LvProg);
}

void BattlePassPanel::PlayLevelUp(float duration) {
    using engine::tween::Ease;
    const auto& m = *viewModel_;
    const int64_t shownExp = ActivityBpUtils::GetDisplayedLvProExp(m.ActId);
    const int64_t span = m.MaxLvProg;
    // A stored experience of 20 in a span of 80 starts the bar at 0.25, from where it runs to
    // full.
    const float startValue = span > 0 ? static_cast<float>(shownExp) / static_cast<float>(span) : 0.0f;
    if (levelSlider) levelSlider->SetValue(startValue);
    SetProgText(shownExp, span);
    if (levelText) levelText->text = engine::Format("{0}", ActivityBpUtils::GetDisplayedLv(m.ActId));

    engine::Ref<BattlePassPanel> self(this);
    levelSeq_ = engine::tween::NewSequence();
    auto bar = engine::tween::ToFloat([self] { return self && self->levelSlider ? self->levelSlider->value() : 0.0f; },
                                      [self, span](const float& v) {
                                          if (!self) return;
                                          if (self->levelSlider) self->levelSlider->SetValue(v);
                                          // The text follows the bar in whole points: half of a
                                          // span of 75 shows 37/75.
                                          self->SetProgText(static_cast<int64_t>(std::floor(static_cast<double>(span) * v)), span);
                                      },
                                      1.0f, duration);
    bar->SetEase(Ease::Linear);
    levelSeq_->Append(bar);
    engine::Transform* bg = levelSlider && levelSlider->bgRect ? levelSlider->bgRect->GetGameObject()->GetTransform() : nullptr;
    // Adds one scale step and skips a missing target. A joined step runs together with the step
    // appended last, an appended one after it.
    auto pulse = [&](engine::Transform* t, engine::Vector3 to, float d, bool join) {
        if (!t) return;
        auto tw = engine::tween::DOScale(t, to, d);
        tw->SetEase(Ease::Linear);
        if (join)
            levelSeq_->Join(tw);
        else
            levelSeq_->Append(tw);
    };
    pulse(bg, {1, 1.4f, 1}, 0.0667f, false);
    // The icon pulses together with the background. With no background it is appended instead,
    // since a join would run it alongside the filling bar.
    pulse(levelSliderIcon.Get(), {0.7f, 1, 1}, 0.0667f, bg != nullptr);
    pulse(bg, {1, 1, 1}, 0.1f, false);
    pulse(levelSliderIcon.Get(), {1, 1, 1}, 0.1f, bg != nullptr);
    levelSeq_->OnComplete([self] {
        if (!self) return;
        ++self->particlePlays;
        if (self->levelParticle) self->levelParticle->SetActive(true);
    });
    // The bar ends at full and the text at span/span, so the kill handler puts back the model's
    // real level and progress.
    levelSeq_->OnKill([self] {
        if (self && self->viewModel_) self->RefreshLevel();
    });
    levelSeq_->SetLink(this);
}

void BattlePassPanel::StartCountdown() {
    // The old key has to be left before countdownKey_ is overwritten, as an update may bring
    // another end time.
    LeaveCountdown();
    auto* center = CountDownCenter::DefaultCenter();
    if (!center || !viewModel_) return;
    countdownKey_ = std::to_string(viewModel_->EndTime);
    const int64_t left = viewModel_->EndTime - TimeKit::GetServerTime();
    // A pass that has already ended joins with 0 seconds, and a remainder too large for int32_t is
    // capped at INT32_MAX.
    center->JoinCountDown(static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX)), countdownKey_,
                          CountDownCenter::Callback(this, &BattlePassPanel::OnCountdownTick));
}

void BattlePassPanel::LeaveCountdown() {
    // An empty key means that no countdown is joined, so repeated calls do nothing.
    if (countdownKey_.empty()) return;
    if (auto* center = CountDownCenter::DefaultCenter())
        center->ExitCountDown(countdownKey_, CountDownCenter::Callback(this, &BattlePassPanel::OnCountdownTick));
    countdownKey_.clear();
}

void BattlePassPanel::OnCountdownTick(int32_t seconds) {
    if (countDownText) countDownText->text = seconds < 1 ? "--" : TimeKit::TimeLeftFormat(seconds);
}

void BattlePassPanel::OnPassUpdate(const EventBattlePassUpdate&) {
    if (!viewModel_) return;
    auto fresh = ActivityBpUtils::CreateViewModel(viewModel_->ActId);
    // When no new model can be built the panel keeps showing the old one.
    if (!fresh) return;
    // Compared before viewModel_ is replaced, as the old paid state is gone afterwards.
    const bool bought = fresh->PaidState != viewModel_->PaidState;
    if (bought && rewardPanel) rewardPanel->PlayAdvanceUnlock();
    viewModel_ = fresh;
    RefreshLevel();
    StartCountdown();
    if (rewardPanel) rewardPanel->UpdateData(viewModel_);
    if (extraRewardPanel) extraRewardPanel->SetData(viewModel_);
}

void BattlePassPanel::OnClaimMsg(const ws_proto::GeneralMsgData& msg) {
    response::ActivityClaimResp resp;
    if (!resp.ParseFromString(msg.data())) {
        engine::Log::Error("battle pass: undecodable claim reply");
        return;
    }
    // Each live panel gets the push, so replies for another pass are dropped here.
    if (!viewModel_ || resp.actid() != viewModel_->ActId) return;
    std::vector<public_::Item> rewards(resp.rewards().begin(), resp.rewards().end());
    // A ShowRewardBox callback, when set, takes the place of the standard reward box.
    if (ShowRewardBox) ShowRewardBox(rewards);
    else RewardPresenter::ShowRewardBox(rewards, {}).Forget();
}
