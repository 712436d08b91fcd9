/*
 * Registers a builder that puts the item view on the template's root: a temporary child view is
 * built, its icon and count are taken over, and the child is destroyed.
 */
#include "game/kit/ui/RewardDisplayTemplate.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/RewardDisplayItem.h"

void EnsureRewardDisplayTemplate(const std::string& name) {
    if (engine::Template::IsRegistered(name)) return;
    engine::Template::Register(name, [](engine::GameObject& r) {
        // The built item's parts, moved onto the template's root.
        RewardDisplayItem* built = RewardDisplayItem::Build(r.GetTransform());
        auto* item = r.AddComponent<RewardDisplayItem>();
        item->icon = built->icon;
        item->countText = built->countText;
        // The parts must leave the child before it is destroyed, or they would go with it.
        for (engine::Transform* part : {built->icon->GetTransform(), built->countText->GetTransform()})
            part->SetParent(r.GetTransform(), false);
        engine::DestroyImmediate(built->GetGameObject());
    });
}
