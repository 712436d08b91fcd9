#pragma once
// The breathing "continue" prompt of the stage promotion: the prompt scales 1 -> 1.1 -> 1 every
// second (in-sine, back and forth without end) for as long as the component lives; hiding the
// prompt does not stop it.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
namespace tween {
class Tween;
}
}  // namespace engine

class StagePromoContinueAnim : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> continueRect;

    void Awake() override;
    void OnDestroy() override;
    bool Pulsing() const;

private:
    std::shared_ptr<engine::tween::Tween> pulse_;
};
