#pragma once
// Axis-aligned fixed-point box, and the plain position-and-size record.
#include <memory>
#include <vector>

#include "data/fixedpoint/FixedPointVector3.h"

namespace Corvane::Math::FixedPoint {

class Bounds {
public:
    // The smallest box holding every point (origin to origin for none).
    static std::shared_ptr<Bounds> GetInstance(const std::vector<FixedPointVector3>& points);
    static std::shared_ptr<Bounds> GetInstance(const FixedPointVector3& min, const FixedPointVector3& max);

    const FixedPointVector3& min() const { return min_; }
    const FixedPointVector3& max() const { return max_; }

    // Faces included.
    bool Countain(const FixedPointVector3& point) const;
    // The point itself when inside, else each component held within the box.
    FixedPointVector3 GetClosest(const FixedPointVector3& point) const;

private:
    FixedPointVector3 min_, max_;
};

class FixedPointBound {
public:
    FixedPointVector3 position;
    FixedPointVector3 size;
};

}  // namespace Corvane::Math::FixedPoint
