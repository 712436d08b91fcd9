/*
 * Draws the counter's progress and the stored count of a resource, and acts as a landing target
 * for flying rewards. Enabling the component registers it under its item keys and disabling
 * removes it; the module callbacks handle the drawing and the tween. RefreshCount is the common
 * path of a landing, a received reward and a full refresh: it rewrites the count and starts a run
 * from the current fill to the new progress.
 */
#include "game/wishing/ui/ShellWishingEntry.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "game/wishing/WishingRegistration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/kit/HapticKit.h"
#include "game/wishing/ui/ShellWishingGuideDialog.h"
#include "model/DrawArena.h"
#include "model/Social.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// The counter of the type and its rule's progress span; false without either.
bool CounterProgress(CounterRewardType type, int64_t& pending, int64_t& total) {
    std::shared_ptr<Core::Model::DrawCard::CounterRewardData> data;
    std::shared_ptr<Core::Model::DrawCard::CounterRewardRuleInfo> rule;
    // The order matters: the data is known to exist before its rule id is read. On false the two
    // outputs keep the caller's values.
    if (!CounterReward::TryGetCounterData(static_cast<int32_t>(type), data) || !data ||
        !CounterReward::TryGetShowRule(data->showRuleId, rule) || !rule)
        return false;
    pending = data->pendingPg.Value();
    total = rule->totalPg;
    return true;
}
}  // namespace

void ShellWishingEntry::SetFill(float value) {
    fill = value;
    if (auto* img = sliderImg.Get()) img->fillAmount = value;
}

void ShellWishingEntry::OnModuleEnabled() {
    RefreshAll();
    if (auto* icon = resIcon.Get()) {
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = ItemAssets::IconKey(countRestType, IconStyle::normal);
    }
}

void ShellWishingEntry::OnModuleDisabled() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

void ShellWishingEntry::RefreshAll() {
    int64_t pending = 0, total = 0;
    // Setting the fill directly makes the bar jump: the run that RefreshCount then starts finds
    // the fill already at its target and has no distance to cover.
    SetFill(CounterProgress(rewardType, pending, total) ? Progress(pending, total) : 0.0f);
    RefreshCount();
}

void ShellWishingEntry::RefreshCount() {
    if (auto* t = resCount.Get()) t->text = std::to_string(ItemStorageAccess::GetCount(countRestType));
    int64_t pending = 0, total = 0;
    if (CounterProgress(rewardType, pending, total)) AnimateProgress(pending, total);
}

// Uses the icon's position, or the entry's own without an icon; the point stored by
// SetLandingPoint is not consulted here.
engine::Vector3 ShellWishingEntry::LandingPosition() {
    if (auto* icon = resIcon.Get()) return icon->GetTransform()->Position();
    return GetTransform()->Position();
}

void ShellWishingEntry::RunPending() {
    // The action is taken out of the member before it runs, so it can set a new pending action
    // without having it cleared, and a nested call does not run it twice.
    auto action = std::move(pendingAction);
    pendingAction = nullptr;
    if (action) action();
}

void ShellWishingEntry::RefreshNow() {
    RefreshCount();
    HapticKit::Vibrate(10, HapticStyle::Soft);
    RunPending();
}

// Like RefreshNow but without the vibration; the caller's callback runs after the count is redrawn
// and before the pending action.
void ShellWishingEntry::Receive(std::function<void()> caughtUp) {
    RefreshCount();
    if (caughtUp) caughtUp();
    RunPending();
}

void ShellWishingEntry::Register(bool on) {
    // Removal goes by the remembered keys, because the public key fields may have changed since.
    // It also makes a repeated call leave no double entries.
    for (int32_t key : registeredKeys_) CollectTargetRegistry::Remove(key, this);
    registeredKeys_.clear();
    if (!on) return;
    // Key 0 means unset and is skipped. If both fields hold 7, the entry registers once; with 0
    // and 7 it registers for 7 alone.
    for (int32_t key : {animRestType, countRestType})
        if (key && std::find(registeredKeys_.begin(), registeredKeys_.end(), key) == registeredKeys_.end()) {
            CollectTargetRegistry::Register(key, this);
            registeredKeys_.push_back(key);
        }
}

void ShellWishingEntry::OnEnable() { Register(true); }
void ShellWishingEntry::OnDisable() { Register(false); }

void ShellWishingEntry::OnClick() {
    ShellWishingGuideDialog::RegisterTemplate();
    DialogUtil::ShowDialog<ShellWishingGuideDialog>(nullptr, DialogShowOption::kStack);
}

float ShellWishingEntry::Progress(int64_t pendingPg, int64_t totalPg) {
    if (totalPg < 1) return 0.0f;
    // 45 of 60 gives 0.75; the clamp holds anything past the total at a full bar and a negative
    // value at empty.
    return static_cast<float>(std::clamp(static_cast<double>(pendingPg) / static_cast<double>(totalPg), 0.0, 1.0));
}

void ShellWishingEntry::AnimateProgress(int64_t pendingPg, int64_t totalPg) {
    // Ends the older run where it stands, and the new one continues from that fill.
    if (sequence_) sequence_->Kill();
    const float target = Progress(pendingPg, totalPg);
    engine::Ref<ShellWishingEntry> self(this);
    auto get = [self] { return self ? self->fill : 0.0f; };
    auto set = [self](const float& v) {
        if (self) self->SetFill(v);
    };
    auto seq = engine::tween::NewSequence();
    // With the fill at 0.9 and a target of 0.3, the first leg takes 0.2 s and the second 0.6 s.
    // Without the split the bar would run backwards.
    float from = fill;
    if (fill > target) {
        // The counter wrapped: to the end, then from empty.
        seq->Append(engine::tween::ToFloat(get, set, 1.0f, (1.0f - from) / kSpeed)->SetEase(engine::tween::Ease::Linear).shared_from_this());
        seq->AppendCallback([self] {
            if (self) self->SetFill(0.0f);
        });
        from = 0.0f;
    }
    seq->Append(engine::tween::ToFloat(get, set, target, std::fabs(target - from) / kSpeed)->SetEase(engine::tween::Ease::Linear).shared_from_this());
    seq->SetLink(this);
    sequence_ = seq;
}

void ShellWishingEntry::OnDestroy() {
    // After OnDisable the key list is already empty and this does nothing.
    Register(false);
    if (sequence_) sequence_->Kill();
}

// The strings are the names under which template data addresses the members, so they have to match
// that data.
void RegisterWishingHomeTypes() {
    engine::TemplateData::RegisterComponent<ShellWishingEntry>("ShellWishingEntry")
        .Field("countRestType", &ShellWishingEntry::countRestType)
        .Field("animRestType", &ShellWishingEntry::animRestType)
        .Ref("sliderImg", &ShellWishingEntry::sliderImg)
        .Ref("resCount", &ShellWishingEntry::resCount)
        .Ref("resIcon", &ShellWishingEntry::resIcon)
        .Listen("onClick", &engine::ui::Button::onClick, &ShellWishingEntry::OnClick);
}
