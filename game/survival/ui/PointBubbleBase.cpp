/*
 * Turns a pointer press into a click on one world bubble: Update casts a ray, looks for a hit that
 * belongs to this bubble and carries a Button, then plays the press and runs ClickAction. Awake
 * has to come before the first press, as it records the scale PlayPress returns to.
 */
#include "game/survival/ui/PointBubbleBase.h"

#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/homeland/HomelandContext.h"
#include "game/phone/PhoneService.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/ui/CoreGameCanvas.h"

namespace tw = engine::tween;

PointBubbleBase::PointBubbleBase() : hits_(std::make_unique<engine::RaycastHit[]>(kHitCapacity)) {}
// Defined here because the header only forward-declares RaycastHit, and deleting the array needs
// the complete type.
PointBubbleBase::~PointBubbleBase() = default;

bool PointBubbleBase::IsInputBlocked() {
    if (auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>(); canvas && canvas->IsCoveredByDialog()) return true;
    return PhoneService::Instance().isShown;
}

void PointBubbleBase::Awake() { baseScale = GetTransform()->LocalScale(); }

void PointBubbleBase::PlayPress() {
    // Stops a press still running. The new one starts from the half-shrunk scale, but its targets
    // derive from baseScale, so quick taps do not shrink the bubble step by step.
    if (pressSequence_) std::exchange(pressSequence_, nullptr)->Kill(false);
    engine::Transform* t = GetTransform();
    auto s = tw::NewSequence();
    s->Append(tw::DOScale(t, baseScale * 0.9f, 0.1f));
    s->Append(tw::DOScale(t, baseScale, 0.1f));
    s->SetLink(GetGameObject());
    pressSequence_ = s;
}

engine::GameObject* PointBubbleBase::AddButton(engine::GameObject& bubble, engine::Vector3 size) {
    engine::GameObject* button = engine::GameObject::Create("Button", bubble.GetTransform());
    // Must be the layer in Update's ray mask, or taps miss the button.
    button->SetLayer(engine::LayerMask::NameToLayer(SceneCameraManager::kUiLayer));
    auto* box = button->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    button->AddComponent<engine::ui::Button>();
    return button;
}

void PointBubbleBase::Update() {
    if (!engine::Input::GetMouseButtonDown(0) || IsInputBlocked()) return;
    auto* cameras = SceneCameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->WorldCamera() : nullptr;
    if (!camera) return;
    static const int32_t uiMask = engine::LayerMask::GetMask({SceneCameraManager::kUiLayer});
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const int n = engine::Physics::RaycastNonAlloc(ray, hits_.get(), kHitCapacity, kRayLength, uiMask);
    // Several button colliders of this bubble may lie on the ray: the tap still acts once.
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = hits_[i].collider;
        engine::GameObject* go = c ? c->GetGameObject() : nullptr;
        // Each bubble casts its own ray, so hits on other bubbles are passed over and do not block
        // this one.
        if (!go || go->GetComponentInParent<PointBubbleBase>() != this || !go->GetComponent<engine::ui::Button>()) continue;
        PlayPress();
        // Comes last, with an immediate return, so nothing here touches the bubble after the
        // action has run.
        if (ClickAction) ClickAction();
        return;
    }
}

void PointBubbleBase::OnDestroy() {
    if (pressSequence_) std::exchange(pressSequence_, nullptr)->Kill(false);
}
