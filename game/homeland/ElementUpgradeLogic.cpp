/*
 * Carries an element from one level to the next: items are invested or paid, an end time is set,
 * and the level rises when that time is reached or skipped. Both start methods end in
 * StartUpgrade, which stores the end time and lets ScheduleUpgradeEnd set a timer or finish at
 * once. The timer, the time skip and an upgrade already due all meet in CompleteUpgrade, which
 * ignores a level already reached. Stocks, timers and the level notice are reached through Access,
 * which the owner must fill in first.
 */
#include "game/homeland/ElementUpgradeLogic.h"

#include <algorithm>

#include "foundation/kit/TimeKit.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/CostSettlement.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/TimerService.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;

std::string ElementUpgradeLogic::TimerKey(int32_t elementId) { return "element_upgrade_" + std::to_string(elementId); }

namespace {
int32_t LevelOf(const ElementData& e) { return e.levelStage ? e.levelStage->lv.Value() : 0; }
UpgradeState StateOf(const ElementData& e, const ElementInfoProfile& p) {
    UpgradeState s;
    ElementDataExtensions::TryGetUpgradeState(e, p, s);
    return s;
}
}  // namespace

const ElementLevelCfg* ElementUpgradeLogic::NextLevel(const ElementInfoProfile& profile, const ElementData& element) const {
    if (!profile.attr || !profile.attr->level) return nullptr;
    const auto& list = profile.attr->level->levelV2;
    const int32_t lv = LevelOf(element);
    // The list starts with level 1 at index 0, so the current level is itself the index of the
    // next one: level 2 reads index 2, the entry for level 3. With 3 entries, level 3 gives null,
    // as there is nothing left to upgrade to.
    if (lv < 0 || static_cast<size_t>(lv) >= list.size()) return nullptr;
    return list[static_cast<size_t>(lv)].get();
}

void ElementUpgradeLogic::InitElement(int32_t elementId) {
    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementData> element;
    if (!ElementDataExtensions::TryGetProfile(elementId, profile) ||
        !ElementDataExtensions::TryGetElementData(elementId, element) || !element->levelStage)
        return;
    ScheduleUpgradeEnd(profile, element);
}

bool ElementUpgradeLogic::Invest(int32_t payer, const ElementInfoProfile& profile,
                                 const std::shared_ptr<ElementData>& element,
                                 google::protobuf::Map<int32_t, int64_t>* investMap) {
    if (!element || !element->levelStage || !NextLevel(profile, *element)) return false;
    // Offering nothing is no failure: the call succeeds and changes nothing.
    if (!investMap || investMap->empty()) return true;
    // Collected apart from investMap, because the loop is still walking that map.
    google::protobuf::Map<int32_t, int64_t> taken;
    bool any = false;
    for (const auto& [key, offered] : *investMap) {
        const int64_t held = Access.GetHeld ? std::max<int64_t>(0, Access.GetHeld(payer, key)) : 0;
        // With 100 offered and 60 held, 60 are taken; a negative offer takes nothing. Without
        // Access.GetHeld the held count is 0, so nothing is taken either.
        const int64_t take = std::min(std::max<int64_t>(0, offered), held);
        if (take <= 0) continue;
        auto& invested = element->levelStage->investedResMap;
        invested.SetItem(key, invested.GetValueOrDefault(key, 0) + take);
        if (Access.Remove) Access.Remove(payer, key, take);
        taken[key] = take;
        any = true;
    }
    *investMap = taken;
    return any;
}

bool ElementUpgradeLogic::TryStartUpgrade(const std::shared_ptr<ElementInfoProfile>& profile,
                                          const std::shared_ptr<ElementData>& element) {
    if (!profile || !element || !element->levelStage) return false;
    const ElementLevelCfg* cfg = NextLevel(*profile, *element);
    if (!cfg) return false;
    const auto& invested = element->levelStage->investedResMap;
    // Takes no items from anyone: the full cost must already have been put in through Invest, and
    // one item short refuses the start.
    for (const auto& item : ElementDataExtensions::UpgradeCost(*profile, *cfg))
        if (invested.GetValueOrDefault(protocol::ItemKeyOf(item), 0) < item.count()) return false;
    StartUpgrade(profile, element, *cfg);
    return true;
}

bool ElementUpgradeLogic::TryPayAndStartUpgrade(int32_t payer, const std::shared_ptr<ElementInfoProfile>& profile,
                                                const std::shared_ptr<ElementData>& element,
                                                google::protobuf::Map<int32_t, int64_t>* investMap) {
    if (!profile || !element || !element->levelStage) return false;
    const ElementLevelCfg* cfg = NextLevel(*profile, *element);
    if (!cfg) return false;
    ResourceCost cost;
    cost.payerId = payer;
    // Earlier investments count toward the price: with a cost of 100 and 40 invested, 60 remain to
    // be settled.
    cost.required = ElementDataExtensions::RemainingUpgradeCost(*profile, *cfg, element->levelStage->investedResMap.AsDictionary());
    cost.invested = investMap;
    cost.GetHeld = Access.GetHeld;
    cost.Remove = Access.Remove;
    engine::Dictionary<int32_t, int64_t> converted;
    // Must come before StartUpgrade, which clears the investments that the remaining cost was
    // worked out from.
    if (!CostSettlement::TrySettle(cost, converted)) return false;
    StartUpgrade(profile, element, *cfg);
    return true;
}

void ElementUpgradeLogic::StartUpgrade(const std::shared_ptr<ElementInfoProfile>& profile,
                                       const std::shared_ptr<ElementData>& element, const ElementLevelCfg& cfg) {
    // The investments are used up by this upgrade, so those for the following level start from
    // zero.
    element->levelStage->investedResMap.Clear();
    // Stored as a 32-bit integer: the sum wraps modulo 2^32.
    const auto end = static_cast<uint32_t>(static_cast<uint64_t>(TimeKit::GetServerTime() + cfg.duration));
    element->levelStage->endTime.SetValue(static_cast<int32_t>(end));
    // Comes after endTime is set, because the remaining time is computed from it.
    ScheduleUpgradeEnd(profile, element);
}

void ElementUpgradeLogic::ScheduleUpgradeEnd(const std::shared_ptr<ElementInfoProfile>& profile,
                                             const std::shared_ptr<ElementData>& element) {
    if (StateOf(*element, *profile) != UpgradeState::Upgrading) return;
    // Fixed now and carried by the timer, so a timer that fires after the level was reached
    // another way changes nothing.
    const int32_t target = LevelOf(*element) + 1;
    const int64_t remaining = static_cast<int64_t>(element->levelStage->endTime.Value()) - TimeKit::GetServerTime();
    // An upgrade that is due completes right here, with or without a timer service. One still
    // running without a timer service gets no timer.
    if (remaining < 1 || !Access.Timers) {
        if (remaining < 1) CompleteUpgrade(*profile, *element, target);
        return;
    }
    // The callback shares ownership of profile and element but holds this object as a plain
    // pointer, so this object must outlive the timer.
    Access.Timers->AddTimer(TimerKey(element->id), static_cast<float>(remaining),
                            [this, profile, element, target] { CompleteUpgrade(*profile, *element, target); });
}

bool ElementUpgradeLogic::TrySpeedUp(int32_t payer, const std::shared_ptr<ElementInfoProfile>& profile,
                                     const std::shared_ptr<ElementData>& element, public_::Item& cost) {
    if (!profile || !element || !element->levelStage || StateOf(*element, *profile) != UpgradeState::Upgrading)
        return false;
    // An end time already past counts as 0 remaining, so the price is never worked out from a
    // negative time.
    const int64_t remaining =
        std::max<int64_t>(0, static_cast<int64_t>(element->levelStage->endTime.Value()) - TimeKit::GetServerTime());
    public_::Item price;
    if (!ElementDataExtensions::TrySpeedUpCost(remaining, price)) return false;
    const int32_t key = protocol::ItemKeyOf(price);
    if (ItemStorageAccess::GetCount(key) - price.count() < 0) return false;
    // Everything that can refuse the skip has been checked above. The timer goes first, then the
    // price is taken and the level raised; cost is written only on success.
    if (Access.Timers) Access.Timers->RemoveTimer(TimerKey(element->id));
    if (Access.Remove) Access.Remove(payer, key, price.count());
    CompleteUpgrade(*profile, *element, LevelOf(*element) + 1);
    cost = price;
    return true;
}

// Sets the level to the given value and does not count up, so callers pass the current level plus
// one. A repeated call for the same level does nothing.
void ElementUpgradeLogic::CompleteUpgrade(const ElementInfoProfile& profile, ElementData& element, int32_t level) {
    if (!element.levelStage || LevelOf(element) >= level || StateOf(element, profile) != UpgradeState::Upgrading) return;
    element.levelStage->endTime.SetValue(0);
    element.levelStage->lv.SetValue(level);
    // Runs last, so the receiver finds the new level in place and the end time cleared.
    if (Access.OnLevelChanged) Access.OnLevelChanged(element.id);
}
