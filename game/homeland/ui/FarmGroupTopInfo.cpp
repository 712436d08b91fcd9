/*
 * Drives a small countdown display for a crafting slot. FarmGroupTopInfo::Show hands slot, recipe
 * and state to ProducingInfo::Show, which first leaves the previous countdown, fills the panel and
 * then joins the shared CountDownCenter under a key made from its instance id. The center calls
 * Tick, which rewrites the time text and the skip price and hides the panel at zero.
 */
#include "game/homeland/ui/FarmGroupTopInfo.h"

#include <algorithm>
#include <climits>

#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/kit/CountdownFormat.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"

namespace {
constexpr int32_t kCrafting = static_cast<int32_t>(QueueState::Crafting);
}

void ProducingInfo::StopListening() {
    // An empty key means no countdown was joined, so calling this twice or on a badge never shown
    // does nothing.
    if (key_.empty()) return;
    if (CountDownCenter* center = CountDownCenter::DefaultCenter())
        center->ExitCountDown(key_, CountDownCenter::Callback(this, &ProducingInfo::Tick));
    key_.clear();
}

void ProducingInfo::RefreshPrice() {
    if (!model_.slot) return;
    const public_::Item price = CraftingQueueActions::SkipPrice(*model_.slot);
    // A tick whose price equals the one shown leaves the view alone; Show resets shownPrice to -1
    // so that the first price is drawn.
    if (price.count() == shownPrice) return;
    shownPrice = price.count();
    if (filledCostTips) filledCostTips->Show(price);
}

void ProducingInfo::Show(ProducingModel model, int32_t state) {
    StopListening();
    model_ = std::move(model);
    producingItem = model_.recipe ? protocol::ItemKeyOf(model_.recipe->outputItem) : 0;
    if (model_.recipe && item) item->Show(model_.recipe->outputItem);
    filledProducing = state == kCrafting && model_.slot;
    if (filledProducingView) filledProducingView->SetActive(filledProducing);
    shownPrice = -1;
    remainingSeconds = 0;
    if (!filledProducing) return;
    const int64_t left = std::min<int64_t>(
        CraftingQueueActions::RemainingSeconds(model_.slot->endTs, TimeKit::GetServerTime()), INT32_MAX);
    // Called directly so that the time stands there before the center's first tick; zero or less
    // hides the panel at once, and nothing is joined below.
    Tick(static_cast<int32_t>(left));
    if (left < 1) return;
    if (CountDownCenter* center = CountDownCenter::DefaultCenter()) {
        key_ = std::to_string(GetInstanceID());
        center->StartCountDown(static_cast<int32_t>(left), key_, CountDownCenter::Callback(this, &ProducingInfo::Tick));
    }
}

void ProducingInfo::Tick(int32_t s) {
    if (s < 1) {
        remainingSeconds = 0;
        filledProducing = false;
        if (filledCountDown) filledCountDown->text.clear();
        if (filledProducingView) filledProducingView->SetActive(false);
        return;
    }
    remainingSeconds = s;
    RefreshPrice();
    if (filledCountDown) {
        CountdownFormat::Buffer buf;
        const std::string_view t = CountdownFormat::Short(s, buf);
        filledCountDown->text.assign(t.data(), t.size());
    }
}

void FarmGroupTopInfo::Show(FarmGroupTopInfoModel model) {
    model_ = std::move(model);
    const int32_t state = model_.slot ? model_.slot->state.Value() : 0;
    if (producingInfo) producingInfo->Show({model_.slot, model_.recipe}, state);
    onClick = model_.onClick;
}
