/*
 * Turns actions in the homeland into extra items while event outputs are running. The Add methods
 * share one path: leave early without output data, find the configurations for the trigger, let
 * Running check time and land type, match tags, then give the points to RollOutput. They differ
 * mainly in where the points come from: item counts, star-point tables, idle earnings or a
 * logarithmic score. The state they share is each output's `cacheCount`, which carries points from
 * call to call, so reporting one action twice counts its points twice.
 */
#include "game/homeland/DynamicOutputCalculator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Random.h"
#include "foundation/kit/TimeKit.h"
#include "game/guide/OperationsLands.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/OfflineRewardCalculator.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "model/Component.h"
#include "model/Operations.h"
#include "model/Resource.h"
#include "model/Social.h"
#include "model/UserData.h"

using namespace ::Core::Model::Dynamic;

namespace {

// Type 7 with id 12 gives 1207. Keys stay unique as long as types lie between 0 and 99.
int32_t KeyOf(const public_::Item& item) { return item.type() + item.id() * 100; }

template <class Tags>
bool AnyTag(const DynamicOutputCalculator::Cfg& cfg, const Tags& tags) {
    // One tag in common is enough; the required tags are alternatives.
    for (const auto& tag : cfg.requiredTags)
        if (tags.Contains(tag)) return true;
    return false;
}

using StarFormula = std::function<int32_t(int32_t, const DynamicStarPoints&, const DynamicOutputCfg&)>;
// Built on first use. A trigger without an entry here earns no star points, even if the
// configuration lists it.
const std::unordered_map<std::string, StarFormula>& StarFormulas() {
    static const std::unordered_map<std::string, StarFormula> formulas = {
        {"ele_unlock_tile", &DynamicOutputCalculator::TileUnlockPoints},
        {"ele_upgrade", &DynamicOutputCalculator::UpgradePoints},
    };
    return formulas;
}

// The configuration of a running output of the land type, with its data; null otherwise.
const DynamicOutputCfg* Running(const DynamicCfgBundle& cfg, int32_t outputId, int32_t landType, std::shared_ptr<DynamicOutputData>& data) {
    // `data` can be filled although the result is null, when the output runs but has no
    // configuration, so callers test the result. The returned pointer belongs to `cfg`, which they
    // must keep alive while using it.
    if (!DynamicOutputCalculator::IsOutputActive(outputId, landType, &data) || !data) return nullptr;
    const auto* found = cfg.dynamicOutputMap.Find(outputId);
    return found && *found ? found->get() : nullptr;
}

}  // namespace

std::shared_ptr<DynamicOutputBundle> DynamicOutputCalculator::GetOutputBundle() {
    auto user = GameData::UserPtr();
    return user ? user->outputData : nullptr;
}

std::shared_ptr<DynamicCfgBundle> DynamicOutputCalculator::GetDynamicCfg() { return GameData::Config().dynamicOutput(); }

bool DynamicOutputCalculator::AnyActive() {
    const auto& bundle = GameData::User().outputData;  // asked per operation: no copy of the pointers
    return bundle && bundle->outputData.Count() > 0;
}

bool DynamicOutputCalculator::IsOutputActive(int32_t outputId, int32_t landType, std::shared_ptr<Data>* out) {
    auto bundle = GetOutputBundle();
    const auto* found = bundle ? bundle->outputData.Find(outputId) : nullptr;
    if (!found || !*found || (*found)->landType != landType) return false;
    const int64_t now = TimeKit::GetServerTime();
    const Data& d = **found;
    // The start is included and the end is not: with `startTs` 100 and `endTs` 200 it runs from
    // 100 to 199. `out` is written only on success.
    if (now < d.startTs) return false;
    if (d.endTs != -1 && now >= d.endTs) return false;
    if (out) *out = *found;
    return true;
}

bool DynamicOutputCalculator::MatchesItemTags(const Cfg& cfg, int32_t itemKey) {
    // Without required tags everything matches, even an item missing from the resource table; with
    // them an unknown item fails.
    if (cfg.requiredTags.Count() == 0) return true;
    const auto& res = ConfigTables::Res;
    const auto* model = res ? res->assetsModel.Find(itemKey) : nullptr;
    return model && *model && AnyTag(cfg, (*model)->tags);
}

bool DynamicOutputCalculator::MatchesElementTags(const Cfg& cfg, int32_t elementId) {
    if (cfg.requiredTags.Count() == 0) return true;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    return ElementDataExtensions::TryGetProfile(elementId, profile) && profile && profile->attr && AnyTag(cfg, profile->attr->tags);
}

bool DynamicOutputCalculator::MatchesTileTags(const Cfg& cfg, int32_t tileId) {
    if (cfg.requiredTags.Count() == 0) return true;
    // Tiles are looked up in the current land only, so without one a tagged output matches no
    // tile.
    const auto* land = HomelandContext::LandDetail.get();
    const auto* profile = land ? land->TileProfiles.Find(tileId) : nullptr;
    return profile && *profile && (*profile)->attr && AnyTag(cfg, (*profile)->attr->tags);
}

void DynamicOutputCalculator::RollOutput(const Cfg& cfg, Data& data, int64_t points, OutputMap& outputMap) {
    const int64_t total = points + data.cacheCount;
    // With `requiredCount` 10, 7 points carried and 25 new ones, the total of 32 gives 3 rolls and
    // carries 2. A `requiredCount` of 0 or less never rolls, which also keeps the division and the
    // remainder below away from zero.
    const int64_t rolls = cfg.requiredCount > 0 ? total / cfg.requiredCount : 0;
    if (rolls < 1) {
        data.cacheCount = total;
        return;
    }
    data.cacheCount = total % cfg.requiredCount;
    for (int64_t i = 0; i < rolls; ++i) {
        // A failed roll has still used up its points, since the carry was already reduced above.
        if (engine::Random::Value() > cfg.rate) continue;
        // A successful roll adds the whole item list, on top of what the map already holds for
        // those keys.
        for (const auto& item : cfg.items) outputMap[KeyOf(item)] += item.count();
    }
}

void DynamicOutputCalculator::AddOutputForKey(std::string_view trigger, int32_t landType, int32_t key, int64_t points,
                                              OutputMap& outputMap) {
    auto cfg = AnyActive() ? GetDynamicCfg() : nullptr;
    const auto* ids = cfg ? cfg->dynTriggerMap.Find(std::string(trigger)) : nullptr;
    if (!ids) return;
    // A trigger can feed several outputs, and each gets the full points in its own carry.
    for (int32_t id : *ids) {
        std::shared_ptr<Data> data;
        const Cfg* c = Running(*cfg, id, landType, data);
        if (c && MatchesItemTags(*c, key)) RollOutput(*c, *data, points, outputMap);
    }
}

void DynamicOutputCalculator::AddItemOutput(std::string_view trigger, int32_t landType, const public_::Item& item,
                                            OutputMap& outputMap) {
    AddOutputForKey(trigger, landType, KeyOf(item), item.count(), outputMap);
}

void DynamicOutputCalculator::AddItemsOutput(std::string_view trigger, int32_t landType, const std::vector<public_::Item>& items,
                                             OutputMap& outputMap) {
    // The configuration is looked up once for the whole list. With `requiredCount` 10, items of 6
    // and 7 make one roll on the second item and leave 3 carried.
    auto cfg = AnyActive() ? GetDynamicCfg() : nullptr;
    const auto* ids = cfg ? cfg->dynTriggerMap.Find(std::string(trigger)) : nullptr;
    if (!ids) return;
    for (int32_t id : *ids) {
        std::shared_ptr<Data> data;
        const Cfg* c = Running(*cfg, id, landType, data);
        if (!c) continue;
        // Each item a roll of its own: the carried points add up over the list.
        for (const auto& item : items)
            if (MatchesItemTags(*c, KeyOf(item))) RollOutput(*c, *data, item.count(), outputMap);
    }
}

void DynamicOutputCalculator::AddStarPointsOutput(std::string_view trigger, int32_t landType, int32_t id, OutputMap& outputMap) {
    auto cfg = AnyActive() ? GetDynamicCfg() : nullptr;
    if (!cfg) return;
    // The trigger also decides what `id` means: a tile for `ele_unlock_tile`, an element for
    // `ele_upgrade`.
    const auto formula = StarFormulas().find(std::string(trigger));
    if (formula == StarFormulas().end()) return;
    for (const auto& [key, entry] : cfg->starExtPointsMap) {
        // The map is not keyed by trigger, so all entries are scanned and several may apply.
        if (!entry || entry->trigger != trigger) continue;
        std::shared_ptr<Data> data;
        const Cfg* c = Running(*cfg, entry->outputId, landType, data);
        if (c) RollOutput(*c, *data, formula->second(id, *entry, *c), outputMap);
    }
}

void DynamicOutputCalculator::AddIdleScoreOutput(std::string_view trigger, int32_t landType, int32_t elementId,
                                                 OutputMap& outputMap) {
    // The trigger has to pass twice: it must be this fixed one and also equal the configured one.
    auto cfg = trigger == "ele_res_take" && AnyActive() ? GetDynamicCfg() : nullptr;
    if (!cfg || !cfg->activityLandScore || cfg->activityLandScore->trigger != trigger) return;
    const auto& score = *cfg->activityLandScore;
    std::shared_ptr<Data> data;
    const Cfg* c = Running(*cfg, score.outputId, landType, data);
    if (!c || !MatchesElementTags(*c, elementId)) return;
    // Only on an activity land with an idle record of this land holding the element.
    const auto* land = HomelandContext::LandDetail.get();
    if (!land || land->LandType != static_cast<int32_t>(LandType::Activity)) return;
    std::shared_ptr<OperationsLands::LandData> activity;
    if (!OperationsLands::TryGetCurrent(activity)) return;
    const auto* idle = activity->idle.Find(land->LandId);
    const auto* found = idle && *idle ? (*idle)->idleInfo.Find(elementId) : nullptr;
    if (!found || !*found) return;
    auto& record = **found;
    const auto earned = OfflineRewardCalculator::Compute(record, record.capacity.Value(), score.idleRateUnits);
    // The record is reset only after all checks have passed and something was earned. Resetting
    // earlier would use up the idle earnings without giving points for them; the leftover goes
    // back into the record.
    if (earned.total <= 0) return;
    OfflineRewardCalculator::Reset(record, earned.leftover);
    RollOutput(*c, *data, earned.total, outputMap);
}

void DynamicOutputCalculator::AddBpScoreOutput(std::string_view trigger, int32_t landType, int32_t elementId,
                                               const std::vector<public_::Item>& items, OutputMap& outputMap) {
    if (items.empty()) return;
    auto cfg = AnyActive() ? GetDynamicCfg() : nullptr;
    if (!cfg || !cfg->activityLandBpScore || cfg->activityLandBpScore->trigger != trigger) return;
    const auto& bp = *cfg->activityLandBpScore;
    std::shared_ptr<Data> data;
    const Cfg* c = Running(*cfg, bp.outputId, landType, data);
    // Tags are tested on the element alone; the items count towards the sum whatever their own
    // tags are.
    if (!c || !MatchesElementTags(*c, elementId)) return;
    double sum = 0;
    for (const auto& item : items) sum += static_cast<double>(item.count());
    const double value = BpScoreFormula(bp.paramA, bp.paramB, bp.paramC, sum);
    // Converting a double outside the int32 range is undefined, so the value is limited to 2.0e9
    // either way, just inside that range. Infinity and NaN become 0 first, as clamping does not
    // remove a NaN.
    const double clamped = std::isfinite(value) ? std::clamp(value, -2.0e9, 2.0e9) : 0.0;
    RollOutput(*c, *data, static_cast<int32_t>(clamped), outputMap);
}

double DynamicOutputCalculator::BpScoreFormula(double a, double b, double c, double sum) {
    // `c` is tested first to keep the division valid, and the logarithm needs an argument above 0.
    // With a 10, b 1, c 100 and a sum of 900 the result is 10 * ln(10), about 23.03, which the
    // caller cuts to 23 points.
    if (c == 0 || sum / c + b <= 0) return 0;
    return a * std::log(sum / c + b);
}

int32_t DynamicOutputCalculator::TileUnlockPoints(int32_t tileId, const DynamicStarPoints& entry, const Cfg& cfg) {
    const auto* land = HomelandContext::LandDetail.get();
    const auto* profile = land ? land->TileProfiles.Find(tileId) : nullptr;
    if (!profile || !*profile || !(*profile)->attr || !MatchesTileTags(cfg, tileId)) return 0;
    const auto& basic = (*profile)->basic;
    if (!basic || !basic->unlockCfg) return 0;
    for (const auto& cond : basic->unlockCfg->condList) {
        // The first `land_pg` condition decides, even when its value has no points in the table;
        // later ones are not looked at.
        if (!cond || cond->Key != "land_pg") continue;
        const int32_t* points = entry.unlockTileExtPoints.Find(static_cast<int32_t>(cond->Value));
        return points ? *points : 0;
    }
    return 0;
}

int32_t DynamicOutputCalculator::UpgradePoints(int32_t elementId, const DynamicStarPoints& entry, const Cfg& cfg) {
    std::shared_ptr<homeland_model::ElementData> data;
    if (!ElementDataExtensions::TryGetElementData(elementId, data) || !data || !MatchesElementTags(cfg, elementId)) return 0;
    // Uses the level at the time of the call, so calling before or after the level changes picks a
    // different table entry. No level stage counts as level 0.
    const int32_t level = data->levelStage ? data->levelStage->lv.Value() : 0;
    const int32_t* points = entry.upgradeExtPoints.Find(level);
    return points ? *points : 0;
}
