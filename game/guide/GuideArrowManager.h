#pragma once
// The guide arrow that leads the player to a registered entity during guide steps. Far from the
// target it lies on the ground 3.6 units from the player, pointing at the target; within the
// reach radius it hovers over the target at the asked height and bobs. One manager, made on first
// use; the arrow is made once from "guide_arrow" and only switched on and off.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/Singleton.h"

namespace engine::tween {
class Tween;
}

class GuideArrowManager : public EngineSingleton<GuideArrowManager> {
public:
    static constexpr const char* kArrowTemplate = "guide_arrow";
    static constexpr float kPointDistance = 3.6f;
    // What the guide last asked for.
    struct State {
        bool shown = false;
        int32_t targetId = 0;
        float height = 0;
        float radius = 0;
        int32_t shows = 0;  // ShowArrow calls so far
    };

    static void ShowArrow(int32_t targetId, float height, float radius);
    static void HideArrow();
    static State& Current() {
        static State state;
        return state;
    }
    static void Reset();

    const engine::Vector3 kNoTarget{9999, 9999, 9999};
    engine::Vector3 targetPosition = kNoTarget;
    engine::Vector3 pointingRotation{90, 180, 0};
    engine::Vector3 hoverRotation{0, 180, 0};
    float bobDuration = 0.6f;
    float bobAmplitude = 0.5f;
    engine::Ref<engine::GameObject> arrow;
    std::shared_ptr<engine::tween::Tween> bob;

    bool Hovering() const;
    void Update() override;
    void OnDestroy() override;

private:
    static GuideArrowManager& Get();
    void Show(int32_t targetId, float height, float radius);
    void Hide();
    void KillBob();
    void Point(const engine::Vector3& from);
    void Hover();

    engine::Vector3 lookPoint_;
    float height_ = 0, radius_ = 0;
    bool needsPointingRotation_ = true;
    bool warnedNoArrow_ = false;
};
