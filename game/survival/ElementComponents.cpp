/*
 * Resolves an element id to its entity's object through the entity registry, or null when
 * unregistered.
 */
#include "game/survival/ElementComponents.h"

#include "game/guide/ConditionGuideCheck.h"
#include "game/homeland/EleEntity.h"

engine::GameObject* ElementComponents::ObjectOf(int32_t elementId) {
    EleEntity* entity = nullptr;
    return ElementEntities::TryFind(elementId, entity) ? entity->GetGameObject() : nullptr;
}
