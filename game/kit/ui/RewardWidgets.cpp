/*
 * Adds an owned-against-needed count, box icons and a claimed state to a reward view. The count
 * widget registers Refresh with the item storages in Awake and removes it in OnDestroy; Apply
 * stores the view and the reward, so a storage change can redraw the text without a new bind.
 */
#include "game/kit/ui/RewardWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemIcons.h"
#include "game/items/BoxConfigs.h"
#include "model/Resource.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"

namespace {
// "RRGGBB" of the colour's channels (0..1 to 0..255, rounded, clamped).
std::string HexRgb(const engine::Color& c) {
    // NaN and infinity become 0 before lround sees them. A channel of 0.5 gives 127.5, rounded to
    // 128 and printed as 80.
    auto byte = [](float v) { return int(std::lround(std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f) * 255.f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}
}  // namespace

// Defined here because the header only declares ItemStorageSet, and unique_ptr needs the complete
// type to delete it.
OwnedCountCompareWidget::OwnedCountCompareWidget() = default;
OwnedCountCompareWidget::~OwnedCountCompareWidget() = default;

void OwnedCountCompareWidget::Awake() {
    storages = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
    ItemStorageSetObservers::RegisterAll(*storages, engine::Delegate<void()>(this, &OwnedCountCompareWidget::Refresh));
}

void OwnedCountCompareWidget::OnDestroy() {
    if (storages)
        ItemStorageSetObservers::UnregisterAll(*storages, engine::Delegate<void()>(this, &OwnedCountCompareWidget::Refresh));
    // Unregistering needs the set, so it is released only afterwards.
    storages.reset();
}

void OwnedCountCompareWidget::Apply(RewardDisplayItem& item, const public_::Item& r) {
    displayItem = engine::Ref<RewardDisplayItem>(&item);
    reward = r;
    hasReward_ = true;
    Refresh();
}

void OwnedCountCompareWidget::Refresh() {
    auto* item = displayItem.Get();
    // A storage change can call this before the first Apply or after the view is gone.
    if (!item || !hasReward_ || !item->countText) return;
    const int64_t owned = ItemStorageAccess::GetCount(protocol::ItemKeyOf(reward));
    // Exactly enough is sufficient: 5 owned of 5 needed takes sufficientColor, 4 of 5
    // insufficientColor.
    const engine::Color& colour = owned < reward.count() ? insufficientColor : sufficientColor;
    item->countText->text = "<color=#" + HexRgb(colour) + ">" + ItemAssets::ShortNumber(owned) + "</color>/" +
                            ItemAssets::ShortNumber(reward.count());
}

void RewardBoxWidget::Apply(RewardDisplayItem& view, const public_::Item& reward) {
    RewardDisplayItem* item = &view;
    if (reward.type() != kBoxType) return;
    const auto* box = BoxConfigs::FindFixBox(protocol::ItemKeyOf(reward));
    const int32_t model = box ? box->assetsModel : 0;
    if (item->icon) ItemIcons::SetIcon(item->icon, model);
    if (item->countText) item->countText->GetGameObject()->SetActive(reward.count() > 1);
}

void RewardClaimWidget::Apply(RewardDisplayItem&, const public_::Item&) {
    // Each newly shown item starts unclaimed. SetClaimed changes only the text colour, so the mark
    // is hidden separately.
    if (auto* mark = claimedMark.Get()) mark->SetActive(false);
    SetClaimed(false);
}

void RewardClaimWidget::SetClaimed(bool claimed) {
    if (auto* text = claimedText.Get()) text->color = claimed ? claimedColor : normalColor;
}
