/*
 * Finds the element's component that implements this interface and asks it for its root.
 */
#include "game/homeland/IHasUiRoot.h"

#include "game/survival/ElementComponents.h"

engine::GameObject* IHasUiRoot::Find(int32_t elementId) {
    IHasUiRoot* owner = nullptr;
    return ElementComponents::TryGet(elementId, owner) ? owner->UiRoot() : nullptr;
}
