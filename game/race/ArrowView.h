#pragma once
// The steering arrow around the player's rider: it stands `distanceInFront` from the rider and
// turns, each frame, 60 % of the remaining angle towards the direction the input points (the
// rider's forward without input), then sinks 0.5. It detaches from the rider when it starts (or
// when it first has a rider) and goes when the rider goes.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class InputReader;
class Transform;
}  // namespace engine
class CharacterView;

class ArrowView : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float distanceInFront = 0;
    engine::Ref<engine::InputReader> inputReader;
    engine::Ref<CharacterView> characterView;

    // Detaches from the parent; the distance to `target` becomes `distanceInFront`.
    void Start() override;
    void Update() override;
    // Along the input when it is longer than 0.01, else the target's forward.
    engine::Vector3 InputDirection() const;

private:
    void Place();
    bool placed_ = false;
    engine::Vector2 lastInput_;
    float inputYaw_ = 0;
};
