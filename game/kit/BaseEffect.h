#pragma once
// The base of the scene effects spawned by name. An instance is recycled `duration` seconds after
// it plays (in every frame from then on while it stays active, when `isAutoRecycle`); the recycle
// goes to `onRecycle` (the pool that spawned it) when set, else back to the named pool. The static
// Play records the play in EffectPool::played and hands out an idle instance of that name, or,
// without a template, a new empty object carrying the effect, recycled under the name like a
// copy of one (so a name played all session long keeps reusing a few objects).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class ParticleSystem;
class Transform;
}

class BaseEffect : public engine::Behaviour {
public:
    float duration = 2;
    bool isAutoRecycle = true;
    float elapsed = 0;
    std::function<void(BaseEffect*)> onRecycle;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    std::string effectName;
    float speed = 1;  // the simulation speed last set
    int recycles = 0;
    bool global = false;  // parked under the global effect stocker when recycled

    // The local scale is the scale the effect was made with times `factor`.
    void SetScale(float factor);
    // Runs every particle system of `particles` at `value`.
    void SetSimulationSpeed(float value);
    void SetRecycleAction(std::function<void(BaseEffect*)> action) { onRecycle = std::move(action); }
    bool IsGlobal() const { return global; }

    // `position` is world space without a parent, local under one.
    static BaseEffect* Play(const std::string& name, const engine::Vector3& position, engine::Transform* parent,
                            float scale);
    // Detaches the effect from an inactive parent, resets the elapsed time and restarts the object.
    virtual void Play();
    virtual void Recycle();
    // Both recycle.
    virtual void Stop() { Recycle(); }
    virtual void Release() { Recycle(); }
    void Update() override;

private:
    engine::Vector3 baseScale_{0, 0, 0};  // the template's scale, zero until captured
};
