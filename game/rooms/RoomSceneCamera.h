#pragma once
// The room scene's camera. One finger pans the main virtual camera (against the finger, held in
// its bounds box), two fingers zoom it between half its default lens and the default; a focus
// hands the view to a new look-at camera of a higher priority that frames the given objects, a
// release drops every focus camera below the main one and glides home. While locked, touches are
// ignored and the camera does not glide.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class VirtualCamera;
class CameraTargetGroup;
class BoxCollider;
}  // namespace engine

class TargetGroupInfo : public engine::Behaviour {
public:
    engine::VirtualCamera* lookAtCamera = nullptr;
    engine::CameraTargetGroup* targetGroup = nullptr;

    void Setup(const std::vector<engine::GameObject*>& objects, int32_t priority);
    void SetPriority(int32_t priority);
};

class CameraTargetGroupController : public engine::Behaviour {
public:
    static constexpr const char* kTargetGroupTemplate = "Room/TargetGroupInfo";
    static constexpr int32_t kReleasedPriority = 99;
    static constexpr int32_t kBasePriority = 100;
    static constexpr size_t kMaxKept = 4;
    // Registers the focus camera's template (a look-at camera on a target group; built in code).
    static void RegisterTemplate();

    std::string targetGroupInfoPre = kTargetGroupTemplate;
    std::vector<TargetGroupInfo*> groups;  // oldest first
    int32_t priorityCounter = kBasePriority;

    void Focus(const std::vector<engine::GameObject*>& objects);
    void Release();
};

class RoomSceneCamera : public engine::Behaviour {
public:
    static constexpr float kReferenceAspect = 0.5625f;  // 9:16
    static constexpr float kFovTweenTime = 0.4f;
    static constexpr float kPinchScale = 0.125f;
    static constexpr int32_t kMainPriority = 100;
    // The camera rig under `parent`: a render camera, the main virtual camera with the given lens
    // at `home`, its bounds box of `bounds` size around `home`, and a focus controller.
    static RoomSceneCamera* Build(engine::Transform* parent, const engine::Vector3& home, float fieldOfView,
                                  const engine::Vector3& bounds);

    engine::Camera* sceneCamera = nullptr;
    engine::VirtualCamera* virtualCamera = nullptr;
    engine::Transform* virtualCameraTrans = nullptr;
    CameraTargetGroupController* groupController = nullptr;
    engine::BoxCollider* virtualCameraBoundsNormal = nullptr;
    float dragSensitivity = 0.005f;
    float smoothTime = 0.15f;
    engine::Vector3 homePosition;
    engine::Vector3 targetPosition;
    engine::Vector2 lastTouch;
    float baseBoundsWidth = 0;
    float defaultFov = 0;
    float minFov = 15;
    bool dragging = false;
    bool locked = false;
    engine::Vector3 velocity;
    engine::tween::TweenPtr fovTween;
    engine::Touch previousTouch0, previousTouch1;

    // Reads the home view and corrects the lens for the screen; runs once, before the first frame.
    void Create();
    void Start() override { Create(); }
    void Update() override;
    void OnDestroy() override;

    // Stacks the interface camera over `sceneCamera` once; nothing without the camera registry.
    void AttachUiCamera();
    void ResetView(bool instant);
    void FocusOn(bool lock, const std::vector<engine::GameObject*>& objects);
    void SetLocked(bool lock) { locked = lock; }
    float FieldOfView() const;
    float BoundsWidth() const;

    void Zoom(float d);

private:
    void HandleTouches();
    void HandleSingleTouch(const engine::Touch& touch);
    void Pan(const engine::Vector2& p);
    void FollowTarget();
    void SetFieldOfView(float f);
    bool created_ = false;
};
