/*
 * Decides when a producing element can be harvested and rolls what a new product stage will hold.
 * The harvest checks compare the stage record with the stage table in the element's profile.
 * RollProducts chains the rolls: RollProductCount gives the number of units, OutputBonus enlarges
 * each unit, ChoosePool picks the item table and FillProducts writes the slots. Both bonuses come
 * from the buffs in HomelandContext::LandDetail and are zero while the land or the buff is absent.
 */
#include "game/homeland/ElementProductLogic.h"

#include <cmath>

#include "foundation/kit/TimeKit.h"
#include "game/kit/InputTextUtil.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/WeightedRandom.h"
#include "engine/core/RandomSource.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;
using ::Core::Model::WorldV2::ElementConfig::ProductInfo;
using ::Core::Model::WorldV2::ElementConfig::ProductStageDetailCfg;
using ::Core::Model::WorldV2::ElementConfig::ProductStageInfo;
using ::Core::Model::WorldV2::Element::ProductInfoData;

namespace {
// trunc toward zero to a 32-bit integer, saturating.
int32_t Trunc32(double v) {
    // NaN is the one value unequal to itself and becomes 0. This test and the two range checks
    // must come before the cast, because converting an out-of-range double to int32_t is undefined
    // behaviour.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}
}  // namespace

bool ElementProductLogic::IsGrowing(const ProductStageData& data) { return TimeKit::GetServerTime() < data.endTime.Value(); }

bool ElementProductLogic::IsProductStage(const ProductStageData& data, const ProductStageInfo* info) {
    if (!info) return false;
    // A stage number missing from the table, or present with a null entry, counts as not
    // producing.
    const auto* cfg = info->productStages.Find(data.stage.Value());
    return cfg && *cfg && (*cfg)->isProductFlag;
}

bool ElementProductLogic::IsAllTaken(const ProductStageData& data) {
    for (const auto& [slot, info] : data.productInfoMap)
        if (info && info->productCnt.Value() < info->allProductCnt.Value()) return false;
    // Also reached when the map has no slots, so a product stage whose roll gave nothing counts as
    // taken and CanHarvest refuses it.
    return true;
}

bool ElementProductLogic::CanHarvest(const ProductStageData* data, const ElementAttrInfo* attr) {
    return data && attr && IsProductStage(*data, attr->productStage.get()) && !IsAllTaken(*data);
}

bool ElementProductLogic::CanHarvest(const ::Core::Model::WorldV2::Element::ElementDataProfile* data,
                                     const ElementInfoProfile* profile) {
    return data && profile && CanHarvest(data->productStage.get(), profile->attr.get());
}

bool ElementProductLogic::CanHarvest(const ProductStageData* data, const ElementInfoProfile* profile) {
    return profile && CanHarvest(data, profile->attr.get());
}

// The profile can be filled even when the result is false, for an element that has one but lacks a
// product or stage table, so go by the return value.
bool ElementProductLogic::TryGetProducer(int32_t elementId, std::shared_ptr<ElementInfoProfile>& profile) {
    return ElementDataExtensions::TryGetProfile(elementId, profile) && profile && profile->attr &&
           profile->attr->product && profile->attr->productStage;
}

const ElementInfoProfile* ElementProductLogic::FindProducer(int32_t elementId) {
    const auto* p = ElementDataExtensions::FindProfile(elementId);
    return p && p->attr && p->attr->product && p->attr->productStage ? p : nullptr;
}

std::string ElementProductLogic::TimerKey(int32_t elementId) { return "element_product_" + std::to_string(elementId); }

// Matching tags add up rather than multiply: factors of 0.25 and 0.5 on two of the element's tags
// give 0.75.
float ElementProductLogic::SumTagFactor(const ElementInfoProfile& profile, const engine::Dictionary<std::string, float>& factors) {
    if (!profile.attr || factors.Count() == 0) return 0.0f;
    float sum = 0.0f;
    for (const auto& tag : profile.attr->tags)
        if (const float* v = factors.Find(tag)) sum += *v;
    return sum;
}

float ElementProductLogic::InitCountBonus(const ElementInfoProfile& profile) {
    auto d = HomelandContext::LandDetail;
    if (!d || !d->Buffs || !d->Buffs->productInit) return 0.0f;
    return SumTagFactor(profile, d->Buffs->productInit->initCntPer);
}

float ElementProductLogic::OutputBonus(const ElementInfoProfile& profile) {
    auto d = HomelandContext::LandDetail;
    if (!d || !d->Buffs || !d->Buffs->productOutput) return 0.0f;
    return SumTagFactor(profile, d->Buffs->productOutput->productPer);
}

int64_t ElementProductLogic::RollStageEndTime(const ProductStageDetailCfg& cfg) {
    const int64_t d = WeightedRandom::Range(cfg.durationMin, cfg.durationMax);
    // A zero duration is stored as 0, not as the current time, and IsGrowing then reads the stage
    // as already over.
    return d == 0 ? 0 : TimeKit::GetServerTime() + d;
}

// The bonus scales both bounds and drops fractions before the roll. With a range of 3 to 5 and a
// bonus of 0.5, the bounds become 3 + 1 = 4 and 5 + 2 = 7. Equal configured bounds skip the random
// draw.
int32_t ElementProductLogic::RollProductCount(const ElementInfoProfile& profile, const ProductInfo& info) {
    const double b = InitCountBonus(profile);
    const int32_t lo = info.productMinCnt + Trunc32(b * info.productMinCnt);
    if (info.productMinCnt == info.productMaxCnt) return lo;
    const int32_t hi = info.productMaxCnt + Trunc32(b * info.productMaxCnt);
    return static_cast<int32_t>(WeightedRandom::Range(lo, hi));
}

// Returns a reference into the land's group or the product configuration, not a copy, so use it
// before either is replaced.
const ElementProductLogic::Pool& ElementProductLogic::ChoosePool(const ElementInfoProfile& profile, const ProductInfo& info) {
    auto d = HomelandContext::LandDetail;
    const int32_t groupId = profile.basic ? profile.basic->groupId : 0;
    if (d) {
        const auto* group = d->ElementGroups.Find(groupId);
        if (group && *group) {
            const float chance =
                d->Buffs && d->Buffs->specialProduct ? SumTagFactor(profile, d->Buffs->specialProduct->probability) : 0.0f;
            if (InputTextUtil::Random().NextDouble() < chance) return (*group)->randomPool;
        }
    }
    return info.randomPool;
}

std::shared_ptr<ProductInfoData> ElementProductLogic::NewProductInfo(const public_::Item& item, float bonus, int32_t units) {
    auto p = std::make_shared<ProductInfoData>();
    p->resId = protocol::ItemKeyOf(item);
    const auto c = static_cast<int32_t>(item.count());
    // The bonus applies to the items in one unit, not to the number of units: 3 items with a bonus
    // of 0.5 become 3 + 1 = 4.
    p->preResCnt = c + Trunc32(static_cast<double>(c) * bonus);
    p->allProductCnt.SetValueWithoutEvent(units);
    p->productCnt.SetValueWithoutEvent(0);
    return p;
}

// Slots already in the map are not removed, so a shorter fill over a longer one leaves the old
// higher slots in place. A count of zero or an empty pool changes nothing.
void ElementProductLogic::FillProducts(ProductStageData& data, int32_t count, float bonus, const Pool& pool) {
    if (count <= 0 || pool.empty()) return;
    // One possible item needs no draw and shares a single slot: a count of 4 gives slot 0 with 4
    // units, whereas a larger pool gives one slot of 1 unit per pick.
    if (pool.size() == 1) {
        const auto& e = pool[0];
        data.productInfoMap.SetItem(0, NewProductInfo(e && e->item ? *e->item : public_::Item(), bonus, count));
        return;
    }
    const auto picks = WeightedRandom::Pick(pool, count);
    for (size_t i = 0; i < picks.size(); ++i)
        data.productInfoMap.SetItem(static_cast<int32_t>(i), NewProductInfo(picks[i], bonus, 1));
}

void ElementProductLogic::RollProducts(const ElementInfoProfile& profile, ProductStageData& data) {
    if (!profile.attr || !profile.attr->product) return;
    const auto& info = *profile.attr->product;
    FillProducts(data, RollProductCount(profile, info), OutputBonus(profile), ChoosePool(profile, info));
}
