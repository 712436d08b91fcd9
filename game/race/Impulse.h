#pragma once
// The timed pushes on a body after a bump: each fades out linearly over its duration, and the
// body's external velocity is the sum of what is left.
#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"

class Impulse;

class IImpulseTarget {
public:
    virtual ~IImpulseTarget() = default;
    virtual void SetExternalVelocity(const engine::Vector3& v) = 0;
    virtual void AddExternalVelocity(const engine::Vector3& v) = 0;
    virtual void RemoveImpulse(Impulse* impulse) = 0;
};

// A push that fades out linearly over its duration (counted in physics steps).
class Impulse {
public:
    Impulse(engine::Vector3 v, float seconds, IImpulseTarget* owner);
    engine::Vector3 remaining;
    IImpulseTarget* owner;
    engine::Vector3 perStep;
    // One step off the push; true when what is left is spent (0.1 or less).
    bool Step();
};

// The pushes on one body, held by value (room for a few kept, so a bump allocates nothing).
class ImpulseSet {
public:
    explicit ImpulseSet(IImpulseTarget* target) : target_(target) { items_.reserve(8); }
    void Add(const Impulse& impulse) { items_.push_back(impulse); }
    void Remove(const Impulse* impulse);
    void Clear() { items_.clear(); }
    bool Any() const { return !items_.empty(); }
    size_t Count() const { return items_.size(); }
    // Steps every push (last first), then the target's external velocity = the sum left.
    void Step();

private:
    IImpulseTarget* target_;
    std::vector<Impulse> items_;
};
