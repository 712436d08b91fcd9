/*
 * Turns control points into a polyline with running lengths, answers queries by arc length from
 * it, and moves a follower along it. Rebuild derives the samples, lengths and boxes from the
 * points, and Evaluate, Project and Travel read only those, so changed points have no effect on
 * them until it runs. SplineFollower advances its percent in Step, and Sample turns that percent
 * into a position through Evaluate.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Squared distance from p to the box.
float BoxDistanceSq(const Vector3& p, const Vector3& lo, const Vector3& hi) {
    // Each axis adds only the distance outside its range, so a point within the box gives 0; x 12
    // against 0 to 10 adds 2, squared 4.
    auto axis = [](float v, float a, float b) { return v < a ? a - v : (v > b ? v - b : 0.0f); };
    const float dx = axis(p.x, lo.x, hi.x), dy = axis(p.y, lo.y, hi.y), dz = axis(p.z, lo.z, hi.z);
    return dx * dx + dy * dy + dz * dz;
}
}  // namespace

void CatmullRomSpline::SetPoints(std::vector<Point> points) {
    points_ = std::move(points);
    Rebuild();
}

void CatmullRomSpline::SetPoint(size_t index, const Point& point) {
    // Slots skipped by the growth hold default points until they are set.
    if (points_.size() <= index) points_.resize(index + 1);
    points_[index] = point;
}

Vector3 CatmullRomSpline::CurveAt(size_t segment, float t) const {
    const size_t n = points_.size();
    const Vector3 p1 = points_[segment].position, p2 = points_[segment + 1].position;
    const Vector3 p0 = segment == 0 ? p1 * 2.0f - p2 : points_[segment - 1].position;
    const Vector3 p3 = segment + 2 >= n ? p2 * 2.0f - p1 : points_[segment + 2].position;
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void CatmullRomSpline::Rebuild() {
    samples_.clear();
    cumulative_.clear();
    boxes_.clear();
    groups_.clear();
    length_ = 0;
    if (points_.empty()) return;
    samples_.push_back(points_[0].position);
    cumulative_.push_back(0);
    for (size_t s = 0; s + 1 < points_.size(); ++s) {
        // The box starts at the joint shared with the previous segment, so it covers both ends of
        // all 16 pieces.
        Box box{samples_.back(), samples_.back()};
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            const Vector3 p = CurveAt(s, static_cast<float>(i) / kSamplesPerSegment);
            length_ += Vector3::Distance(samples_.back(), p);
            samples_.push_back(p);
            cumulative_.push_back(length_);
            box.min = Vector3::Min(box.min, p);
            box.max = Vector3::Max(box.max, p);
        }
        boxes_.push_back(box);
    }
    // Groups put one box around up to 8 segments: 20 points give 19 boxes, 305 samples and 3
    // groups, the last covering 3 segments.
    for (size_t g = 0; g < boxes_.size(); g += kGroup) {
        Box group = boxes_[g];
        for (size_t s = g + 1; s < std::min(boxes_.size(), g + kGroup); ++s) {
            group.min = Vector3::Min(group.min, boxes_[s].min);
            group.max = Vector3::Max(group.max, boxes_[s].max);
        }
        groups_.push_back(group);
    }
}

float CatmullRomSpline::Length(float from, float to) const {
    from = Clamp01(from);
    to = Clamp01(to);
    return to > from ? (to - from) * length_ : 0.0f;
}

SplineSample CatmullRomSpline::Evaluate(float percent) const {
    SplineSample out;
    out.percent = Clamp01(percent);
    if (samples_.empty()) return out;
    // One point, or points that all coincide, have no length to divide by and no tangent, so a
    // fixed forward is returned.
    if (samples_.size() == 1 || length_ <= 0) {
        out.position = samples_[0];
        out.forward = Vector3::forward;
        return out;
    }
    const float d = out.percent * length_;
    // Finds the first sample beyond d, which ends the piece holding d. With lengths 0, 2, 5 and
    // percent 0.6, d is 3, i is 2 and t is 1/3. At percent 1 no sample lies beyond, hence the
    // clamp to the last piece.
    size_t i = static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), d) - cumulative_.begin());
    i = std::clamp<size_t>(i, 1, samples_.size() - 1);
    const float a = cumulative_[i - 1], b = cumulative_[i];
    const float t = b > a ? (d - a) / (b - a) : 0.0f;
    out.position = Vector3::LerpUnclamped(samples_[i - 1], samples_[i], t);
    out.forward = Vector3::Normalize(samples_[i] - samples_[i - 1]);
    return out;
}

float CatmullRomSpline::Project(const Vector3& p, float hint) const {
    if (samples_.size() < 2 || length_ <= 0) return 0;
    float best = std::numeric_limits<float>::infinity();
    float bestLen = 0;
    auto segment = [&](size_t s) {
        const size_t first = s * kSamplesPerSegment;
        for (size_t i = first; i < first + kSamplesPerSegment; ++i) {
            const Vector3 a = samples_[i], ab = samples_[i + 1] - a;
            const float lenSq = ab.sqrMagnitude();
            const float t = lenSq > 0 ? std::clamp(Vector3::Dot(p - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
            const float dSq = (a + ab * t - p).sqrMagnitude();
            if (dSq < best) {
                best = dSq;
                bestLen = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
            }
        }
    };
    // Without a hint this index matches no segment, so the scan below skips none.
    size_t first = boxes_.size();
    if (hint >= 0) {
        const float d = Clamp01(hint) * length_;
        const size_t i = static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), d) - cumulative_.begin());
        // Sample i - 1 starts the piece, and 16 pieces make a segment. At percent 1 the division
        // lands one past the last box, which the min corrects.
        first = std::min((i > 0 ? i - 1 : 0) / kSamplesPerSegment, boxes_.size() - 1);
        segment(first);
    }
    for (size_t g = 0; g < groups_.size(); ++g) {
        // The pieces lie inside their box, so its distance is a lower bound: a group or segment no
        // nearer than the best so far cannot improve it. A good hint makes best small early and
        // skips more.
        if (BoxDistanceSq(p, groups_[g].min, groups_[g].max) >= best) continue;
        for (size_t s = g * kGroup; s < std::min(boxes_.size(), (g + 1) * kGroup); ++s)
            if (s != first && BoxDistanceSq(p, boxes_[s].min, boxes_[s].max) < best) segment(s);
    }
    return Clamp01(bestLen / length_);
}

float CatmullRomSpline::Travel(float fromPercent, float distance) const {
    if (length_ <= 0) return Clamp01(fromPercent);
    // A distance becomes a share of the length: on 50 units, -30 from 0.5 gives -0.1, held at 0.
    return Clamp01(Clamp01(fromPercent) + distance / length_);
}

void SplineFollower::Step(float dt) {
    if (!enabled || !spline || speed == 0 || dt <= 0) return;
    const float length = spline->Length();
    if (length <= 0) return;
    const float before = percent;
    float next = percent + speed * dt * static_cast<float>(direction_) / length;
    bool reachedEnd = false;
    switch (wrap) {
        case Wrap::Clamp:
            // Only the step that arrives counts, so a follower resting at 1 does not report the
            // end again.
            if (next >= 1) reachedEnd = before < 1;
            next = Clamp01(next);
            break;
        case Wrap::Loop:
            if (next >= 1) reachedEnd = true;
            // Subtracting the floor wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75, the
            // latter without reporting the end.
            next -= std::floor(next);
            break;
        case Wrap::PingPong:
            if (next >= 1) {
                reachedEnd = true;
                // The overshoot is reflected back from the end: 1.2 becomes 0.8 and the direction
                // flips.
                next = 2 - next;
                direction_ = -direction_;
            } else if (next <= 0) {
                next = -next;
                direction_ = -direction_;
            }
            next = Clamp01(next);
            break;
    }
    // percent is stored before the callback runs, so the callback sees the new place and may
    // change it.
    percent = next;
    if (reachedEnd && onEndReached) onEndReached();
}

SplineSample SplineFollower::Sample() const {
    SplineSample s = spline ? spline->Evaluate(percent) : SplineSample{};
    if (offset.x != 0 || offset.y != 0) {
        Vector3 right = Vector3::Cross(Vector3::up, s.forward);
        // On a vertical stretch the cross product with up is zero, so a fixed right is used
        // instead of normalizing it.
        right = right.sqrMagnitude() > 0 ? Vector3::Normalize(right) : Vector3::right;
        s.position += right * offset.x + Vector3::up * offset.y;
    }
    return s;
}

}  // namespace engine
