/*
 * Builds the collect icon's template in code: the root gets a sprite renderer, and the item
 * component is pointed at it.
 */
#include "game/items/ui/CollectItemTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "game/items/CollectItemVariants.h"

void CollectItemTemplates::Register() {
    engine::Template::Register(kDefault, [](engine::GameObject& root) {
        auto* render = root.AddComponent<engine::SpriteRenderer>();
        root.AddComponent<DefaultCollectItem>()->render = render;
    });
}
