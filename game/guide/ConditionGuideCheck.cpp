/*
 * Answers two lookups for guiding by element id: whether an "ele_lv" condition can be worked on
 * now, and which scene entity stands for the element.
 */
#include "game/guide/ConditionGuideCheck.h"

#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/ConditionService.h"
#include "game/homeland/EleEntity.h"
#include "model/Component.h"
#include "model/Element.h"
#include "model/ElementConfig.h"

bool ConditionGuideCheck::IsLevelConditionMet(const ::Core::Model::Component::Condition::ConditionCfg& c) {
    if (!c.Key || *c.Key != "ele_lv") return true;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    std::shared_ptr<homeland_model::ElementData> data;
    if (!ElementDataExtensions::TryGetProfile(c.CheckId, profile) || !profile ||
        !ElementDataExtensions::TryGetElementData(c.CheckId, data) || !data)
        return false;
    const auto* level = profile->attr ? profile->attr->level.get() : nullptr;
    if (!level) return false;
    // The first entry with the asked level decides: for Value 3 the entry with lv 3 is tested and
    // the conditions of levels 1 and 2 are not consulted. A level without an entry gives false.
    for (const auto& cfg : level->levelV2)
        if (cfg && cfg->lv == c.Value) return ConditionService::AreAllMet(cfg->condList);
    return false;
}

EleEntity* ElementEntities::Find(int32_t elementId) {
    EleEntity* entity = nullptr;
    TryFind(elementId, entity);
    return entity;
}

bool ElementEntities::TryFind(int32_t elementId, EleEntity*& entity) {
    // Cleared before the lookup, so Find returns null on a miss.
    entity = nullptr;
    const auto& map = HomelandContext::MapData;
    const auto* found = map ? map->Elements().Find(elementId) : nullptr;
    if (!found || !*found) return false;
    entity = found->Get();
    return true;
}
