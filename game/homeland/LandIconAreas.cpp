/*
 * Trigger callbacks show an icon canvas when a player character enters and hide it when one
 * leaves, while Update keeps the canvas turned to the game camera. Both callbacks go through the
 * virtual SetIconVisible, which lets the upgrade variant record presence and combine it with its
 * own condition.
 */
#include "game/homeland/LandIconAreas.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/survival/CameraFacing.h"
#include "game/survival/CharacterPlayer.h"
#include "game/kit/ViewCameraManager.h"

void FaceGameCamera(engine::Transform* target) {
    if (const engine::Quaternion* facing = TaggedCameraFacing(CameraTag::Game)) TurnToFacing(target, *facing);
}

void LandIconSphereArea::Awake() {
    if (auto* relay = GetGameObject()->GetComponent<TriggerRelay>()) relay->SetOnlyListener(this);
    SetIconVisible(false);
}

void LandIconSphereArea::Start() {
    auto* sphere = GetGameObject()->GetOrAddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = triggerRadius;
}

void LandIconSphereArea::SetIconVisible(bool visible) {
    if (iconCanvas) iconCanvas->SetActive(visible);
}

void LandIconSphereArea::FaceCamera() {
    if (iconCanvas) FaceGameCamera(iconCanvas->GetTransform());
}

void LandIconSphereArea::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    SetIconVisible(true);
    onPlayerEnter.Invoke();
}

void LandIconSphereArea::OnActorExit(Character* actor) {
    if (dynamic_cast<CharacterPlayer*>(actor)) SetIconVisible(false);
}

void BuildingUpgradeTipArea::SetIconVisible(bool inside) {
    // Presence is stored even while the condition fails, so a later RefreshIcon can show the icon
    // without a new entry.
    inside_ = inside;
    RefreshIcon();
}

void BuildingUpgradeTipArea::RefreshIcon() {
    // An unset ShowCondition keeps the icon hidden.
    if (iconCanvas) iconCanvas->SetActive(inside_ && ShowCondition && ShowCondition());
}
