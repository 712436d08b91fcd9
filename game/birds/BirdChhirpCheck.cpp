/*
 * Narrows trigger entries to colliders whose own object is tagged Player or Turbo_AI before the
 * linked bird chirps.
 */
#include "game/birds/BirdChhirpCheck.h"

#include "game/race/TrackBuilder.h"

void BirdChhirpCheck::OnTriggerEnter(engine::Collider* other) {
    if (!other || !bird) return;
    const engine::GameObject* go = other->GetGameObject();
    if (go->CompareTag("Player") || go->CompareTag("Turbo_AI")) bird->PlayChirp();
}
