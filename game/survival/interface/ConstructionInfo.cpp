/*
 * Keeps the display of a construction site current: each cost item shows what is still missing,
 * and the timer shows time left. Setup and UpdateShown store the amounts and write the count, then
 * RefreshDone picks between count and tick.
 */
#include "game/survival/interface/ConstructionInfo.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/kit/TimeKit.h"
#include "game/classes1/items/ItemIcons.h"

namespace {
void SetActive(engine::GameObject* go, bool active) {
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}
}  // namespace

void ConstructionCostInfoItem::Setup(int32_t key, int64_t shownAmount, int64_t requiredAmount) {
    itemKey = key;
    shown = shownAmount;
    required = requiredAmount;
    if (auto* t = resCntText.Get()) t->text = std::to_string(std::max<int64_t>(0, required - shown));
    if (auto* icon = resIcon.Get()) ItemIcons::SetIcon(icon, itemKey, resIconMode);
    RefreshDone(required - shown);
}

void ConstructionCostInfoItem::UpdateShown(int64_t shownAmount) {
    if (shownAmount == shown) return;
    shown = shownAmount;
    // Without a clamp this can write a negative count, but RefreshDone hides that text below 1
    // missing.
    if (auto* t = resCntText.Get()) t->text = std::to_string(required - shown);
    RefreshDone(required - shown);
}

void ConstructionCostInfoItem::RefreshDone(int64_t remaining) {
    done_ = remaining < 1;
    if (auto* t = resCntText.Get()) SetActive(t->GetGameObject(), !done_);
    SetActive(PurchaseOverIcon.Get(), done_);
    SetActive(findIcon.Get(), !done_);
    if (done_ && PurchaseOverIcon) {
        engine::Transform* t = PurchaseOverIcon->GetTransform();
        // Every call with nothing missing replays the pop from zero, so UpdateShown returns early
        // on an unchanged amount.
        t->SetLocalScale({0, 0, 0});
        engine::tween::DOScale(t, {1, 1, 1}, 0.2f)->SetLink(PurchaseOverIcon.Get());
    }
}

void ConstructionProgressInfo::RefreshText(int64_t value, int64_t maximum) {
    if (!slider || !slider->progressText) return;
    // With value 75 and maximum 200, 125 seconds are left, shown as "2m 5s".
    slider->progressText->text = TimeKit::TimeLeftFormat(std::max<int64_t>(0, maximum - value));
}
