#pragma once
// A collider's surface: friction and bounce with the rule that combines two touching surfaces'
// values. When the two rules differ the higher of Average < Minimum < Multiply < Maximum holds.
#include <algorithm>
#include <cstdint>

namespace engine {

enum class PhysicsMaterialCombine : int32_t { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    static float Combine(float a, PhysicsMaterialCombine ra, float b, PhysicsMaterialCombine rb) {
        switch (std::max(ra, rb)) {
            case PhysicsMaterialCombine::Minimum: return std::min(a, b);
            case PhysicsMaterialCombine::Multiply: return a * b;
            case PhysicsMaterialCombine::Maximum: return std::max(a, b);
            default: return (a + b) * 0.5f;
        }
    }
    // The dynamic friction between two surfaces; a collider without a material has the defaults.
    static float CombinedDynamicFriction(const PhysicsMaterial* a, const PhysicsMaterial* b) {
        const PhysicsMaterial none;
        if (!a) a = &none;
        if (!b) b = &none;
        return Combine(a->dynamicFriction, a->frictionCombine, b->dynamicFriction, b->frictionCombine);
    }
    static float CombinedStaticFriction(const PhysicsMaterial* a, const PhysicsMaterial* b) {
        const PhysicsMaterial none;
        if (!a) a = &none;
        if (!b) b = &none;
        return Combine(a->staticFriction, a->frictionCombine, b->staticFriction, b->frictionCombine);
    }
};

}  // namespace engine
