/*
 * Records a play, then takes a pooled instance or creates one, and resets its name, speed and
 * placement so nothing carries over from earlier use.
 */
#include "game/features/effects/BaseEffect.h"

#include "engine/core/Transform.h"
#include "game/classes2/NamedTemplatePool.h"
#include "game/features/effects/EffectPool.h"

BaseEffect* BaseEffect::Play(const std::string& name, const engine::Vector3& position, engine::Transform* parent,
                             float scale) {
    EffectPool::Play(name, position, parent, scale);
    BaseEffect* effect = NamedTemplatePool<BaseEffect>::Get(name, parent);
    if (!effect) effect = engine::GameObject::Create(name, parent)->AddComponent<BaseEffect>();
    effect->effectName = name;
    effect->speed = 1;
    engine::Transform* t = effect->GetTransform();
    if (parent) {
        t->SetLocalPosition(position);
    } else {
        // A reused instance may still hang under a parent, so it is detached before the world
        // position is set.
        if (t->Parent()) t->SetParent(nullptr, true);
        t->SetPosition(position);
    }
    t->SetLocalScale(engine::Vector3(scale, scale, scale));
    return effect;
}

// The instance goes back under effectName, so that must still be the name it was played with.
void BaseEffect::Recycle() {
    ++recycles;
    NamedTemplatePool<BaseEffect>::Return(effectName, this);
}
