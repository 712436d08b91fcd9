/*
 * Works on the animator, points or effect passed in and keeps nothing between calls. Both trigger
 * setters end in the integer form, which clears what is pending before it sets. The path functions
 * sample the matching curve function, and a null animator or effect is ignored.
 */
#include "foundation/kit/AnimationKit.h"

void AnimationKit::ResetAllActiveTriggers(engine::Animator* animator) {
    if (!animator) return;
    // GetBool tells whether a trigger is still pending; parameters of other types are left alone.
    for (const auto& p : animator->parameters())
        if (p.type == engine::AnimatorControllerParameterType::Trigger && animator->GetBool(p.nameHash))
            animator->ResetTrigger(p.nameHash);
}

void AnimationKit::SmartSetTrigger(engine::Animator* animator, std::string_view trigger) {
    SmartSetTrigger(animator, engine::Animator::StringToHash(trigger));
}

void AnimationKit::SmartSetTrigger(engine::Animator* animator, int32_t triggerId) {
    if (!animator) return;
    // Clearing must come first: done after SetTrigger, it would wipe the new trigger too.
    ResetAllActiveTriggers(animator);
    animator->SetTrigger(triggerId);
}

engine::Vector3 AnimationKit::Bezier2(engine::Vector3 s, engine::Vector3 c, engine::Vector3 e, float t) {
    const float u = 1 - t;
    // The weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
    return s * (u * u) + c * (2 * t * u) + e * (t * t);
}

engine::Vector3 AnimationKit::Bezier3(engine::Vector3 s, engine::Vector3 c1, engine::Vector3 c2, engine::Vector3 e, float t) {
    const float u = 1 - t;
    return s * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + e * (t * t * t);
}

std::array<engine::Vector3, 5> AnimationKit::Bezier2Path(engine::Vector3 s, engine::Vector3 c, engine::Vector3 e) {
    std::array<engine::Vector3, 5> out;
    for (int i = 0; i < 5; ++i) out[i] = Bezier2(s, c, e, 0.2f * static_cast<float>(i + 1));
    // At exactly t = 1, u is 0 and the path ends on e, however 0.2f * 5 rounds.
    out[4] = Bezier2(s, c, e, 1.0f);
    return out;
}

std::array<engine::Vector3, 5> AnimationKit::Bezier3Path(engine::Vector3 s, engine::Vector3 c1, engine::Vector3 c2, engine::Vector3 e) {
    std::array<engine::Vector3, 5> out;
    for (int i = 0; i < 5; ++i) out[i] = Bezier3(s, c1, c2, e, 0.2f * static_cast<float>(i + 1));
    out[4] = Bezier3(s, c1, c2, e, 1.0f);
    return out;
}

void ParticleSystemKit::SafeStop(engine::ParticleSystem* effect) {
    if (!effect || !effect->IsAlive()) return;
    effect->Clear(true);
    effect->Stop(true);
}

void ParticleSystemKit::SafePlay(engine::ParticleSystem* effect) {
    if (!effect || !effect->IsAlive()) return;
    effect->Clear(true);
    effect->Stop(true);
    effect->Play(true);
}
