/*
 * Resolves ids against the land currently held by HomelandContext, works out upgrade states and
 * costs from what it finds, and turns element operations into requests for the dispatcher. Nothing
 * is cached here: each look-up reads the context again, so results follow a change of land.
 * Without a land the look-ups report absence, while requests are still built, with land id 0. The
 * cost functions share one reduction and one rounding step, so the listed price, the remainder and
 * the affordability check agree.
 */
#include "game/homeland/ElementDataExtensions.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementLookups.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemConversion.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;

namespace {
// The table maps an id to a shared pointer, so a missing key and a stored null pointer both come
// back as null.
template <class V, class Map>
V* Find(const Map& map, int32_t id) {
    const auto* found = map.Find(id);
    return found ? found->get() : nullptr;
}
// On failure `out` keeps what it held before.
template <class V, class Map>
bool Lookup(const Map& map, int32_t id, std::shared_ptr<V>& out) {
    const auto* found = map.Find(id);
    if (!found || !*found) return false;
    out = *found;
    return true;
}
::LandDetail* Detail() { return HomelandContext::LandDetail.get(); }
}  // namespace

// The returned copy shares ownership, so a caller that keeps it holds the land alive even after
// the context moves to another.
std::shared_ptr<LandDetail> ElementDataExtensions::LandDetail() { return HomelandContext::LandDetail; }

bool ElementDataExtensions::TryGetElementData(int32_t id, std::shared_ptr<ElementData>& data) {
    auto* d = Detail();
    return d && d->Data && Lookup(d->Data->elementMap, id, data);
}

bool ElementDataExtensions::TryGetProfile(int32_t id, std::shared_ptr<ElementInfoProfile>& profile) {
    auto* d = Detail();
    return d && Lookup(d->ElementProfiles, id, profile);
}

bool ElementDataExtensions::TryGetProductStage(int32_t id, std::shared_ptr<ProductStageData>& data) {
    auto* d = Detail();
    return d && d->LocalData && d->LocalData->eleProduct && Lookup(d->LocalData->eleProduct->productMap, id, data);
}

// The pointer carries no ownership; use TryGetElementData where the element must outlive a change
// to the tables.
ElementData* ElementDataExtensions::FindElementData(int32_t id) {
    auto* d = Detail();
    return d && d->Data ? Find<ElementData>(d->Data->elementMap, id) : nullptr;
}

ElementInfoProfile* ElementDataExtensions::FindProfile(int32_t id) { return element_lookups::FindProfile(id); }

ProductStageData* ElementDataExtensions::FindProductStage(int32_t id) { return element_lookups::FindProductStage(id); }

// An unknown id or a missing land counts as not interactable. The local shared pointer keeps the
// profile alive while the query runs.
bool ElementDataExtensions::CanInteract(int32_t id) {
    std::shared_ptr<ElementInfoProfile> profile;
    return TryGetProfile(id, profile) && ElementQuery::CanInteract(*profile);
}

const RecipeInfo* ElementDataExtensions::FindRecipe(int32_t recipeId) {
    const auto& attr = ConfigTables::MapAttr;
    if (!attr) return nullptr;
    const auto* found = attr->recipeInfoMap.Find(recipeId);
    return found && *found ? found->get() : nullptr;
}

bool ElementDataExtensions::HasCapability(const ElementAttrInfo& attr, int32_t capability) {
    // Bits 0 to 30 are accepted, which keeps the shift inside a 32-bit value and off the sign bit.
    // Capability 3, for example, tests the mask value 8.
    if (capability < 0 || capability > 30) return false;
    return (attr.capability >> capability) & 1;
}

bool ElementDataExtensions::HasCapability(const ElementAttrInfo& attr, public_::Capability capability) {
    return HasCapability(attr, static_cast<int32_t>(capability));
}

bool ElementDataExtensions::TryGetUpgradeState(const ElementData& element, const ElementInfoProfile& profile,
                                               UpgradeState& state) {
    // Set before the checks, so the caller has a defined state even when the result is false for
    // want of level configuration.
    state = UpgradeState::LastLevel;
    if (!profile.attr || !profile.attr->level || profile.attr->level->levelV2.empty()) return false;
    const auto& last = profile.attr->level->levelV2.back();
    // An element without a level stage counts as level 0.
    const int32_t lv = element.levelStage ? element.levelStage->lv.Value() : 0;
    // The last entry's own lv is the cap, not the number of entries: with a last lv of 5, an
    // element at level 5 is LastLevel and one at level 4 goes on to the timer check.
    if (!last || lv >= last->lv) return true;
    // Any non-zero end time means Upgrading. It isn't compared with the clock, so a timer that has
    // run out still reads as Upgrading until the field is cleared.
    state = element.levelStage && element.levelStage->endTime.Value() != 0 ? UpgradeState::Upgrading : UpgradeState::Idle;
    return true;
}

bool ElementDataExtensions::TryGetUpgradeState(const ElementData& element, UpgradeState& state) {
    std::shared_ptr<ElementInfoProfile> profile;
    if (!TryGetProfile(element.id, profile)) {
        state = UpgradeState::LastLevel;
        return false;
    }
    return TryGetUpgradeState(element, *profile, state);
}

namespace {
// The share the land's buffs take off the cost of an element with the profile's tags.
float UpgradeCostReduction(const ElementInfoProfile& profile) {
    float reduction = 0.0f;
    // The shared copy keeps the land and its buffs alive through the loop.
    auto d = ElementDataExtensions::LandDetail();
    if (profile.attr && d && d->Buffs && d->Buffs->elementUpgrade) {
        const auto& per = d->Buffs->elementUpgrade->reduceCostPer;
        // Shares add up rather than compound: two tags with 0.25 each give 0.5. A tag without a
        // buff adds nothing.
        for (const auto& tag : profile.attr->tags)
            if (const float* r = per.Find(tag)) reduction += *r;
    }
    return reduction;
}

int32_t ReducedCount(float reduction, int64_t amount) {
    // Rounds up in the game's favour: 10 items at a reduction of 0.25 give 7.5, so 8 are charged.
    const float value = std::ceil((1.0f - reduction) * static_cast<float>(amount));
    // Taken as a 32-bit integer; out of range (or not a number) is clamped rather than undefined.
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    // NaN fails both range checks above and is unequal to itself, so it ends as 0.
    return value == value ? static_cast<int32_t>(value) : 0;
}
}  // namespace

std::vector<public_::Item> ElementDataExtensions::UpgradeCost(const ElementInfoProfile& profile,
                                                              const ElementLevelCfg& cfg) {
    const float reduction = UpgradeCostReduction(profile);
    std::vector<public_::Item> items;
    // An item reduced to 0 is still listed, with count 0.
    for (const auto& [key, amount] : cfg.requiredItems) items.push_back(protocol::ItemFromKey(key, ReducedCount(reduction, amount)));
    return items;
}

engine::Dictionary<int32_t, int64_t> ElementDataExtensions::RemainingUpgradeCost(
    const ElementInfoProfile& profile, const ElementLevelCfg& cfg, const engine::Dictionary<int32_t, int64_t>& invested) {
    // The cost's keys and counts read straight, without the item list.
    const float reduction = UpgradeCostReduction(profile);
    engine::Dictionary<int32_t, int64_t> remaining;
    for (const auto& [key, amount] : cfg.requiredItems) {
        const int64_t count = ReducedCount(reduction, amount);
        const int64_t have = invested.GetValueOrDefault(key, 0);
        // Items already covered are left out, so an empty result means nothing more is owed. With
        // a count of 8, 5 invested leaves 3 and 8 invested leaves no entry.
        if (have < count) remaining[key] = count - have;
    }
    return remaining;
}

bool ElementDataExtensions::CoversRemainingUpgradeCost(const ElementInfoProfile& profile, const ElementLevelCfg& cfg,
                                                       const engine::Dictionary<int32_t, int64_t>& invested,
                                                       int64_t (*held)(int32_t key)) {
    const float reduction = UpgradeCostReduction(profile);
    for (const auto& [key, amount] : cfg.requiredItems) {
        // The subtraction is done in 64 bits, so a large investment can't overflow it; a surplus
        // gives a negative rest, which needs nothing held.
        const int64_t rest = ReducedCount(reduction, amount) - invested.GetValueOrDefault(key, 0);
        // `held` is asked only about items still owed, and the first shortfall ends the check.
        if (rest > 0 && held(key) < rest) return false;
    }
    return true;
}

bool ElementDataExtensions::TrySpeedUpCost(int64_t seconds, public_::Item& cost) {
    int32_t currency;
    int64_t price;
    // Currency and price are read only after a successful conversion; on failure `cost` stays
    // untouched, which SpeedUpCost relies on.
    if (!ItemConversion::TryConvert(TimeItemKey, seconds, currency, price)) return false;
    cost = protocol::ItemFromKey(currency, price);
    return true;
}

public_::Item ElementDataExtensions::SpeedUpCost(int64_t seconds) {
    // Stays as the result when there is no price, so a caller who must tell that from a real cost
    // needs TrySpeedUpCost.
    public_::Item cost = protocol::ItemFromKey(0, 0);
    TrySpeedUpCost(seconds, cost);
    return cost;
}

namespace {
// The order travels beside the request because a protobuf map has no dependable iteration order.
void Hand(request::ElementOperateReq& req, const std::vector<int32_t>& order) {
    const auto& dispatcher = HomelandContext::Dispatcher;
    if (!dispatcher) {
        engine::Log::Warning("No element operation dispatcher; operation " +
                             std::to_string(static_cast<int>(req.behavior())) + " dropped.");
        return;
    }
    dispatcher->Submit(req, order);
}

request::ElementOperateReq NewRequest(public_::ElementOperate behavior, int32_t operatorId, bool isFill) {
    request::ElementOperateReq req;
    req.set_behavior(behavior);
    req.set_operatefromid(operatorId);
    auto d = HomelandContext::LandDetail;
    req.set_landid(d ? d->LandId : 0);
    req.set_isfill(isFill);
    return req;
}
}  // namespace

void ElementDataExtensions::SendOperate(public_::ElementOperate behavior, int32_t operatorId,
                                        const request::OperateElementInfo& info, bool isFill) {
    auto req = NewRequest(behavior, operatorId, isFill);
    (*req.mutable_operatemap())[info.eleid()] = info;
    Hand(req, {info.eleid()});
}

void ElementDataExtensions::SendOperateBatch(public_::ElementOperate behavior, int32_t operatorId,
                                             const engine::Dictionary<int32_t, request::OperateElementInfo>& infos,
                                             bool isFill) {
    auto req = NewRequest(behavior, operatorId, isFill);
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(infos.Count()));
    // The dictionary key becomes the map key and the order entry; the info's own eleid isn't
    // consulted, unlike in SendOperate.
    for (const auto& [id, info] : infos) {
        (*req.mutable_operatemap())[id] = info;
        order.push_back(id);
    }
    Hand(req, order);
}
