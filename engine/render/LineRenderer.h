#pragma once
// A line through a list of points as recorded state: its points (world or local space), widths and
// colours at both ends. Nothing is drawn; tests read the points a frame would draw.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class LineRenderer : public Clonable<LineRenderer, Component> {
public:
    bool enabled = true;
    bool useWorldSpace = true;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int32_t positionCount() const { return static_cast<int32_t>(positions_.size()); }
    // New points are at the origin; a negative count is 0.
    void SetPositionCount(int32_t count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    // An index outside [0, positionCount) is ignored (logged), as is reading one (the origin).
    void SetPosition(int32_t index, const Vector3& position);
    Vector3 GetPosition(int32_t index) const;
    // Count and points at once.
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& Positions() const { return positions_; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
