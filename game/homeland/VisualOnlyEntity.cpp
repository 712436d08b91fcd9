#include "game/homeland/VisualOnlyEntity.h"

#include "engine/core/Transform.h"
#include "engine/render/EffectJournal.h"
#include "game/kit/ViewFx.h"

void VisualOnlyEntity::PlayAppear() { ViewFx::PopIn(GetGameObject(), 0.35f, 0.3f); }

void RoadEntity::PlayAppear() {
    engine::GameObject* go = GetGameObject();
    go->SetActive(true);
    go->GetTransform()->SetLocalScale({0, 0, 0});
    engine::EffectJournal::Add(engine::EffectJournal::Kind::Effect, "SquashPop", go->Name(), {}, 0.3f);
    go->GetTransform()->SetLocalScale({1, 1, 1});
}
