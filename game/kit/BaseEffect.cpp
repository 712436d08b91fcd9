/*
 * Runs pooled visual effects from start to recycling. The static Play takes an instance from the
 * pool or makes a bare one, then resets its timer, speed and placement; Update counts the time and
 * Recycle hands the instance back.
 */
#include "game/kit/BaseEffect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/kit/NamedTemplatePool.h"
#include "game/kit/EffectPool.h"

BaseEffect* BaseEffect::Play(const std::string& name, const engine::Vector3& position, engine::Transform* parent,
                             float scale) {
    EffectPool::Play(name, position, parent, scale);
    BaseEffect* effect = NamedTemplatePool<BaseEffect>::Get(name, parent);
    if (!effect) effect = engine::GameObject::Create(name, parent)->AddComponent<BaseEffect>();
    effect->effectName = name;
    effect->elapsed = 0;
    effect->SetSimulationSpeed(1);
    engine::Transform* t = effect->GetTransform();
    // With a parent the position is local to it; without one it is a world position, and a reused
    // instance is first detached from its old parent.
    if (parent) {
        t->SetLocalPosition(position);
    } else {
        if (t->Parent()) t->SetParent(nullptr, true);
        t->SetPosition(position);
    }
    t->SetLocalScale(engine::Vector3(scale, scale, scale));
    return effect;
}

void BaseEffect::SetScale(float factor) {
    engine::Transform* t = GetTransform();
    // The base scale is captured once, while it is still practically zero, so factors do not build
    // up: SetScale(2) called twice gives double size, not fourfold.
    if (baseScale_.sqrMagnitude() < 1e-10f) baseScale_ = t->LocalScale();
    t->SetLocalScale(baseScale_ * factor);
}

void BaseEffect::SetSimulationSpeed(float value) {
    speed = value;
    for (const auto& p : particles)
        if (engine::ParticleSystem* ps = p.Get()) ps->simulationSpeed = value;
}

void BaseEffect::Play() {
    engine::Transform* t = GetTransform();
    // Under an inactive parent the effect would stay inactive despite SetActive(true), so it is
    // detached first.
    if (engine::Transform* parent = t->Parent(); parent && !parent->GetGameObject()->ActiveInHierarchy()) t->SetParent(nullptr);
    elapsed = 0;
    // Switching off and on again restarts whatever reacts to activation, even if the effect was
    // already active.
    GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(true);
}

void BaseEffect::Recycle() {
    ++recycles;
    if (onRecycle) {
        // A handler takes over completely: the instance then goes back to the pool only if the
        // handler returns it.
        onRecycle(this);
        return;
    }
    if (!effectName.empty()) NamedTemplatePool<BaseEffect>::Return(effectName, this);
}

void BaseEffect::Update() {
    if (!isAutoRecycle) return;
    elapsed += engine::Time::DeltaTime();
    if (elapsed >= duration) Recycle();
}
