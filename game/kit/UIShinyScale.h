#pragma once
// Draws attention to an element: a shine, then a double pulse of `scaleTarget` (0.95 and back,
// twice, 0.15 s each step), then a 3.8 s pause, repeated without end.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
namespace tween {
class Sequence;
}
namespace ui {
class UIShiny;
}
}  // namespace engine

class UIShinyScale : public engine::Behaviour {
public:
    static constexpr float StepDuration = 0.15f;
    static constexpr float kPause = 3.8f;
    static constexpr float kPulseScale = 0.95f;

    engine::Ref<engine::ui::UIShiny> shinyEffect;
    engine::Ref<engine::Transform> scaleTarget;
    bool playOnStart = true;

    // Restarts the loop from its start.
    void Play();
    // Ends the loop and resets the shine.
    void Stop();
    bool IsPlaying() const;
    // Times the loop was started.
    int Plays() const { return plays_; }

    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::tween::Sequence> sequence_;
    int plays_ = 0;
};
