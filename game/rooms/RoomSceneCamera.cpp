/*
 * Drives the room's view through virtual cameras ranked by priority: a main one the player pans
 * and zooms, and focus ones that look at chosen objects. Panning changes just a target position,
 * which the main camera eases towards in Update. FocusOn switches between the two: locking stops
 * touch and follow while a focus group is raised, and unlocking lowers the groups and sends the
 * main camera home. Create has to run before the view is used, so both Update and ResetView call
 * it.
 */
#include "game/rooms/RoomSceneCamera.h"

#include <algorithm>
#include <limits>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/VirtualCamera.h"
#include "foundation/kit/ScreenKit.h"
#include "game/kit/InputTextUtil.h"
#include "game/kit/ViewCameraManager.h"

namespace tw = engine::tween;

namespace {
// The point taken into the box's space, each axis held within centre ± half size, and back.
engine::Vector3 ClampToBounds(const engine::BoxCollider& box, const engine::Vector3& point) {
    // Clamping along the box's own axes keeps the limits right for a rotated box; with centre 0
    // and size 10, a local x of 7 becomes 5. The size must not be negative, as std::clamp needs
    // low <= high.
    const engine::Transform* t = box.GetTransform();
    engine::Vector3 local = t->InverseTransformPoint(point);
    const engine::Vector3 half = box.size * 0.5f;
    local.x = std::clamp(local.x, box.center.x - half.x, box.center.x + half.x);
    local.y = std::clamp(local.y, box.center.y - half.y, box.center.y + half.y);
    local.z = std::clamp(local.z, box.center.z - half.z, box.center.z + half.z);
    return t->TransformPoint(local);
}
}  // namespace

// --- focus cameras

void TargetGroupInfo::Setup(const std::vector<engine::GameObject*>& objects, int32_t priority) {
    // Puts one marker at each object's present position, so a piece that moves later is not
    // followed. Earlier markers are reused and the surplus is switched off: going from 3 objects
    // to 2 leaves the third inactive. The objects must not be null.
    auto& members = targetGroup->m_Targets;
    for (size_t i = 0; i < objects.size(); ++i) {
        const engine::Vector3 at = objects[i]->GetTransform()->Position();
        if (i < members.size() && members[i].target) {
            engine::Transform* t = members[i].target.Get();
            t->GetGameObject()->SetActive(true);
            t->SetPosition(at);
            continue;
        }
        engine::GameObject* temp = engine::GameObject::Create("tempTrans", GetTransform());
        temp->GetTransform()->SetPosition(at);
        if (i < members.size())
            members[i] = {engine::Ref<engine::Transform>(temp->GetTransform()), 1, 1};
        else
            targetGroup->AddMember(temp->GetTransform(), 1, 1);
    }
    for (size_t i = objects.size(); i < members.size(); ++i)
        if (engine::Transform* t = members[i].target.Get()) t->GetGameObject()->SetActive(false);
    SetPriority(priority);
}

void TargetGroupInfo::SetPriority(int32_t priority) {
    if (lookAtCamera) lookAtCamera->priority = priority;
}

void CameraTargetGroupController::RegisterTemplate() {
    engine::Template::Register(kTargetGroupTemplate, [](engine::GameObject& root) {
        auto* info = root.AddComponent<TargetGroupInfo>();
        engine::GameObject* group = engine::GameObject::Create("TargetGroup", root.GetTransform());
        info->targetGroup = group->AddComponent<engine::CameraTargetGroup>();
        engine::GameObject* cam = engine::GameObject::Create("LookAtCamera", root.GetTransform());
        info->lookAtCamera = cam->AddComponent<engine::VirtualCamera>();
        info->lookAtCamera->lookAt = engine::Ref<engine::Transform>(group->GetTransform());
        info->lookAtCamera->priority = kReleasedPriority;
    });
}

void CameraTargetGroupController::Focus(const std::vector<engine::GameObject*>& objects) {
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](TargetGroupInfo* g) { return !engine::Ref<TargetGroupInfo>(g); }),
                 groups.end());
    if (groups.size() >= kMaxKept) {
        // New groups join at the back, so the front is the oldest; its pointer has to leave the
        // list together with the object.
        engine::DestroyImmediate(groups.front()->GetGameObject());
        groups.erase(groups.begin());
    }
    if (targetGroupInfoPre == kTargetGroupTemplate && !engine::Template::IsRegistered(targetGroupInfoPre))
        RegisterTemplate();
    engine::GameObject* go = engine::Instantiate(targetGroupInfoPre, GetTransform());
    auto* info = go->GetComponent<TargetGroupInfo>();
    if (!info || !info->targetGroup) {
        engine::Destroy(go);
        return;
    }
    ++priorityCounter;
    info->Setup(objects, priorityCounter);
    groups.push_back(info);
}

void CameraTargetGroupController::Release() {
    // Restarting the counter works because each living group is lowered as well; one left at base
    // + 3 would outrank the next focus at base + 1.
    priorityCounter = kBasePriority;
    for (TargetGroupInfo* g : groups)
        if (engine::Ref<TargetGroupInfo>(g)) g->SetPriority(kReleasedPriority);
}

// --- room camera

RoomSceneCamera* RoomSceneCamera::Build(engine::Transform* parent, const engine::Vector3& home, float fieldOfView,
                                        const engine::Vector3& bounds) {
    engine::GameObject* root = engine::GameObject::Create("RoomSceneCamera", parent);
    auto* cam = root->AddComponent<RoomSceneCamera>();
    cam->sceneCamera = engine::GameObject::Create("SceneCamera", root->GetTransform())->AddComponent<engine::Camera>();
    engine::GameObject* main = engine::GameObject::Create("MainVirtualCamera", root->GetTransform());
    main->GetTransform()->SetPosition(home);
    cam->virtualCamera = main->AddComponent<engine::VirtualCamera>();
    cam->virtualCamera->aim = engine::VirtualCamera::Aim::DoNothing;
    cam->virtualCamera->followOffset = {0, 0, 0};
    cam->virtualCamera->fieldOfView = fieldOfView;
    cam->virtualCamera->priority = kMainPriority;
    cam->virtualCameraTrans = main->GetTransform();
    engine::GameObject* box = engine::GameObject::Create("Bounds", root->GetTransform());
    box->GetTransform()->SetPosition(home);
    cam->virtualCameraBoundsNormal = box->AddComponent<engine::BoxCollider>();
    cam->virtualCameraBoundsNormal->size = bounds;
    cam->groupController =
        engine::GameObject::Create("Focus", root->GetTransform())->AddComponent<CameraTargetGroupController>();
    return cam;
}

void RoomSceneCamera::Create() {
    // Runs once: SetFieldOfView below writes the scaled angle back into the virtual camera, so a
    // second pass would scale it again.
    if (created_) return;
    created_ = true;
    homePosition = targetPosition = virtualCameraTrans->Position();
    const float aspect = ScreenKit::GetAspectRatio();
    // A narrower screen gets a wider angle: at half the reference aspect, 30 becomes 60 and the
    // lower limit 30. An aspect of zero or less counts as the reference.
    defaultFov = virtualCamera->fieldOfView * kReferenceAspect / (aspect > 0 ? aspect : kReferenceAspect);
    minFov = defaultFov * 0.5f;
    SetFieldOfView(defaultFov);
    baseBoundsWidth = virtualCameraBoundsNormal->size.x;
    AttachUiCamera();
}

void RoomSceneCamera::AttachUiCamera() {
    auto* cameras = ViewCameraManager::Instance();
    engine::Camera* ui = cameras ? cameras->GetCamera(CameraTag::UI) : nullptr;
    if (!ui || !sceneCamera || ui == sceneCamera) return;
    sceneCamera->GetGameObject()->GetOrAddComponent<CameraEntity>()->AddToStack(ui);
}

void RoomSceneCamera::OnDestroy() {
    // The tween's callbacks hold `this`, so it must not outlive the camera.
    if (fovTween) fovTween->Kill(false);
}

float RoomSceneCamera::FieldOfView() const { return virtualCamera->fieldOfView; }
float RoomSceneCamera::BoundsWidth() const { return virtualCameraBoundsNormal->size.x; }

void RoomSceneCamera::SetFieldOfView(float f) {
    virtualCamera->fieldOfView = f;
    // The real camera is set directly just while the main virtual camera is live; otherwise the
    // angle is stored in the virtual camera alone.
    if (sceneCamera && engine::VirtualCamera::Live() == virtualCamera) sceneCamera->fieldOfView = f;
}

void RoomSceneCamera::Update() {
    Create();
    if (locked) return;
    HandleTouches();
    FollowTarget();
}

void RoomSceneCamera::ResetView(bool instant) {
    Create();
    if (fovTween) fovTween->Kill(false);
    fovTween = nullptr;
    // Without `instant` the way home is left to FollowTarget, which needs Update to run unlocked;
    // the tween covers just the angle.
    targetPosition = homePosition;
    if (instant) {
        SetFieldOfView(defaultFov);
        virtualCameraTrans->SetPosition(homePosition);
        // Leftover speed would otherwise carry into the next SmoothDamp.
        velocity = {0, 0, 0};
        return;
    }
    fovTween = tw::ToFloat([this] { return FieldOfView(); }, [this](const float& f) { SetFieldOfView(f); },
                           defaultFov, kFovTweenTime);
    fovTween->SetLink(GetGameObject());
}

void RoomSceneCamera::FocusOn(bool lock, const std::vector<engine::GameObject*>& objects) {
    locked = lock;
    if (lock && !objects.empty()) {
        groupController->Focus(objects);
        return;
    }
    groupController->Release();
    ResetView(false);
}

void RoomSceneCamera::HandleTouches() {
    const int32_t count = engine::Input::touchCount();
    if (count == 0) return;
    if (count == 1) {
        HandleSingleTouch(engine::Input::GetTouch(0));
        return;
    }
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const engine::Touch t1 = engine::Input::GetTouch(1);
    // A finger that has just landed makes the stored pair stale, so that frame only records
    // positions; comparing them would make the zoom jump.
    if (t0.phase != engine::TouchPhase::Began && t1.phase != engine::TouchPhase::Began) {
        // The finger that stays down takes over the pan from its own position, so the view does
        // not leap when the other lifts.
        if (t1.phase == engine::TouchPhase::Ended) lastTouch = t0.position;
        if (t0.phase == engine::TouchPhase::Ended) lastTouch = t1.position;
        const float now = (t0.position - t1.position).magnitude();
        const float before = (previousTouch0.position - previousTouch1.position).magnitude();
        Zoom((now - before) * kPinchScale);
    }
    previousTouch0 = t0;
    previousTouch1 = t1;
}

void RoomSceneCamera::HandleSingleTouch(const engine::Touch& touch) {
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            // A touch that begins over the UI starts no pan, since Moved is acted on just while
            // `dragging` is set.
            if (InputTextUtil::IsScreenPointOverUi(touch.position.x, touch.position.y)) return;
            dragging = true;
            lastTouch = touch.position;
            if (fovTween) fovTween->Kill(false);
            fovTween = nullptr;
            break;
        case engine::TouchPhase::Moved:
            if (dragging) Pan(touch.position);
            break;
        case engine::TouchPhase::Ended:
            dragging = false;
            break;
        default:
            break;
    }
}

void RoomSceneCamera::Pan(const engine::Vector2& p) {
    // The target moves against the finger: at a sensitivity of 0.01, a drag of 100 to the right
    // shifts it by -1 in x.
    targetPosition.x -= (p.x - lastTouch.x) * dragSensitivity;
    targetPosition.y -= (p.y - lastTouch.y) * dragSensitivity;
    lastTouch = p;
    // Clamping the target itself keeps overshoot from piling up, so turning back at an edge takes
    // effect at once.
    targetPosition = ClampToBounds(*virtualCameraBoundsNormal, targetPosition);
}

void RoomSceneCamera::Zoom(float d) {
    float f = FieldOfView();
    const float wanted = std::clamp(f - d, minFov, defaultFov);
    // The share of the way covered grows with frame time: from 60 with `d` 10 at 0.02 s, 20% of
    // the way to 50 gives 58. The cap of 1 keeps a long frame from overshooting.
    f += (wanted - f) * std::clamp(engine::Time::DeltaTime() * 10.0f, 0.0f, 1.0f);
    SetFieldOfView(f);
    // Zooming in widens the pan range: at half the default angle a base width of 10 becomes 20,
    // the upper limit, and at the default angle it is 10 again.
    virtualCameraBoundsNormal->size.x =
        std::clamp(baseBoundsWidth * defaultFov / f, baseBoundsWidth, 2 * baseBoundsWidth);
}

void RoomSceneCamera::FollowTarget() {
    const engine::Vector3 at = virtualCameraTrans->Position();
    // Within 0.01 the camera rests where it is. `velocity` is kept between frames because
    // SmoothDamp continues from the speed of its last step.
    if ((at - targetPosition).magnitude() <= 0.01f) return;
    virtualCameraTrans->SetPosition(engine::Vector3::SmoothDamp(at, targetPosition, velocity, smoothTime,
                                                                std::numeric_limits<float>::infinity(),
                                                                engine::Time::DeltaTime()));
}
