#pragma once
// Recorded state of a particle system's emission and of trails: a rate is a curve (a constant, or
// an authored curve scaled by its multiplier); only the values set are kept, nothing is emitted.
#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

struct MinMaxCurve {
    enum class Mode { Constant, Curve };
    Mode mode = Mode::Constant;
    float constant = 0;
    float curveMultiplier = 1;  // the curve's scale when `mode` is Curve
    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}  // NOLINT: a constant converts implicitly
    // The constant, or the curve's multiplier.
    float Multiplier() const { return mode == Mode::Constant ? constant : curveMultiplier; }
    bool operator==(const MinMaxCurve&) const = default;
};

struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10};
    MinMaxCurve rateOverDistance{0};
    float rateOverTimeMultiplier() const { return rateOverTime.Multiplier(); }
    float rateOverDistanceMultiplier() const { return rateOverDistance.Multiplier(); }
};

}  // namespace engine
