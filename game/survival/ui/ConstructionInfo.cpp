/*
 * Builds and updates the entries of a cost list and formats the time on the upgrade bar. Init
 * walks the required items, reuses or instantiates an entry for each key and hands it the
 * delivered and required amounts through Setup. Later deliveries arrive by key through
 * UpdateShown. Both paths end in RefreshDone, which switches an entry between its missing count
 * and its tick.
 */
#include "game/survival/ui/ConstructionInfo.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/kit/TimeKit.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/guide/GuideTo.h"
#include "game/items/ItemIcons.h"
#include "game/homeland/EntityUpgrade.h"
#include "model/ElementConfig.h"

namespace {
void SetActive(engine::GameObject* go, bool active) {
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}
}  // namespace

// Also runs on an entry that already exists, so it overwrites key, amounts and tap action. With 30
// of 100 delivered the text reads 70; a surplus is held at 0.
void ConstructionCostInfoItem::Setup(int32_t key, int64_t shownAmount, int64_t requiredAmount) {
    itemKey = key;
    shown = shownAmount;
    required = requiredAmount;
    ClickAction = [this] { OnFind(); };
    if (auto* t = resCntText.Get()) t->text = std::to_string(std::max<int64_t>(0, required - shown));
    if (auto* icon = resIcon.Get()) ItemIcons::SetIcon(icon, itemKey, resIconMode);
    RefreshDone(required - shown);
}

void ConstructionCostInfoItem::UpdateShown(int64_t shownAmount) {
    // Without this early return, a repeated amount on a complete entry would replay the tick's
    // pop.
    if (shownAmount == shown) return;
    shown = shownAmount;
    if (auto* t = resCntText.Get()) t->text = std::to_string(required - shown);
    RefreshDone(required - shown);
}

// The amounts are whole numbers, so below 1 means nothing is missing: 1 left keeps the count and
// find mark, 0 or a surplus shows the tick.
void ConstructionCostInfoItem::RefreshDone(int64_t remaining) {
    done_ = remaining < 1;
    if (auto* t = resCntText.Get()) SetActive(t->GetGameObject(), !done_);
    SetActive(PurchaseOverIcon.Get(), done_);
    SetActive(findIcon.Get(), !done_);
    if (done_ && PurchaseOverIcon) {
        engine::Transform* t = PurchaseOverIcon->GetTransform();
        // Starts from zero on each call, since the scale may still be 1 from an earlier pop.
        t->SetLocalScale({0, 0, 0});
        engine::tween::DOScale(t, {1, 1, 1}, 0.2f)->SetLink(PurchaseOverIcon.Get());
    }
}

void ConstructionCostInfoItem::OnFind() {
    // The find mark is hidden once the entry is complete, so its active state doubles as the test
    // that something is still missing.
    if (auto* find = findIcon.Get(); find && find->ActiveSelf()) GuideTo::Resource(itemKey);
}

void ConstructionCostInfoItem::PunchIcon() {
    engine::ui::Image* icon = resIcon.Get();
    if (!icon) return;
    if (iconPunch_ && iconPunch_->IsActive()) return;  // called every frame: a running punch plays on
    iconPunch_ = engine::tween::DOPunchScale(icon->GetTransform(), {0.2f, 0.2f, 0.2f}, 0.3f, 10, 1);
    iconPunch_->SetLink(icon->GetGameObject());
}

void ConstructionCostInfoItem::StopIconPunch() {
    // The handle is emptied before Kill runs, so the member never refers to a killed punch.
    // Killing without completing leaves the icon at whatever scale it had reached, hence the reset
    // to 1 below.
    if (iconPunch_) std::exchange(iconPunch_, nullptr)->Kill(false);
    if (engine::ui::Image* icon = resIcon.Get()) icon->GetTransform()->SetLocalScale({1, 1, 1});
}

void ConstructionCostInfoItem::OnDestroy() {
    if (iconPunch_) std::exchange(iconPunch_, nullptr)->Kill(false);
    PointBubbleBase::OnDestroy();
}

void ConstructionCostInfo::Init(const UpgradeData& data) {
    if (!data.unlockCfg) return;
    for (const auto& [key, required] : data.unlockCfg->requiredItems) {
        // Indexing creates an empty slot for a new key. If no entry can be made, the slot stays
        // empty: the next Init tries again, and readers of the map have to test the reference as
        // well as the key.
        engine::Ref<ConstructionCostInfoItem>& item = items_[key];
        if (!item) {
            if (!infoItem.IsValid()) {
                engine::Log::Warning("ConstructionCostInfo: no item template for " + std::to_string(key));
                continue;
            }
            engine::GameObject* go = engine::Instantiate(infoItem, infoRoot ? infoRoot->GetTransform() : GetTransform());
            item = go->GetComponentInChildren<ConstructionCostInfoItem>(true);
            if (!item) {
                engine::Log::Warning("ConstructionCostInfo: template " + infoItem.Name() + " has no cost item");
                continue;
            }
        }
        // A key with nothing invested yet has no record and counts as 0 delivered.
        const int64_t* shown = data.investedShown.Find(key);
        item->Setup(key, shown ? *shown : 0, required);
    }
    // Entries may have been added above, so the row is laid out at once.
    if (infoRoot) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(infoRoot);
}

void ConstructionCostInfo::UpdateShown(int32_t itemKey, int64_t shown) {
    const engine::Ref<ConstructionCostInfoItem>* item = items_.Find(itemKey);
    if (item && *item) (*item)->UpdateShown(shown);
}

// With value 175 of 300, 125 seconds remain and the text is "2m 5s". A value past the maximum
// shows zero time left.
void ConstructionProgressInfo::RefreshText(int64_t value, int64_t maximum) {
    if (!slider || !slider->progressText) return;
    slider->progressText->text = TimeKit::TimeLeftFormat(std::max<int64_t>(0, maximum - value));
}
