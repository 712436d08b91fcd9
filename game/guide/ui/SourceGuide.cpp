/*
 * Turns a request for an item, an element or a condition into a place in the current homeland to
 * which the player is led. The lookups walk the land detail's element profiles and hand back an
 * element id, with 0 meaning none; the guide methods then open a dialog for that id or aim the
 * target indicator at it. Dialogs are closed only once a target is known, so a request that ends
 * in the tip leaves them open. Apart from the constant handler table, nothing is kept here between
 * calls.
 */
#include "game/guide/ui/SourceGuide.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/guide/ConditionGuideCheck.h"
#include "game/guide/GuideTo.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConditionService.h"
#include "game/survival/ElementComponents.h"
#include "game/items/CounterReward.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/crafting/CraftingScreens.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "model/Social.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

using homeland_model::ElementInfoProfile;

namespace {

void NotFound() { TipManager::ShowTip(engine::Localization::Get(SourceGuide::kNotFoundTip)); }

// Without a CoreGame or its indicator controller this does nothing. Callers close the dialogs
// first, so in that case closing them is the only visible effect.
void PointAt(int32_t elementId) {
    auto* game = HomelandContext::GameAs<CoreGame>();
    if (game && game->targetIndicatorController) game->targetIndicatorController->PointAt(elementId);
}

// A profile in the land detail is not enough to be a target: callers take ids from the profiles
// and use this to drop those that have no element data.
bool Exists(int32_t elementId) { return ElementDataExtensions::FindElementData(elementId) != nullptr; }

// The pointer starts as null, so an element without a BuildingEntity gives null and callers must
// test it before opening a dialog.
BuildingEntity* Building(int32_t elementId) {
    BuildingEntity* building = nullptr;
    ElementComponents::TryGet(elementId, building);
    return building;
}

// Checks run from the profile to the stage to the single product slots, and a missing part at any
// level means not producing.
bool IsProducing(int32_t itemKey, const ElementInfoProfile& profile) {
    if (!profile.basic || !profile.attr || !ElementDataExtensions::HasCapability(*profile.attr, public_::Capability_Product))
        return false;
    const auto* stage = ElementDataExtensions::FindProductStage(profile.basic->id);
    if (!stage || !ElementProductLogic::IsProductStage(*stage, profile.attr->productStage.get())) return false;
    // A slot counts only while its product count is below the total: 3 of 5 qualifies, 5 of 5 does
    // not. Other slots of the same element can still match.
    for (const auto& [slot, info] : stage->productInfoMap)
        if (info && info->resId == itemKey && info->productCnt.Value() < info->allProductCnt.Value()) return true;
    return false;
}

// The level configuration of `lv` with all its conditions fulfilled.
bool LevelMet(const ElementInfoProfile& profile, int64_t lv) {
    const auto* level = profile.attr ? profile.attr->level.get() : nullptr;
    if (!level) return false;
    // The first entry with the wanted level decides, even if its conditions fail. A level with no
    // entry counts as not met.
    for (const auto& cfg : level->levelV2)
        if (cfg && cfg->lv == lv) return ConditionService::AreAllMet(cfg->condList);
    return false;
}

}  // namespace

const std::unordered_map<std::string, SourceGuide::Handler>& SourceGuide::Handlers() {
    // Built on the first call and shared afterwards. A new condition key needs only an entry here,
    // because GuideToCondition looks its action up by this key.
    static const std::unordered_map<std::string, Handler> handlers{{"ele_lv", &SourceGuide::GuideToElementLevel}};
    return handlers;
}

int32_t SourceGuide::FindNearestProducer(int32_t itemKey, const engine::Vector3& from) {
    auto land = ElementDataExtensions::LandDetail();
    if (!land) return 0;
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Squared distances are enough to compare and save the square root: producers 3 and 2 units
    // away compare as 9 and 4, so the second wins. On a tie the one visited first stays, because
    // the test is strict.
    for (const auto& [id, profile] : land->ElementProfiles) {
        if (!profile || !IsProducing(itemKey, *profile)) continue;
        // A producer without a scene entity has no position to measure, so it cannot be chosen
        // even if it is the only one.
        EleEntity* entity = ElementEntities::Find(id);
        if (!entity) continue;
        const float d = (entity->GetTransform()->Position() - from).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

// Unlike the producer lookup this ignores distance: the first workshop in profile order with a
// matching recipe is returned.
int32_t SourceGuide::FindCraftingSource(int32_t itemKey) {
    auto land = ElementDataExtensions::LandDetail();
    if (!land) return 0;
    for (const auto& [id, profile] : land->ElementProfiles) {
        if (!profile || !profile->attr || !profile->attr->craft || !Exists(id) ||
            !ElementDataExtensions::HasCapability(*profile->attr, public_::Capability_Crafting))
            continue;
        for (const auto& item : profile->attr->craft->craftingItemList) {
            // List entries may be null and recipe ids may be unknown; both are passed over, and
            // the workshop's other recipes are still tried.
            const auto* recipe = item ? ElementDataExtensions::FindRecipe(item->recipeId) : nullptr;
            if (recipe && protocol::ItemKeyOf(recipe->outputItem) == itemKey) return id;
        }
    }
    return 0;
}

int32_t SourceGuide::FindElementWithTag(const std::string& tag) {
    auto land = ElementDataExtensions::LandDetail();
    if (!land) return 0;
    for (const auto& [id, profile] : land->ElementProfiles)
        if (profile && profile->attr && profile->attr->tags.Contains(tag) && Exists(id)) return id;
    return 0;
}

bool SourceGuide::ShellWishingPoolHolds(int32_t itemKey) {
    std::shared_ptr<::Core::Model::DrawCard::CounterRewardData> data;
    std::shared_ptr<::Core::Model::DrawCard::CounterRewardRuleInfo> rule;
    // Two steps that depend on each other: the counter data supplies the showRuleId with which the
    // rule is fetched. The short-circuit order keeps data from being read before it is known to be
    // set.
    if (!CounterReward::TryGetCounterData(static_cast<int32_t>(CounterRewardType::ShellWishing), data) || !data ||
        !CounterReward::TryGetShowRule(data->showRuleId, rule) || !rule)
        return false;
    for (const auto& item : rule->rewardPool)
        if (protocol::ItemKeyOf(item) == itemKey) return true;
    return false;
}

// Sources are tried in a fixed order: a running producer, then a workshop, then the wishing
// building. An item that is both produced and craftable therefore leads to the producer, however
// far away it is.
void SourceGuide::GuideToResource(int32_t itemKey) {
    auto* game = HomelandContext::GameAs<CoreGame>();
    CharacterPlayer* player = game ? game->Player() : nullptr;
    // With no player the distances are measured from a default vector, so a producer is still
    // found, though not the one nearest to anybody.
    const engine::Vector3 from = player ? player->GetTransform()->Position() : engine::Vector3{};
    if (const int32_t producer = FindNearestProducer(itemKey, from)) {
        DialogUtil::CloseAll();
        PointAt(producer);
        return;
    }
    if (const int32_t workshop = FindCraftingSource(itemKey)) {
        DialogUtil::CloseAll();
        ICraftingDialogOpener* opener = nullptr;
        // The crafting dialog needs both an opener component and a finished building; if either is
        // missing the workshop is only pointed at.
        if (ElementComponents::TryGet(workshop, opener) && ElementQuery::IsBuilt(workshop)) opener->OpenCraftingDialog(std::nullopt);
        else PointAt(workshop);
        return;
    }
    // The pool is checked only when a tagged building exists, since without one there would be
    // nothing to point at.
    if (const int32_t wishing = FindElementWithTag(kShellWishingTag); wishing && ShellWishingPoolHolds(itemKey)) {
        DialogUtil::CloseAll();
        PointAt(wishing);
        return;
    }
    NotFound();
}

void SourceGuide::GuideToCondition(const ConditionCfg& condition) {
    // A condition without a key, or with a key that has no handler, is ignored without a tip.
    if (!condition.Key) return;
    const auto& handlers = Handlers();
    if (const auto it = handlers.find(*condition.Key); it != handlers.end()) it->second(condition);
}

void SourceGuide::GuideToElementLevel(const ConditionCfg& condition) {
    const int32_t id = condition.CheckId;
    const ElementInfoProfile* profile = ElementDataExtensions::FindProfile(id);
    if (!profile) return;
    if (Exists(id)) {
        const bool met = LevelMet(*profile, condition.Value);
        const bool built = ElementQuery::IsBuilt(id);
        BuildingEntity* building = Building(id);
        // Built and conditions met: the upgrade dialog can be opened directly, provided the
        // element has a BuildingEntity.
        if (built && met && building) {
            DialogUtil::CloseAll();
            building->OpenUpgradeDialog();
            return;
        }
        // Exactly one of the two holds, so the element is pointed at: either it is built but the
        // level's conditions are unmet, or they are met and it is not built yet. When neither
        // holds, control falls through to the tip.
        if (built != met) {
            DialogUtil::CloseAll();
            PointAt(id);
            return;
        }
    }
    NotFound();
}

void SourceGuide::GuideToElement(int32_t elementId) {
    // Both the profile and the element data are required, and this is tested before CloseAll so
    // that the tip appears over the dialogs still open.
    if (!ElementDataExtensions::FindProfile(elementId) || !Exists(elementId)) {
        NotFound();
        return;
    }
    DialogUtil::CloseAll();
    BuildingEntity* building = Building(elementId);
    if (building && ElementQuery::IsBuilt(elementId)) building->OpenUpgradeDialog();
    else PointAt(elementId);
}

void GuideTo::Resource(int32_t itemKey) { SourceGuide::GuideToResource(itemKey); }
void GuideTo::Element(int32_t elementId) { SourceGuide::GuideToElement(elementId); }
void GuideTo::Condition(const ::Core::Model::Component::Condition::ConditionCfg& condition) {
    SourceGuide::GuideToCondition(condition);
}
