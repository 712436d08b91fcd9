/*
 * Decides when the pass's entry is enabled whether it shows at all, then either displays the total
 * experience or replays a pending gain. SetCount and ShowCount both go through RefreshProgress, so
 * the text and the bar follow each count they are given. The pending gain is kept in
 * ActivityBpUtils under the activity id: OnEnable reads it and PlayExpGain clears it.
 */
#include "game/battlepass/ui/BattlePassEntry.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RecordedUiEffects.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemAssets.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/items/ResGetTipEvent.h"
#include "game/battlepass/ui/BattlePassDialog.h"
#include "game/kit/BaseEffect.h"
#include "game/kit/Haptics.h"
#include "game/items/RewardAnimator.h"
#include "game/activities/ActivityBpUtils.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

void BattlePassEntry::OnEnable() {
    auto record = ActivityMgr::GetActivityDataByTemple(bpActivityType);
    auto pay = record && record->BasicData ? ActivityBpUtils::GetLocalPayTaskData(record->BasicData->ActId) : nullptr;
    // A non-null pay means that record and BasicData exist, so the second test can read the id.
    // Without pass data the entry hides itself.
    if (!pay || record->BasicData->ActId.empty()) {
        GetGameObject()->SetActive(false);
        return;
    }
    ActId = record->BasicData->ActId;
    Bind(bpResType, static_cast<int32_t>(IconStyle::normal));
    const int64_t total = pay->curProg.Value();
    const int64_t gained = ActivityBpUtils::GetTempGetExp(ActId);
    // With a total of 120 and a pending gain of 30 the entry starts at 90; a gain larger than the
    // total starts at 0.
    const int64_t before = std::max<int64_t>(0, total - gained);
    SetCount(gained < 1 ? total : before);
    if (gained >= 1) PlayExpGain(gained, total);
    if (RedDotInstance* dot = bpRedDot.Get()) dot->Init(ActivityBpUtils::GetRedDotKey(bpActivityType));
}

void BattlePassEntry::OnDestroy() {
    // The delayed call may still be waiting when the entry goes away.
    if (gainCall_) gainCall_->Kill(false);
    ResourceUIUpdater::OnDestroy();
}

void BattlePassEntry::ShowLevelProgress(int64_t progress, int64_t span) {
    if (currencyText) currencyText->text = engine::Format("{0}/{1}", progress, span);
    // A progress of 30 in a span of 120 fills 0.25 of the bar; the clamp keeps values outside the
    // span between empty and full.
    if (sliderImage)
        sliderImage->fillAmount = span > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(span), 0.0f, 1.0f) : 1.0f;
}

void BattlePassEntry::RefreshProgress(int64_t exp) {
    const auto [prog, span] = ActivityBpUtils::GetLevelInfo(ActId, exp);
    ShowLevelProgress(prog, span);
}

void BattlePassEntry::SetCount(int64_t count) {
    // The base runs first, so that the progress text written next is the one that stays in
    // currencyText.
    ResourceUIUpdater::SetCount(count);
    RefreshProgress(count);
}

void BattlePassEntry::ShowCount(int64_t count) {
    ResourceUIUpdater::ShowCount(count);
    RefreshProgress(static_cast<int32_t>(count));
}

void BattlePassEntry::CaptureTarget() {
    auto pay = ActivityBpUtils::GetLocalPayTaskData(ActId);
    // Without pass data the target is the bound item's count, or 0 when no item is bound.
    AnimateTo(pay ? pay->curProg.Value() : (Item ? Item->count() : 0));
    PlayGainEffect();
    Haptics::VibrateMs(kPulseMs);
}

void BattlePassEntry::PlayGainEffect() {
    engine::Transform* root = effectRootTrans.Get();
    if (!root) return;
    // The instance is made at the first gain and replayed later; an empty Ref leads to a new one.
    if (!effect_ && engine::Template::IsRegistered(kGainEffect)) {
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(kGainEffect), root);
        if (go) {
            effect_ = engine::Ref<engine::GameObject>(go);
            if (auto* e = go->GetComponent<BaseEffect>()) e->SetScale(effectScale);
            particle_ = engine::Ref<engine::ui::UIParticle>(go->GetComponentInChildren<engine::ui::UIParticle>(true));
        }
    }
    engine::GameObject* effect = effect_.Get();
    engine::ui::UIParticle* particle = particle_.Get();
    if (!effect || !particle) return;
    effect->GetTransform()->SetParent(root, false);
    particle->Play();
}

void BattlePassEntry::OnClick() {
    auto context = std::make_shared<BattlePassContext>();
    context->viewModel = ActivityBpUtils::CreateViewModel(ActId);
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kStack, ActivityBpUtils::GetBpDialogNameByActId(ActId));
}

// The tip and the flight start after the delay on unscaled time; the count and progress reach
// the pass's experience when the icons have landed.
void BattlePassEntry::PlayExpGain(int64_t gained, int64_t total) {
    // Cleared before the delay, not on landing, so enabling the entry again shows the total
    // instead of replaying the same gain.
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
                if (!self) return;
                self->SetCount(total);
            };
            // Without an animator nothing will land, so the count goes to the total at once.
            if (auto* animator = RewardAnimator::Instance())
                animator->FlyFromUi(engine::Vector3{}, protocol::ItemFromKey(self->bpResType, gained), landed);
            else
                landed();
        },
        true);
}
