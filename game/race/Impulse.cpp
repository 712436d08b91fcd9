/*
 * A timed push shrinks by an equal share each physics step, and the set hands its target the sum
 * of what is left.
 */
#include "game/race/Impulse.h"

#include "engine/core/Time.h"

Impulse::Impulse(engine::Vector3 v, float seconds, IImpulseTarget* o) : remaining(v), owner(o) {
    const float fixed = engine::Time::FixedDeltaTime();
    // At a 0.02 s step, 0.5 s makes 25 steps, so a push of 5 loses 0.2 each time.
    const float steps = fixed > 0 ? seconds / fixed : 1.0f;
    perStep = v.magnitude() <= 0.00001f || steps <= 0 ? engine::Vector3::zero : v / steps;
}

bool Impulse::Step() {
    remaining -= perStep;
    return remaining.magnitude() <= 0.1f;
}

void ImpulseSet::Remove(const Impulse* impulse) {
    if (impulse < items_.data() || impulse >= items_.data() + items_.size()) return;
    items_.erase(items_.begin() + (impulse - items_.data()));
}

void ImpulseSet::Step() {
    // Walking backwards keeps the lower indices valid after an erase.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].Step()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!target_) return;
    target_->SetExternalVelocity(engine::Vector3::zero);
    for (const auto& i : items_) target_->AddExternalVelocity(i.remaining);
}
