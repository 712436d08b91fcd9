/*
 * Plays a particle effect, fades it out and brings it back to its recorded look. Capture stores
 * the starting values, and both Restore and the fade work from them, so it has to run before
 * anything lowers emission, trails or materials. WindDown joins all its tweens into one sequence
 * whose completion releases the object. Play kills that sequence first, so an effect can be
 * started again halfway through its fade.
 */
#include "game/items/SimulateEffect.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"

namespace {
// A colour the material lacks reads as alpha 0; find is used so that the lookup adds no entry.
float Alpha(const engine::Material& m, int32_t id) {
    auto it = m.colors.find(id);
    return it == m.colors.end() ? 0.0f : it->second.a;
}
void SetAlpha(engine::Material& m, int32_t id, float a) {
    auto it = m.colors.find(id);
    if (it != m.colors.end()) it->second.a = a;
}
}  // namespace

void SimulateEffect::Awake() {
    if (!particleSystems.empty() || !alphaParticleSystems.empty() || !trailRenders.empty()) Capture();
}

// The lists are cleared first, so a second call replaces the records instead of doubling them. A
// call during a wind-down would record half-faded values as the ones to restore.
void SimulateEffect::Capture() {
    captured_ = true;
    particleData.clear();
    trailData.clear();
    mainColorEntries.clear();
    floatEntries.clear();
    tintColorEntries.clear();
    for (engine::ParticleSystem* p : particleSystems)
        if (p) particleData.push_back({engine::Ref<engine::ParticleSystem>(p), p->emission.rateOverTime, p->emission.rateOverDistance});
    for (engine::TrailRenderer* t : trailRenders)
        if (t) trailData.push_back({engine::Ref<engine::TrailRenderer>(t), t->time});
    const int32_t main = engine::Shader::PropertyToID(mainColorProperty), tint = engine::Shader::PropertyToID(tintColorProperty);
    for (engine::ParticleSystem* p : alphaParticleSystems) {
        auto* renderer = p ? p->GetComponent<engine::Renderer>() : nullptr;
        if (!renderer) continue;
        // Comes before the pointer is read, so the entries hold the material the renderer has
        // after this call.
        renderer->OwnMaterial();
        const std::shared_ptr<engine::Material> m = renderer->material;
        if (m->HasColor(main)) mainColorEntries.push_back({m, Alpha(*m, main)});
        if (m->HasProperty(floatProperty)) floatEntries.push_back({m, m->GetFloat(floatProperty)});
        if (m->HasColor(tint)) tintColorEntries.push_back({m, Alpha(*m, tint)});
    }
}

// Particle systems and trails may have been destroyed since the capture and are then skipped; the
// materials are kept alive by their entries and need no check.
void SimulateEffect::Restore() {
    for (const auto& d : particleData)
        if (engine::ParticleSystem* p = d.Particle.Get()) {
            p->emission.rateOverTime = d.RateOverTime;
            p->emission.rateOverDistance = d.RateOverDistance;
        }
    for (const auto& d : trailData)
        if (engine::TrailRenderer* t = d.TrailRenderer.Get()) t->time = d.Time;
    const int32_t main = engine::Shader::PropertyToID(mainColorProperty), tint = engine::Shader::PropertyToID(tintColorProperty);
    for (const auto& e : mainColorEntries) SetAlpha(*e.material, main, e.value);
    for (const auto& e : floatEntries) e.material->SetFloat(floatProperty, e.value);
    for (const auto& e : tintColorEntries) SetAlpha(*e.material, tint, e.value);
}

void SimulateEffect::Play() {
    if (!captured_) Capture();
    BaseEffect::Play();
    // The fade has to stop before Restore: left running, it would lower the restored values again
    // and release the object at its end. Clearing the flag lets a later recycle start a new
    // wind-down.
    if (fadeSequence_) fadeSequence_->Kill();
    fadeSequence_.reset();
    windingDown_ = false;
    Restore();
    for (engine::ParticleSystem* p : particleSystems)
        if (p) p->Play();
}

void SimulateEffect::Recycle() {
    if (!delayRecycle) {
        Release();
        return;
    }
    if (windingDown_) return;  // already on its way out
    // An effect recycled before its first play may have no records yet, and the material fade runs
    // over those records.
    if (!captured_) Capture();
    WindDown();
}

void SimulateEffect::Release() { engine::Destroy(GetGameObject()); }

void SimulateEffect::OnDestroy() {
    // The fade's callbacks use a raw this, so they must not run once the component is gone.
    if (fadeSequence_) fadeSequence_->Kill();
    fadeSequence_.reset();
}

void SimulateEffect::WindDown() {
    if (fadeSequence_) fadeSequence_->Kill();
    windingDown_ = true;
    auto seq = engine::tween::NewSequence();
    const float d = changeRateDuration;
    for (engine::ParticleSystem* p : particleSystems) {
        if (!p) continue;
        // The callbacks hold a Ref, so a particle system destroyed during the fade reads as 0 and
        // is no longer written.
        const engine::Ref<engine::ParticleSystem> ps(p);
        seq->Join(engine::tween::ToFloat([ps] { return ps ? ps->emission.rateOverTimeMultiplier() : 0.0f; },
                                         [ps](const float& v) {
                                             // A plain number replaces the whole curve, which is
                                             // why Capture keeps the curve and not just its
                                             // multiplier.
                                             if (ps) ps->emission.rateOverTime = engine::MinMaxCurve(v);
                                         },
                                         0.0f, d));
        seq->Join(engine::tween::ToFloat([ps] { return ps ? ps->emission.rateOverDistanceMultiplier() : 0.0f; },
                                         [ps](const float& v) {
                                             if (ps) ps->emission.rateOverDistance = engine::MinMaxCurve(v);
                                         },
                                         0.0f, d));
    }
    for (engine::TrailRenderer* t : trailRenders) {
        if (!t) continue;
        const engine::Ref<engine::TrailRenderer> tr(t);
        seq->Join(engine::tween::ToFloat([tr] { return tr ? tr->time : 0.0f; },
                                         [tr](const float& v) {
                                             if (tr) tr->time = v;
                                         },
                                         0.0f, d));
    }
    const int32_t main = engine::Shader::PropertyToID(mainColorProperty);
    // Tweens one factor from 1 to 0 and multiplies the captured values by it, so materials with
    // different alphas fade in step. A captured alpha of 0.8 is 0.4 when the factor is 0.5.
    // Scaling the current value instead would compound at every step.
    seq->Join(engine::tween::ToFloat([this] { return fadeStart; },
                                     [this, main](const float& f) {
                                         for (const auto& e : mainColorEntries) SetAlpha(*e.material, main, e.value * f);
                                         for (const auto& e : floatEntries) e.material->SetFloat(floatProperty, e.value * f);
                                     },
                                     0.0f, d));
    const engine::Ref<SimulateEffect> self(this);
    seq->OnComplete([self] {
        if (SimulateEffect* e = self.Get()) {
            // Cleared before Release, which is virtual: an override that keeps the object could
            // then be recycled again.
            e->windingDown_ = false;
            e->Release();
        }
    });
    seq->SetLink(this);
    fadeSequence_ = seq;
}
