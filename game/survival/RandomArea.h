#pragma once
// Views of a pond: the area its fish swim in (a square or circle of the object's local scale,
// turned by its rotation) and a fish's view (animator, mouth, easing curve), with the animation
// state played recorded.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
}

enum class AreaShape : int32_t { Square = 0, Circle = 1 };

class RandomArea : public engine::Behaviour {
public:
    AreaShape type = AreaShape::Square;
    // The largest of the local scale's x, y and z.
    float Radius() const;
    engine::Vector3 RandomPoint() const;
    // A square point within the inner half of the area.
    engine::Vector3 RandomInnerPoint() const;
};

class FishView : public engine::Behaviour {
public:
    engine::Animator* anim = nullptr;
    engine::Transform* mouth = nullptr;
    std::function<float(float)> curve;  // none: linear
    std::string playing;
    float speed = 1;
    void Play(const std::string& state, float animSpeed);
};
