/*
 * Enter and exit both go through Switch, which acts only when the search up from the collider's
 * object finds a CharacterPlayer, then sets the camera object active or inactive.
 */
#include "game/survival/CameraChangeTrigger.h"

#include "game/survival/CharacterPlayer.h"

void CameraChangeTrigger::OnTriggerEnter(engine::Collider* other) { Switch(other, true); }

void CameraChangeTrigger::OnTriggerExit(engine::Collider* other) { Switch(other, false); }

void CameraChangeTrigger::Switch(engine::Collider* other, bool on) {
    if (!virCamera || !other || !other->GetGameObject()->GetComponentInParent<CharacterPlayer>()) return;
    virCamera->SetActive(on);
}
