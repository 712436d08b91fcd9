/*
 * Stateless helpers that play reward effects, work out a counting speed and publish the gain tip.
 * FlyItemChanges ends in ShowGainTip, which sends an event over the activity bus instead of
 * touching a view.
 */
#include "game/items/ui/RewardFeedback.h"

#include "engine/ui/Graphic.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemAssets.h"
#include "game/items/ResGetTipEvent.h"
#include "game/kit/ViewFx.h"
#include "game/kit/ActivityEventBus.h"
#include "protocol/model/ItemKey.h"

namespace RewardFeedback {

float CountingRate(int64_t remaining, float ratio) {
    // 1000 remaining gives 400 a second; 1001 gives about 100 at a ratio of 0.5 and about 500
    // above it.
    if (remaining < 1001) return static_cast<float>(remaining) / 2.5f;
    return static_cast<float>(remaining) * (ratio <= 0.5f ? 0.1f : 0.5f);
}

void FlyRewards(const std::vector<public_::Item>& /*consumed*/, const std::vector<public_::Item>& gained, engine::GameObject* from) {
    if (gained.empty()) return;
    ViewFx::Haptic(10);
    ViewFx::PlaySound("warehouse", "player", 0.7f);
    for (size_t i = 0; i < gained.size(); ++i) ViewFx::PlayEffect("RewardFly", from);
}

void FlyItemChanges(const std::vector<public_::Item>& before, const std::vector<public_::Item>& after, engine::GameObject* from) {
    int64_t sum = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        sum += after[i].count();
        ViewFx::PlayEffect("ExchangeFly", from);
        // With two pairs whose `after` counts are 3 and 4, the tip names the second item and shows
        // 7.
        if (i + 1 == before.size()) ShowGainTip(protocol::ItemKeyOf(after[i]), sum);
    }
}

void ShowGainTip(int32_t itemKey, int64_t amount) {
    EventBus* bus = ActivityEvents::Bus();
    // Without a bus the tip is silently dropped.
    if (!bus) return;
    ResGetTipEvent tip;
    tip.Icon = std::make_shared<engine::ui::Sprite>();
    tip.Icon->name = ItemAssets::IconKey(itemKey, IconStyle::normal);
    tip.Amount = amount;
    bus->Publish(tip);
}

}  // namespace RewardFeedback
