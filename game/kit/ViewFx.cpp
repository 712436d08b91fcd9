/*
 * Effects, sounds and haptics are only entered in the journal here, while pop-ins, punches and
 * shakes also move the object with tweens. PopIn and Punch share StartPunch, which keeps the
 * running punch and the rest pose in a Punching component on the object. Delayed steps hold weak
 * references: if the object is gone when one runs, it does nothing and `onEnd` is not called.
 */
#include "game/kit/ViewFx.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/EffectJournal.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "engine/tween/TweenShapes.h"

using engine::EffectJournal;

void ViewFx::PlayEffect(const std::string& name, engine::GameObject* at, engine::Vector3 offset, float scale) {
    EffectJournal::Add(EffectJournal::Kind::Effect, name, at ? at->Name() : std::string(), offset, scale);
}

void ViewFx::PlaySound(const std::string& name, const std::string& source, float volume) {
    EffectJournal::Add(EffectJournal::Kind::Sound, name, source, {}, volume);
}

namespace {
namespace tw = engine::tween;

// The punch running on an object, so that a new one starts from its rest pose.
struct Punching : engine::Behaviour {
    // Null when no punch runs; `scale` and `position` hold the rest pose while it is set.
    tw::SequencePtr sequence;
    engine::Vector3 scale{1, 1, 1}, position;
    // Killing leaves the transform wherever the punch had taken it, so the rest pose is written
    // back. Otherwise an object of scale 1 caught at 1.07 would have 1.07 recorded as its rest
    // scale by the next punch, and would drift with each restart.
    void Stop() {
        if (!sequence) return;
        std::exchange(sequence, nullptr)->Kill(false);
        GetTransform()->SetLocalScale(scale);
        GetTransform()->SetLocalPosition(position);
    }
    void OnDestroy() override {
        if (sequence) std::exchange(sequence, nullptr)->Kill(false);
    }
};

tw::SequencePtr StartPunch(engine::GameObject* go, float duration, engine::Vector3 scale, engine::Vector3 move, int scaleVibrato,
                           int moveVibrato, float elasticity) {
    auto* state = go->GetOrAddComponent<Punching>();
    // Must come before the pose is read below, so that the rest pose is recorded and not a point
    // in the middle of a punch.
    state->Stop();
    engine::Transform* t = go->GetTransform();
    state->scale = t->LocalScale();
    state->position = t->LocalPosition();
    auto seq = tw::NewSequence();
    seq->Append(tw::DOPunchScale(t, scale, duration, scaleVibrato, elasticity));
    // A zero `move` adds no position tween, which leaves the position free for other code during a
    // pure scale punch.
    if (move.x != 0 || move.y != 0 || move.z != 0) seq->Join(tw::DOPunchPosition(t, move, duration, moveVibrato, elasticity));
    seq->SetLink(go);
    engine::Ref<Punching> ref(state);
    // Once cleared, the next punch takes the pose of that moment as its rest, so the object may be
    // moved or rescaled between punches.
    seq->OnComplete([ref] {
        if (Punching* p = ref.Get()) p->sequence = nullptr;
    });
    state->sequence = seq;
    return seq;
}
}  // namespace

void ViewFx::PopIn(engine::GameObject* go, float duration, float delay, std::function<void()> onEnd) {
    if (!go) return;
    go->SetActive(false);
    engine::Ref<engine::GameObject> ref(go);
    engine::tween::DelayedCall(delay, [ref, duration, onEnd = std::move(onEnd)]() mutable {
        engine::GameObject* g = ref.Get();
        if (!g) return;
        g->SetActive(true);
        EffectJournal::Add(EffectJournal::Kind::Effect, "PopIn", g->Name(), {}, duration);
        StartPunch(g, duration, {0.1f, 0.1f, 0}, {0, 1, 0}, 6, 2, 1);
        // A timer of the punch's length, not the sequence's completion: if another Punch cuts this
        // one short, `onEnd` still comes at the planned time.
        engine::tween::DelayedCall(duration, [ref, onEnd = std::move(onEnd)] {
            if (ref.Get() && onEnd) onEnd();
        });
    });
}

void ViewFx::SquashPop(engine::GameObject* go, float delay, std::function<void()> onEnd) {
    if (!go) return;
    go->SetActive(false);
    engine::Ref<engine::GameObject> ref(go);
    engine::tween::DelayedCall(delay, [ref, onEnd = std::move(onEnd)]() mutable {
        engine::GameObject* g = ref.Get();
        if (!g) return;
        g->SetActive(true);
        // 0.3 is the sum of the three 0.1 s steps below; keep them in step.
        EffectJournal::Add(EffectJournal::Kind::Effect, "SquashPop", g->Name(), {}, 0.3f);
        engine::Transform* t = g->GetTransform();
        t->SetLocalScale({0, 0, 0});
        auto seq = tw::NewSequence();
        seq->Append(tw::DOScale(t, {1.2f, 0.8f, 1.2f}, 0.1f));
        seq->Append(tw::DOScale(t, {0.8f, 1.2f, 0.8f}, 0.1f));
        seq->Append(tw::DOScale(t, {1, 1, 1}, 0.1f));
        seq->SetLink(g);
        // Tied to completion, so a sequence killed early does not call `onEnd`, unlike the timer
        // in PopIn.
        seq->OnComplete([ref, onEnd = std::move(onEnd)] {
            if (ref.Get() && onEnd) onEnd();
        });
    });
}

void ViewFx::Punch(engine::GameObject* go, float duration, engine::Vector3 scale, engine::Vector3 move, int vibrato,
                   float elasticity) {
    if (!go) return;
    EffectJournal::Add(EffectJournal::Kind::Effect, "Punch", go->Name(), {}, duration);
    // One `vibrato` serves both scale and position here, where PopIn gives them 6 and 2.
    StartPunch(go, duration, scale, move, vibrato, vibrato, elasticity);
}

void ViewFx::Shake(engine::GameObject* go, float duration, float strength, int vibrato, float randomness) {
    if (!go) return;
    EffectJournal::Add(EffectJournal::Kind::Effect, "Shake", go->Name(), {}, duration);
    tw::DOShakePosition(go->GetTransform(), duration, strength, vibrato, randomness, true)->SetLink(go);
}

void ViewFx::Haptic(int ms) { EffectJournal::Add(EffectJournal::Kind::Haptic, "pulse", {}, {}, static_cast<float>(ms)); }
