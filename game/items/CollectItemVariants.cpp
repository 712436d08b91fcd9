/*
 * Gives the flying icons their sprite and adds the star's trail, which is a child of the icon only
 * during the flight.
 */
#include "game/items/CollectItemVariants.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/ItemIcons.h"
#include "game/kit/BaseEffect.h"
#include "game/kit/EffectPlayer.h"

void DefaultCollectItem::Setup(std::shared_ptr<CollectRequest> request) {
    BaseCollectItem::Setup(request);
    if (request) SetSprite(ItemIcons::GetIcon(request->Key(), 0));
}

void CollectItemStar::Setup(std::shared_ptr<CollectRequest> request) {
    DefaultCollectItem::Setup(std::move(request));
    trail = engine::Ref<BaseEffect>(EffectPlayer::Instance().PlayAttached(kTrailEffect, {0, 0, 0}, GetTransform(), 1));
    // Setup runs before Fly, so the trail starts the flight without particles emitted earlier.
    if (trail)
        if (auto* particles = trail->GetGameObject()->GetComponentInChildren<engine::ParticleSystem>(true)) particles->Clear();
}

void CollectItemStar::Finish() {
    // Must precede the base Finish: a trail still parented would leave with the icon.
    if (trail && trail->GetTransform()->Parent() == GetTransform()) trail->GetTransform()->SetParent(nullptr, true);
    DefaultCollectItem::Finish();
}
