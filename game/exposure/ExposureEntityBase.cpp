/*
 * Runs an exposure's looks and passes the player's comings and goings to its trigger. OnRegister
 * finds and initialises the trigger and starts the tweens; OnUnregister and OnDestroy both stop
 * them, since their callbacks hold a bare pointer to the mesh.
 */
#include "game/exposure/ExposureEntityBase.h"

#include <memory>

#include "engine/core/Transform.h"
#include "game/survival/ui/ItemRevealAnim.h"
#include "game/survival/CharacterPlayer.h"

void ExposureEntityBase::OnRegister() {
    ExposureEntity::OnRegister();
    trigger_ = GetGameObject()->GetComponentInChildren<ExposureTrigger>(true);
    if (trigger_) trigger_->Init(this);
    if (floatingAnim && meshRoot) {
        engine::Transform* mesh = meshRoot;
        // The angle is kept apart from the mesh, shared by the tween's getter and setter, because
        // it cannot be read back reliably from a rotation.
        auto turned = std::make_shared<float>(0.0f);
        const engine::Quaternion start = mesh->LocalRotation();
        spin_ = engine::tween::ToFloat([turned] { return *turned; },
                                [mesh, start, turned](const float& angle) {
                                    *turned = angle;
                                    // Each angle is applied to the starting rotation, so the
                                    // template's own tilt is kept and no error adds up over the
                                    // turns.
                                    mesh->SetLocalRotation(start * engine::Quaternion::Euler({0, angle, 0}));
                                },
                                360.0f, kSpinPeriod);
        // Linear easing keeps the speed even where the loop jumps from 360 back to 0, which is the
        // same pose.
        spin_->SetEase(engine::tween::Ease::Linear).SetLoops(-1).SetLink(mesh->GetGameObject());
        const float top = mesh->Position().y + kBobHeight;
        bob_ = engine::tween::ToFloat([mesh] { return mesh->LocalPosition().y; },
                               [mesh](const float& y) {
                                   auto p = mesh->LocalPosition();
                                   p.y = y;
                                   mesh->SetLocalPosition(p);
                               },
                               top, kBobTime);
        bob_->SetEase(engine::tween::Ease::InOutSine).SetLoops(-1, engine::tween::LoopType::Yoyo).SetLink(mesh->GetGameObject());
    }
    if (root) pop_ = ItemRevealAnim::TryPunchReveal(root->GetTransform(), kPopTime, 0, nullptr);
}

void ExposureEntityBase::StopAnimations() {
    // Each pointer is reset after the kill, so a second call finds nothing to do.
    for (auto* t : {&spin_, &bob_, &pop_}) {
        if (*t) (*t)->Kill();
        t->reset();
    }
}

void ExposureEntityBase::OnUnregister() {
    ExposureEntity::OnUnregister();
    StopAnimations();
}

void ExposureEntityBase::OnDestroy() { StopAnimations(); }

void ExposureEntityBase::OnActorEnter(Character* actor) {
    // Other characters are ignored, and a template without a trigger is allowed.
    if (trigger_ && dynamic_cast<CharacterPlayer*>(actor)) trigger_->OnPlayerEnter();
}

void ExposureEntityBase::OnActorExit(Character* actor) {
    if (trigger_ && dynamic_cast<CharacterPlayer*>(actor)) trigger_->OnPlayerExit();
}
