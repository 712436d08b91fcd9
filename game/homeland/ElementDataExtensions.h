#pragma once
// Lookups of elements in the current land (HomelandContext::LandDetail), their upgrade costs and
// states, and the helpers that build element operation requests and hand them to the dispatcher.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Dictionary.h"
#include "game/homeland/ModelAliases.h"
#include "proto/game/request.pb.h"
#include "proto/public/public.pb.h"

class LandDetail;

enum class UpgradeState : int32_t { LastLevel = 0, Idle = 1, Upgrading = 2 };

class ElementDataExtensions {
public:
    static constexpr int32_t TimeItemKey = 109;

    static std::shared_ptr<::LandDetail> LandDetail();

    static bool TryGetElementData(int32_t id, std::shared_ptr<homeland_model::ElementData>& data);
    static bool TryGetProfile(int32_t id, std::shared_ptr<homeland_model::ElementInfoProfile>& profile);
    static bool TryGetProductStage(int32_t id, std::shared_ptr<homeland_model::ProductStageData>& data);
    // The same look-ups without a shared copy: null when absent; valid while the land's tables
    // keep the entry.
    static homeland_model::ElementData* FindElementData(int32_t id);
    static homeland_model::ElementInfoProfile* FindProfile(int32_t id);
    static homeland_model::ProductStageData* FindProductStage(int32_t id);
    static bool CanInteract(int32_t id);
    // The recipe table of the map attribute configuration; null before it is loaded.
    static const homeland_model::RecipeInfo* FindRecipe(int32_t recipeId);
    static bool HasCapability(const homeland_model::ElementAttrInfo& attr, public_::Capability capability);
    static bool HasCapability(const homeland_model::ElementAttrInfo& attr, int32_t capability);

    // Upgrades. The level configuration at index L describes the step from level L to L + 1.
    static bool TryGetUpgradeState(const homeland_model::ElementData& element,
                                   const homeland_model::ElementInfoProfile& profile, UpgradeState& state);
    static bool TryGetUpgradeState(const homeland_model::ElementData& element, UpgradeState& state);
    // ceiling((1 - reduction) * amount) per required item; the reduction sums the element's tags.
    static std::vector<public_::Item> UpgradeCost(const homeland_model::ElementInfoProfile& profile,
                                                  const homeland_model::ElementLevelCfg& cfg);
    static engine::Dictionary<int32_t, int64_t> RemainingUpgradeCost(
        const homeland_model::ElementInfoProfile& profile, const homeland_model::ElementLevelCfg& cfg,
        const engine::Dictionary<int32_t, int64_t>& invested);
    // Whether `held(key)` covers each item RemainingUpgradeCost would list, without the table.
    static bool CoversRemainingUpgradeCost(const homeland_model::ElementInfoProfile& profile,
                                           const homeland_model::ElementLevelCfg& cfg,
                                           const engine::Dictionary<int32_t, int64_t>& invested, int64_t (*held)(int32_t key));
    // The time-skip price of `seconds` (the conversion of the time item); false without a price.
    static bool TrySpeedUpCost(int64_t seconds, public_::Item& cost);
    static public_::Item SpeedUpCost(int64_t seconds);

    // One request for one element / for several (in the map's order), handed to the dispatcher
    // of HomelandContext; without a dispatcher it is logged and dropped.
    static void SendOperate(public_::ElementOperate behavior, int32_t operatorId,
                            const request::OperateElementInfo& info, bool isFill);
    static void SendOperateBatch(public_::ElementOperate behavior, int32_t operatorId,
                                 const engine::Dictionary<int32_t, request::OperateElementInfo>& infos, bool isFill);
};
