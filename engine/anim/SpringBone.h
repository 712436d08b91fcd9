#pragma once
// Secondary motion of a model's bone chains as recorded state: the live tuning (damping,
// elasticity, stiffness, inertness, blend weight), two presets (in the world, in a showcase),
// an on/off switch and a re-initialisation that restarts the chain from rest at the current pose.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {

struct SpringBoneSettings {
    float damping = 0.1f;
    float elasticity = 0.1f;
    float stiffness = 0.1f;
    float inert = 0.0f;
    float blendWeight = 1.0f;
};

class SpringBone : public Behaviour {
public:
    SpringBoneSettings worldPreset;
    SpringBoneSettings showcasePreset;
    SpringBoneSettings live;  // what the chain runs with
    Transform* root = nullptr;  // the chain's root bone (the object's own when none)

    void ApplyPreset(const SpringBoneSettings& preset) { live = preset; }
    // Rebuilds the chain and restarts it from rest, at the current scale and position.
    void Reinitialize();
    int Reinitializations() const { return reinits_; }
    const Vector3& RestScale() const { return restScale_; }
    const Vector3& RestPosition() const { return restPosition_; }

private:
    int reinits_ = 0;
    Vector3 restScale_{1, 1, 1};
    Vector3 restPosition_{};
};

}  // namespace engine
