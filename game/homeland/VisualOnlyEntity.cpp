/*
 * Each view's appearance is one ViewFx effect on its own object.
 */
#include "game/homeland/VisualOnlyEntity.h"

#include "game/kit/ViewFx.h"

void VisualOnlyEntity::PlayAppear() { ViewFx::PopIn(GetGameObject(), 0.35f, 0.3f); }

void RoadEntity::PlayAppear() { ViewFx::SquashPop(GetGameObject()); }
