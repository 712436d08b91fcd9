/*
 * Animates the bobber with tween sequences and redraws the fishing line after updates. Casting and
 * reeling tween tweenPosition in local space, and WriteBobber copies each value to the bobber;
 * floating and biting write the bobber's world height directly. The one held sequence is killed
 * before a new one is stored, so two movements do not pull the bobber at once. Start must run
 * while the bobber still hangs at its resting pose, because reeling and resetting return it to the
 * pose read there.
 */
#include "game/fishing/FishRodController.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "game/kit/EffectPool.h"
#include "game/survival/CharacterPlayer.h"

namespace {
void Effect(const char* name, engine::Vector3 at) { EffectPool::Play(name, at, nullptr, 1); }
}  // namespace

void FishRodController::Start() {
    if (bobber) {
        restPosition = bobber->GetTransform()->LocalPosition();
        restEuler = bobber->GetTransform()->LocalEulerAngles();
    }
    tweenPosition = restPosition;
    if (tailParticle) tailParticle->SetActive(false);
}

// Resets just the stored value, not the bobber's transform. Cast and Reel read the transform again
// before they tween, so they do not depend on what is left here.
void FishRodController::OnDisable() { tweenPosition = restPosition; }

// The line from the rod to the bobber, drawn after all updates.
void FishRodController::LateUpdate() {
    if (!fishWire) return;
    fishWire->SetPositionCount(2);
    if (fishWireStartTransform) fishWire->SetPosition(0, fishWireStartTransform->Position());
    if (fishWireEndTransform) fishWire->SetPosition(1, fishWireEndTransform->Position());
    fishWire->startWidth = 0.01f;
    fishWire->endWidth = 0.01f;
}

bool FishRodController::Running() const { return sequence && sequence->IsActive(); }

void FishRodController::Kill() {
    if (sequence) sequence->Kill();
    // Dropping the pointer makes Running() report false until a new sequence is stored.
    sequence.reset();
}

void FishRodController::WriteBobber() {
    if (bobber) bobber->GetTransform()->SetLocalPosition(tweenPosition);
}

void FishRodController::Cast(Character* character, std::function<void()> landed) {
    Kill();
    // Without a bobber or both anchors there is nothing to animate, so landed is called at once,
    // before Cast returns, and the caller's flow still goes on. No splash is played in that case.
    if (!bobber || !startPoint || !endPoint) {
        if (landed) landed();
        return;
    }
    bobber->SetActive(true);
    const bool player = dynamic_cast<CharacterPlayer*>(character) != nullptr;
    // Starts from where the bobber is now, so a cast that interrupts another movement does not
    // jump.
    tweenPosition = bobber->GetTransform()->LocalPosition();
    // Halfway between the anchors: (0, 2, 0) and (0, 0, 4) give (0, 1, 2). The result is written
    // as the bobber's local position, so the anchors' local positions must be meant in the space
    // of the bobber's parent.
    const engine::Vector3 mid = (startPoint->LocalPosition() + endPoint->LocalPosition()) / 2.0f;
    const engine::Vector3 end = endPoint->LocalPosition();
    auto seq = engine::tween::NewSequence();
    auto leg = [this](engine::Vector3 to, float d) {
        auto t = engine::tween::ToVector3([this] { return tweenPosition; }, [this](const engine::Vector3& v) { tweenPosition = v; WriteBobber(); },
                                          to, d);
        t->SetEase(engine::tween::Ease::Linear);
        return t;
    };
    // Two straight legs and a short pause: about 0.717 s in all for the player and 1.05 s for
    // others before landed is called.
    seq->Append(leg(mid, player ? 0.466669f : 0.5f));
    seq->Append(leg(end, player ? 0.200001f : 0.5f));
    seq->AppendInterval(0.05f);
    // endPoint is read again on landing, so the splash appears where it is then, not where it was
    // at the cast.
    seq->OnComplete([this, landed = std::move(landed)] {
        Effect("BigSplash", endPoint ? endPoint->Position() : engine::Vector3{});
        if (landed) landed();
    });
    seq->SetLink(this);
    sequence = seq;
}

void FishRodController::Reel() {
    Kill();
    SetTailActive(false);
    if (!bobber || !startPoint || !endPoint) return;
    Effect("WaterSplash_Out", bobber->GetTransform()->Position());
    tweenPosition = bobber->GetTransform()->LocalPosition();
    const engine::Vector3 mid = (startPoint->LocalPosition() + endPoint->LocalPosition()) / 2.0f;
    engine::Transform* b = bobber->GetTransform();
    auto seq = engine::tween::NewSequence();
    auto first = engine::tween::ToVector3([this] { return tweenPosition; }, [this](const engine::Vector3& v) { tweenPosition = v; WriteBobber(); },
                                          mid, 0.466669f);
    first->SetEase(engine::tween::Ease::Linear);
    seq->Append(first);
    // The bobber is hidden at the midpoint and travels the last leg unseen. Cast switches it on
    // again.
    seq->AppendCallback([this] {
        if (bobber) bobber->SetActive(false);
    });
    auto second = engine::tween::ToVector3([this] { return tweenPosition; }, [this](const engine::Vector3& v) { tweenPosition = v; WriteBobber(); },
                                           restPosition, 0.200001f);
    second->SetEase(engine::tween::Ease::Linear);
    seq->Append(second);
    auto turn = engine::tween::ToVector3([b] { return b->LocalEulerAngles(); }, [b](const engine::Vector3& e) { b->SetLocalEulerAngles(e); },
                                         engine::Vector3{1, 0, 0}, 0.333335f);
    turn->SetEase(engine::tween::Ease::Linear);
    // The turn starts together with the second leg but lasts longer, 0.333335 s against 0.200001
    // s. The reel therefore ends after about 0.8 s, and only then does ResetBobber replace the (1,
    // 0, 0) angles with the resting ones.
    seq->Join(turn);
    seq->OnComplete([this] { ResetBobber(); });
    seq->SetLink(this);
    sequence = seq;
}

void FishRodController::Float() {
    if (!bobber) return;
    const engine::Vector3 water = GetWaterPoint();
    Kill();
    engine::Transform* b = bobber->GetTransform();
    auto seq = engine::tween::NewSequence();
    // Changes world y alone and reads x and z afresh at each step, so sideways movement from
    // elsewhere is kept.
    auto height = [b](float to, float d) {
        return engine::tween::ToFloat([b] { return b->Position().y; },
                                      [b](const float& y) {
                                          engine::Vector3 p = b->Position();
                                          p.y = y;
                                          b->SetPosition(p);
                                      },
                                      to, d);
    };
    seq->Append(height(water.y - 0.1f, 0.8f));
    seq->AppendCallback([water] { Effect("WaterRipples_Stationairy", water); });
    seq->Append(height(water.y + 0.1f, 0.8f));
    seq->AppendCallback([water] { Effect("WaterRipples_Stationairy", water); });
    // With water at y = 2 the bobber goes to 1.9, then 2.1, and back again. The loop has no end,
    // so it runs until another operation kills it or its link ends it.
    seq->SetLoops(-1, engine::tween::LoopType::Yoyo);
    seq->SetLink(this);
    sequence = seq;
}

void FishRodController::Bite() {
    if (!bobber) return;
    engine::Transform* b = bobber->GetTransform();
    Effect("WaterRipples_StationairyDeep", b->Position());
    Kill();
    // With water at y = 2 the bobber drops to 1.7. Nothing here brings it up again; it stays down
    // until something else moves it.
    const float to = GetWaterPoint().y - 0.3f;
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::ToFloat([b] { return b->Position().y; },
                                       [b](const float& y) {
                                           engine::Vector3 p = b->Position();
                                           p.y = y;
                                           b->SetPosition(p);
                                       },
                                       to, 0.15f));
    seq->SetLink(this);
    sequence = seq;
}

void FishRodController::SetTailActive(bool active) {
    // Skips the call when the state already matches, since a biting fish asks for this on each
    // tick.
    if (tailParticle && tailParticle->ActiveSelf() != active) tailParticle->SetActive(active);
}

void FishRodController::ResetBobber() {
    if (!bobber) return;
    bobber->GetTransform()->SetLocalPosition(restPosition);
    bobber->GetTransform()->SetLocalEulerAngles(restEuler);
}

// Converts endPoint's local position through the bobber's parent, the same space Cast writes in,
// so the result is the world point where a cast ends. With no parent the local position serves as
// the world one. Without endPoint it falls back to the bobber's position, and without either to
// zero.
engine::Vector3 FishRodController::GetWaterPoint() const {
    if (!endPoint) return bobber ? bobber->GetTransform()->Position() : engine::Vector3{};
    engine::Transform* parent = bobber ? bobber->GetTransform()->Parent() : nullptr;
    return parent ? parent->TransformPoint(endPoint->LocalPosition()) : endPoint->LocalPosition();
}
