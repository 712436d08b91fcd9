#pragma once
// Points the player at an element: a bobbing arrow over the element's widget root and the guide
// camera's visit of the element. The arrow is made once from "guide_arrow" and parked out of view
// (at `parkPosition`) when the visit ends, to be reused by the next call.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine::tween {
class Tween;
}

class TargetIndicatorController : public engine::Behaviour {
public:
    static constexpr const char* kArrowTemplate = "guide_arrow";

    engine::Ref<engine::GameObject> arrow;
    std::shared_ptr<engine::tween::Tween> bob;
    float bobDuration = 0.6f;
    float bobHeight = 0.5f;
    engine::Vector3 arrowEuler{0, 180, 0};
    engine::Vector3 parkPosition{9999, 9999, 9999};
    int32_t pointedAt = 0;  // the element last pointed at

    virtual void Init() {}
    virtual void Shutdown();
    virtual void PointAt(int32_t elementId);
    void OnDestroy() override;

private:
    void Park();
    void Bob(engine::GameObject* uiRoot);
    bool warnedNoArrow_ = false;
};
