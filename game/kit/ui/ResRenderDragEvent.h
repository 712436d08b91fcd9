#pragma once
// Turns a 3D model shown in the interface by dragging: a drag to the right turns it to the left
// about the world up axis; released, it waits 3 s and turns back to where it stood at Init. A new
// press cancels the return under way.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Transform;
namespace tween {
class Sequence;
}
}  // namespace engine

class ResRenderDragEvent : public engine::Behaviour,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IPointerUpHandler {
public:
    static constexpr float kRecoverWait = 3.f;

    float recoverDuration = 0.5f;
    float rotateSpeed = 0.3f;  // degrees per pixel
    std::shared_ptr<engine::tween::Sequence> recoverSequence;
    engine::Quaternion initialRotation = engine::Quaternion::identity;
    engine::Ref<engine::Transform> rotateTransform;

    void Init(engine::Transform* t);
    void Reset();

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDestroy() override { KillRecover(); }

private:
    void KillRecover();
};
