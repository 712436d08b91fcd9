#pragma once
// One played effect instance (least form): its name, playback speed and recycling. Play records
// the play in EffectPool::played and hands out an idle instance of that name, or a new empty
// object carrying the effect; Recycle switches it off and keeps it for the next play.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class BaseEffect : public engine::Behaviour {
public:
    std::string effectName;
    float speed = 1;
    int recycles = 0;

    // `position` is world space without a parent, local under one.
    static BaseEffect* Play(const std::string& name, const engine::Vector3& position, engine::Transform* parent,
                            float scale);
    void SetSpeed(float value) { speed = value; }
    void Recycle();
};
