/*
 * Looks up an element's UI root by id; an unknown element and one that does not implement the
 * interface both give null, because the cast of a null pointer is null.
 */
#include "game/homeland/elements/IHasUiRoot.h"

#include "game/classes1/guide/ConditionGuideCheck.h"
#include "game/homeland/EleEntity.h"

engine::GameObject* IHasUiRoot::Find(int32_t elementId) {
    auto* owner = dynamic_cast<IHasUiRoot*>(ElementEntities::Find(elementId));
    return owner ? owner->UiRoot() : nullptr;
}
