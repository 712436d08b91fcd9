/*
 * Plays the prize machine's show as a chain of tweens. PlayEnter raises the machine, StartWork
 * pulls the lever and notes the time, and the animation's charging event starts the looping motion
 * and the dimming. ShowResult or StopWithoutResult then waits out the minimum work time and hands
 * over to Reveal, which restores the scene, settles the machine, drops capsules if there are
 * prizes and calls the stored callback. Each phase keeps its tween in a member so that a later
 * phase or OnDestroy can stop it. The scene class at the end switches cameras and forwards calls
 * to the machine.
 */
#include "game/gacha/CaptureGachaMachine.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShapes.h"
#include "foundation/kit/AnimationKit.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemKeys.h"
#include "game/kit/AudioController.h"
#include "game/gacha/WallBounce.h"
#include "game/kit/ViewCameraManager.h"

namespace tw = engine::tween;
using engine::Vector3;

namespace {

// Takes the handle by reference and empties it, so the member no longer refers to a stopped tween.
// An empty handle is accepted.
void Kill(std::shared_ptr<tw::Tween>& t) {
    if (t) t->Kill(false);
    t = nullptr;
}

void PlaySfx(const char* name) { AudioController::Instance().PlayOneShotSfx(name, 1.0f); }

// Each step reads the current scale again and replaces y alone, so x and z keep whatever values
// they have. The link ties the tween to the object's lifetime, since the lambdas hold a raw
// pointer.
tw::TweenPtr ScaleY(engine::Transform* t, float end, float duration, tw::Ease ease) {
    auto tween = tw::ToFloat([t] { return t->LocalScale().y; },
                             [t](const float& y) {
                                 Vector3 s = t->LocalScale();
                                 s.y = y;
                                 t->SetLocalScale(s);
                             },
                             end, duration);
    tween->SetEase(ease).SetLink(t->GetGameObject());
    return tween;
}

}  // namespace

// ---- walls ----

void CaptureGachaWallControl::Awake() {
    bouncers.clear();
    // Without a root the list stays empty, and enabling or disabling the bounce then does nothing.
    if (!wallRoot) return;
    for (auto* body : wallRoot->GetGameObject()->GetComponentsInChildren<engine::RigidBody>(true))
        if (body->shape == engine::RigidBody::Shape::Box)
            bouncers.emplace_back(body->GetGameObject()->AddComponent<WallBounce>());
}

void CaptureGachaWallControl::EnableBounce(float minForce, float maxForce) {
    for (auto& b : bouncers) {
        if (!b) continue;
        b->enabled = true;
        b->minForce = minForce;
        b->maxForce = maxForce;
    }
}

void CaptureGachaWallControl::DisableBounce() {
    for (auto& b : bouncers) {
        if (!b) continue;
        b->enabled = false;
        b->minForce = 0;
        b->maxForce = 0;
    }
}

// ---- machine ----

CaptureGachaMachine::CaptureGachaMachine() : random(std::make_shared<engine::RandomSource>()) {}
CaptureGachaMachine::~CaptureGachaMachine() = default;

// Recreates a source if the public member was set to null, so callers can use the reference
// without a check.
engine::IRandomSource& CaptureGachaMachine::Rng() {
    if (!random) random = std::make_shared<engine::RandomSource>();
    return *random;
}

// The charging phase is started by the animation and not by StartWork, so its timing follows the
// lever clip. Without the helper none of the three events is wired here.
void CaptureGachaMachine::Awake() {
    if (!animEventHelper) return;
    animEventHelper->RegisterEvent("Coin", [] { PlaySfx(kSfxCoin); });
    animEventHelper->RegisterEvent("Lever", [] { PlaySfx(kSfxLever); });
    animEventHelper->RegisterEvent("Charging", [this] { StartCharging(); });
}

// The charging handler captures this object, so it has to be unregistered along with stopping the
// tweens whose callbacks do the same.
void CaptureGachaMachine::OnDestroy() {
    if (animEventHelper) {
        for (const char* key : {"Coin", "Lever", "Charging"}) animEventHelper->UnregisterEvent(key);
    }
    KillLoops();
    Kill(resultWait_);
    Kill(enterTween_);
    Kill(revealTween_);
    ClearCapsules();
}

void CaptureGachaMachine::SetFace(bool excited) {
    if (machineEmoji[0]) machineEmoji[0]->SetActive(!excited);
    if (machineEmoji[1]) machineEmoji[1]->SetActive(excited);
}

// Stops the motion but does not reset the pose. Reveal brings scale, rotation and position back
// afterwards.
void CaptureGachaMachine::KillLoops() {
    Kill(bounceTween_);
    Kill(shakeTween_);
    Kill(swayTween_);
    Kill(lightTween_);
}

// Both lists are emptied together because an index in one refers to the same capsule in the other.
// Capsules that are already gone are skipped.
void CaptureGachaMachine::ClearCapsules() {
    for (auto& capsule : droppedCapsules_)
        if (capsule) engine::Destroy(capsule.Get());
    droppedCapsules_.clear();
    droppedRarities_.clear();
}

void CaptureGachaMachine::PlayEnter(Action onEntered) {
    SetFace(false);
    // Starting a new entrance stops the old one, and the old one's onEntered is then not called.
    Kill(enterTween_);
    auto timeline = tw::NewSequence();
    if (machine) {
        engine::Transform* m = machine.Get();
        if (machineEnterPoint) m->SetPosition(machineEnterPoint->Position());
        m->SetLocalScale({1, 0.9f, 1});
        // Read after the machine has been put at its entry point: without a final point the target
        // is that same height, and the machine only stretches without rising. The rise changes y
        // alone, so x and z stay those of the entry point until Reveal moves the machine.
        const float finalY = machineFinalPoint ? machineFinalPoint->Position().y : m->Position().y;
        auto rise = tw::ToFloat([m] { return m->Position().y; },
                                [m](const float& y) {
                                    Vector3 p = m->Position();
                                    p.y = y;
                                    m->SetPosition(p);
                                },
                                finalY, 0.7f);
        if (enterMoveCurve) rise->SetEase(enterMoveCurve);
        auto grow = ScaleY(m, 1.0f, 0.7f, tw::kDefaultEase);
        if (enterScaleCurve) grow->SetEase(enterScaleCurve);
        timeline->Insert(0, rise);
        timeline->Insert(0, grow);
    }
    // The prize balls are kicked about as the machine lands.
    auto landing = tw::NewSequence();
    // The kicks start at 0.49 s, while the 0.7 s rise is still running, and end at 0.79 s.
    // onEntered runs at that point, so the machine has already come to rest.
    landing->AppendInterval(0.49f);
    landing->AppendCallback([this] {
        if (wallControl) wallControl->EnableBounce(forceAmountMinOnDrop, forceAmountMaxOnDrop);
    });
    landing->AppendInterval(0.3f);
    landing->AppendCallback([this, onEntered = std::move(onEntered)] {
        if (wallControl) wallControl->DisableBounce();
        if (onEntered) onEntered();
    });
    timeline->Insert(0, landing);
    timeline->SetLink(GetGameObject());
    enterTween_ = timeline;
}

void CaptureGachaMachine::StartWork() {
    if (machineAnimator) machineAnimator->SetTrigger("Lever");
    // The start time is noted even without an animator, because both ways of ending the work
    // measure the minimum duration from it.
    workStartTime_ = engine::Time::RealtimeSinceStartup();
    working_ = true;
}

void CaptureGachaMachine::StartCharging() {
    // A repeated charging event would otherwise stack a second set of endless tweens on the same
    // transform.
    KillLoops();
    ParticleSystemKit::SafePlay(enterParticle.Get());
    SetFace(true);
    if (wallControl) wallControl->EnableBounce(forceAmountMinOnCharging, forceAmountMaxOnCharging);

    // Zoom, light and background are all inserted at time 0, so they change together over one
    // second. A missing part is left out without delaying the others.
    auto light = tw::NewSequence();
    if (machineCamera) {
        engine::Camera* cam = machineCamera.Get();
        auto t = tw::ToFloat([cam] { return cam->fieldOfView; }, [cam](const float& v) { cam->fieldOfView = v; },
                             zoomFieldOfView, 1.0f);
        light->Insert(0, t->SetEase(tw::Ease::InSine).shared_from_this());
    }
    if (sceneLight) {
        engine::Light* l = sceneLight.Get();
        auto t = tw::ToFloat([l] { return l->intensity; }, [l](const float& v) { l->intensity = v; }, 0.7f, 1.0f);
        light->Insert(0, t->SetEase(tw::Ease::InSine).shared_from_this());
    }
    if (bgMeshRenderer) {
        engine::Renderer* r = bgMeshRenderer.Get();
        auto t = tw::To<engine::Color>([r] { return r->OwnMaterial().color; },
                                       [r](const engine::Color& c) { r->OwnMaterial().color = c; }, bgMaterialDarkColor, 1.0f);
        light->Insert(0, t->SetEase(tw::Ease::InSine).shared_from_this());
    }
    light->SetLink(GetGameObject());
    lightTween_ = light;

    if (machine) {
        engine::Transform* m = machine.Get();
        // One pass takes 0.4 s, up to 1.05 and down to 0.95. Yoyo plays it backwards next, so the
        // scale does not jump between passes, and it goes on until KillLoops.
        auto bounce = tw::NewSequence();
        bounce->Append(ScaleY(m, 1.05f, 0.15f, tw::Ease::InSine));
        bounce->Append(ScaleY(m, 0.95f, 0.25f, tw::Ease::InSine));
        bounce->SetLoops(-1, tw::LoopType::Yoyo).SetLink(GetGameObject());
        bounceTween_ = bounce;
        // Shake drives position, sway drives rotation and bounce drives scale, so the three
        // endless tweens can run on one transform without overwriting each other.
        shakeTween_ = tw::DOShakePosition(m, shakeDuration, shakeStrength, shakeVibrato, shakeRandomness, false);
        shakeTween_->SetLoops(-1, tw::LoopType::Restart);
        swayTween_ = tw::DOLocalRotate(m, {0, rotateAngle, 0}, rotateDuration);
        swayTween_->SetEase(tw::Ease::InOutSine).SetLoops(-1, tw::LoopType::Yoyo);
    }
    // This delayed sound is not kept in a member, so KillLoops does not cancel it; the link ties
    // it to the machine object.
    tw::DelayedCall(sfxDelayTime, [] { PlaySfx(kSfxCharging); }, true)->SetLink(GetGameObject());
}

void CaptureGachaMachine::ShowResult(std::vector<public_::Item> items, Action onShown) {
    pendingRewards_ = std::move(items);
    onResultShown_ = std::move(onShown);
    // A wait already pending from an earlier call, with or without a result, is replaced, so the
    // latest call decides how the work ends.
    Kill(resultWait_);
    const double worked = engine::Time::RealtimeSinceStartup() - workStartTime_;
    // If the lever was pulled 1.0 s ago and the minimum is 2.6 s, the reveal waits another 1.6 s.
    // After 3 s the difference is negative and is clamped to 0, so the reveal is due at once.
    const float wait = static_cast<float>(std::max(static_cast<double>(workAnimMinTime) - worked, 0.0));
    resultWait_ = tw::DelayedCall(wait, [this] { Reveal(true); });
    resultWait_->SetLink(GetGameObject());
}

// Ends the work with the same minimum time as a result, so a failed draw does not cut the
// animation short. Prizes left from an earlier call stay stored but are not used, because
// Reveal(false) skips the drops.
void CaptureGachaMachine::StopWithoutResult(Action onStopped) {
    onStopped_ = std::move(onStopped);
    Kill(resultWait_);
    const double worked = engine::Time::RealtimeSinceStartup() - workStartTime_;
    const float wait = static_cast<float>(std::max(static_cast<double>(workAnimMinTime) - worked, 0.0));
    resultWait_ = tw::DelayedCall(wait, [this] { Reveal(false); });
    resultWait_->SetLink(GetGameObject());
}

void CaptureGachaMachine::Reveal(bool withDrops) {
    // Reveal is called from this very tween, so the handle is just released and not killed.
    resultWait_ = nullptr;
    Kill(revealTween_);
    ClearCapsules();
    auto seq = tw::NewSequence();

    // These tweens undo the charging look in parallel, while the bounce, shake and sway keep
    // running until the callback that follows.
    auto restore = tw::NewSequence();
    if (machineCamera) {
        engine::Camera* cam = machineCamera.Get();
        auto t = tw::ToFloat([cam] { return cam->fieldOfView; }, [cam](const float& v) { cam->fieldOfView = v; },
                             defaultFieldOfView, 0.5f);
        restore->Insert(0, t->SetEase(tw::Ease::OutSine).shared_from_this());
    }
    if (sceneLight) {
        engine::Light* l = sceneLight.Get();
        auto t = tw::ToFloat([l] { return l->intensity; }, [l](const float& v) { l->intensity = v; }, sceneLightIntensity,
                             0.5f);
        restore->Insert(0, t->SetEase(tw::Ease::OutSine).shared_from_this());
    }
    if (bgMeshRenderer) {
        engine::Renderer* r = bgMeshRenderer.Get();
        auto t = tw::To<engine::Color>([r] { return r->OwnMaterial().color; },
                                       [r](const engine::Color& c) { r->OwnMaterial().color = c; }, bgMaterialLightColor, 0.5f);
        restore->Insert(0, t->SetEase(tw::Ease::OutSine).shared_from_this());
    }
    // The restore lasts its 0.5 s even with nothing to restore.
    if (restore->Duration() < 0.5f) restore->AppendInterval(0.5f - restore->Duration());
    // The one-second dimming drives the same zoom, light and colour values as the restore, so it
    // must stop before the restore plays.
    Kill(lightTween_);
    seq->Append(restore);

    seq->AppendCallback([this] {
        ParticleSystemKit::SafeStop(enterParticle.Get());
        if (wallControl) wallControl->DisableBounce();
        // The charging bounce ends here too: the squash below takes the scale over.
        KillLoops();
    });

    if (machine) {
        engine::Transform* m = machine.Get();
        auto squash = tw::NewSequence();
        // The squash goes to 0.85, 1.15 and back to 1.0 in 0.4 s. The callback sits at the lowest
        // point, so the particles and the change of face coincide with the rebound.
        squash->Append(ScaleY(m, 0.85f, 0.15f, tw::kDefaultEase));
        squash->AppendCallback([this, withDrops] {
            if (withDrops) ParticleSystemKit::SafePlay(completeParticle.Get());
            SetFace(false);
        });
        squash->Append(ScaleY(m, 1.15f, 0.15f, tw::kDefaultEase));
        squash->Append(ScaleY(m, 1.0f, 0.1f, tw::kDefaultEase));
        seq->Append(squash);
        if (machineFinalPoint) {
            engine::Transform* target = machineFinalPoint.Get();
            // Both lambdas share this value. The getter stores the rotation when the tween asks
            // for its start value, and p then runs from 0 to 1 as the blend between that rotation
            // and the target's.
            auto from = std::make_shared<engine::Quaternion>();
            auto turn = tw::ToFloat([m, from] {
                                        *from = m->Rotation();
                                        return 0.0f;
                                    },
                                    [m, target, from](const float& p) {
                                        m->SetRotation(engine::Quaternion::Slerp(*from, target->Rotation(), p));
                                    },
                                    1.0f, 0.5f);
            turn->SetEase(tw::Ease::OutSine);
            auto move = tw::ToVector3([m] { return m->Position(); }, [m](const Vector3& p) { m->SetPosition(p); },
                                      target->Position(), 0.5f);
            move->SetEase(tw::Ease::OutSine);
            // Turn and move run alongside the squash but last 0.5 s against its 0.4 s. They remove
            // the offset and the angle that shake and sway left behind.
            seq->Join(turn);
            seq->Join(move);
        }
    } else {
        // Without a machine there is no squash to carry the change of face, so it gets its own
        // step.
        seq->AppendCallback([this] { SetFace(false); });
    }

    if (withDrops) {
        for (const auto& item : pendingRewards_) {
            // Rarity is looked up while the sequence is built, so the callback carries just a
            // number and does not depend on the stored prizes later.
            const int32_t rarity = ItemAssets::Rarity(ItemKeys::KeyOf(item));
            seq->AppendCallback([this, rarity] { DropCapsule(rarity); });
            // The gap runs from 0.6 s to just under 0.9 s; a roll of 0.5 gives 0.75 s. Each gap is
            // drawn here, before the first capsule falls.
            seq->AppendInterval(static_cast<float>(0.6 + 0.3 * Rng().NextDouble()));
        }
        // Leaves the last capsule an extra second before completion clears them all.
        seq->AppendInterval(1.0f);
    }

    seq->OnComplete([this, withDrops] {
        // The handle and the working flag are cleared before the callback, which therefore sees a
        // finished machine.
        revealTween_ = nullptr;
        working_ = false;
        // Moved into a local so that the callback can store a new one in the member while it runs.
        Action done = std::move(withDrops ? onResultShown_ : onStopped_);
        if (done) done();
        if (machineAnimator) machineAnimator->SetTrigger("Idle");
        // Comes after the callback, so the callback can still read the dropped capsules and their
        // rarities.
        ClearCapsules();
    });
    seq->SetLink(GetGameObject());
    revealTween_ = seq;
}

void CaptureGachaMachine::DropCapsule(int32_t rarity) {
    // A rarity outside the template list, or one with no valid template, gives no capsule, no
    // sound and no list entry. The gap after it in the sequence still passes.
    if (rarity < 0 || rarity >= static_cast<int32_t>(gachaTemplates.size())) return;
    const engine::Template& shape = gachaTemplates[rarity];
    if (!shape.IsValid() || !gachaContent) return;
    engine::GameObject* capsule = engine::Instantiate(shape, gachaContent.Get());
    if (auto* body = capsule->GetComponentInChildren<engine::RigidBody>()) {
        body->SetDrag(0.5f);
        const int32_t spin = Rng().Next(-5, 5);  // a whole number from -5 to 4
        body->AddTorque(Vector3::up * static_cast<float>(spin), engine::ForceMode::Force);
        // The direction is normalized, so every capsule gets an impulse of strength 1.
        body->AddForce(gachaContent->Forward().normalized(), engine::ForceMode::Impulse);
    }
    // Both lists grow here in the same step, which keeps their indexes matched.
    droppedCapsules_.emplace_back(capsule);
    droppedRarities_.push_back(rarity);
    PlaySfx(kSfxDrop);
}

// ---- scene ----

void CaptureGacha3DContent::Awake() {
    auto* cameras = ViewCameraManager::Instance();
    if (!mainCamera || !cameras) return;
    // Stacking the interface camera on this scene's camera keeps the interface drawn while Show
    // has the game camera switched off.
    if (engine::Camera* ui = cameras->GetCamera(CameraTag::UI)) mainCamera->AddToStack(ui);
}

void CaptureGacha3DContent::Show() {
    GetGameObject()->SetActive(true);
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, false);
}

// Must follow each Show, since this is what turns the game camera back on. It does so whatever the
// camera's state was before.
void CaptureGacha3DContent::Hide() {
    GetGameObject()->SetActive(false);
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, true);
}

void CaptureGacha3DContent::PlayEnter(CaptureGachaMachine::Action onEntered) {
    // Without a machine the callback is dropped and not called, so a caller waiting for it gets no
    // signal. PlayResult behaves the same way.
    if (gachaMachine) gachaMachine->PlayEnter(std::move(onEntered));
}

void CaptureGacha3DContent::PlayResult(std::vector<public_::Item> items, CaptureGachaMachine::Action onShown) {
    if (gachaMachine) gachaMachine->ShowResult(std::move(items), std::move(onShown));
}
