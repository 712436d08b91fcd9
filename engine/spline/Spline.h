#pragma once
// A Catmull-Rom spline through control points, measured by arc length: a percent is a share of
// the length from the first point (0) to the last (1). The curve is sampled at Rebuild into a
// polyline of kSamplesPerSegment pieces per control segment; lengths, positions and projections
// are read off that polyline. Project finds the nearest percent with a bounding-box bound per
// control segment, so it looks at few pieces on long tracks.
//
// SplineFollower runs along a spline at a speed in units per second, with a sideways and upward
// offset, clamped or back and forth between the ends, and tells when it reaches the end.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct SplineSample {
    Vector3 position;
    Vector3 forward;  // unit tangent along increasing percent
    float percent = 0;
};

class CatmullRomSpline {
public:
    static constexpr int kSamplesPerSegment = 16;
    struct Point {
        Vector3 position;
        Vector3 tangent;  // kept for the authored data; a Catmull-Rom curve is fixed by the positions
    };

    void SetPoints(std::vector<Point> points);
    void SetPoint(size_t index, const Point& point);  // grows the list; call Rebuild after
    const std::vector<Point>& Points() const { return points_; }
    void Rebuild();

    // Arc length between two percents (0..1, clamped; from > to gives 0).
    float Length(float from = 0, float to = 1) const;
    SplineSample Evaluate(float percent) const;
    Vector3 EvaluatePosition(float percent) const { return Evaluate(percent).position; }
    // The percent of the curve point nearest to `p` (0 for a curve of one point or none). A hint
    // (the last answer of a moving object) makes a close first guess, so fewer pieces are read.
    float Project(const Vector3& p, float hint = -1) const;
    // The percent `distance` units further along (negative: back), clamped to 0..1.
    float Travel(float fromPercent, float distance) const;

private:
    Vector3 CurveAt(size_t segment, float t) const;
    std::vector<Point> points_;
    std::vector<Vector3> samples_;
    std::vector<float> cumulative_;  // arc length at each sample
    struct Box {
        Vector3 min, max;
    };
    std::vector<Box> boxes_;   // one per control segment (kSamplesPerSegment pieces)
    std::vector<Box> groups_;  // one per kGroup control segments
    static constexpr size_t kGroup = 8;
    float length_ = 0;
};

class SplineFollower {
public:
    enum class Wrap { Clamp, Loop, PingPong };

    const CatmullRomSpline* spline = nullptr;
    float percent = 0;
    float speed = 0;         // units per second; negative runs backwards
    Vector2 offset;          // x sideways (to the right of the direction of travel), y up
    Wrap wrap = Wrap::Clamp;
    bool enabled = true;
    // Called when the follower arrives at the end (percent 1) running forwards.
    std::function<void()> onEndReached;

    void Step(float dt);
    SplineSample Sample() const;  // with the offset applied
    Vector3 Position() const { return Sample().position; }
    int Direction() const { return direction_; }

private:
    int direction_ = 1;  // ping-pong's current way
};

}  // namespace engine
