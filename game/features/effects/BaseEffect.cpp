#include "game/features/effects/BaseEffect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BaseEffect::Play() {
    engine::Transform* t = GetTransform();
    if (engine::Transform* parent = t->Parent(); parent && !parent->GetGameObject()->ActiveInHierarchy()) t->SetParent(nullptr);
    elapsed = 0;
    GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(true);
}

void BaseEffect::Recycle() {
    if (onRecycle) onRecycle(this);
}

void BaseEffect::Update() {
    if (!isAutoRecycle) return;
    elapsed += engine::Time::DeltaTime();
    if (elapsed >= duration) Recycle();
}
