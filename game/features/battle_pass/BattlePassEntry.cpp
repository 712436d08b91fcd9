/*
 * Enabling the entry looks up the pass's activity and payment data, then shows either the current
 * experience or the value before the latest gain. In the second case a delayed call publishes the
 * tip and starts the flight, whose landing brings count and progress to the total.
 */
#include "game/features/battle_pass/BattlePassEntry.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "foundation/eventbus/EventBus.h"
#include "game/classes1/items/ItemAssets.h"
#include "game/classes2/ResGetTipEvent.h"
#include "game/features/reward_display/RewardAnimator.h"
#include "game/views/activity/ActivityBpUtils.h"
#include "game/views/activity/ActivityEvents.h"
#include "game/views/activity/ActivityMgr.h"
#include "protocol/model/ItemKey.h"

void BattlePassEntry::OnEnable() {
    auto record = ActivityMgr::GetActivityDataByTemple(bpActivityType);
    auto pay = record && record->BasicData ? ActivityBpUtils::GetLocalPayTaskData(record->BasicData->ActId) : nullptr;
    // The pay test comes first because a non-null pay implies that record and BasicData exist.
    if (!pay || record->BasicData->ActId.empty()) {
        GetGameObject()->SetActive(false);
        return;
    }
    ActId = record->BasicData->ActId;
    Bind(bpResType, static_cast<int32_t>(IconStyle::normal));
    const int64_t total = pay->curProg.Value();
    const int64_t gained = ActivityBpUtils::GetTempGetExp(ActId);
    // With a total of 120 and a gain of 30 the entry starts at 90 and ends at 120. A gain larger
    // than the total starts at 0.
    const int64_t before = std::max<int64_t>(0, total - gained);
    SetCount(before);
    if (gained < 1) {
        RefreshProgress(total);
        return;
    }
    RefreshProgress(before);
    PlayExpGain(gained, total);
}

void BattlePassEntry::OnDestroy() {
    if (gainCall_) gainCall_->Kill(false);
    ResourceUIUpdater::OnDestroy();
}

void BattlePassEntry::RefreshProgress(int64_t exp) {
    const auto [prog, span] = ActivityBpUtils::GetLevelInfo(ActId, exp);
    // A progress of 30 in a span of 120 fills 0.25. A span of 0 or less shows a full bar and
    // avoids the division.
    sliderFill = span > 0 ? std::clamp(static_cast<float>(prog) / static_cast<float>(span), 0.0f, 1.0f) : 1.0f;
    if (progressText) progressText->text = engine::Format("{0}/{1}", prog, span);
}

// The tip and the flight start after the delay on unscaled time; the count and progress reach
// the pass's experience when the icons have landed.
void BattlePassEntry::PlayExpGain(int64_t gained, int64_t total) {
    // The stored gain is cleared before the delay starts, so enabling the entry again does not
    // replay it.
    ActivityBpUtils::SetTempGetExp(ActId, 0);
    engine::Ref<BattlePassEntry> self(this);
    if (gainCall_) gainCall_->Kill(false);
    gainCall_ = engine::tween::DelayedCall(
        kGainDelay,
        [self, gained, total] {
            if (!self) return;
            ResGetTipEvent tip;
            tip.Amount = gained;
            tip.Scale = kTipScale;
            if (auto* bus = ActivityEvents::Bus()) bus->Publish(tip);
            auto landed = [self, total] {
                // Checked again because the entry may be gone by the time the icons land.
                if (!self) return;
                self->SetCount(total);
                self->RefreshProgress(total);
            };
            if (auto* animator = RewardAnimator::Instance())
                animator->FlyFromUi(engine::Vector3{}, protocol::ItemFromKey(self->bpResType, gained), landed);
            else
                landed();
        },
        true);
}
