/*
 * Supplies the non-inline members of Color, Rect and Bounds: indexed access, blending, containment
 * and overlap tests, and text output. The stream operators print what ToString returns, so a
 * changed format string shows up in both. Rect tests that allow inverse sizes first order both
 * axes through Span, then compare just as the plain overloads do. Rect ranges are half-open, while
 * Bounds ranges include both ends.
 */
#include <cstdio>
#include <ostream>

#include "engine/base/Exceptions.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

// ---- Color

float Color::operator[](int index) const {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
    }
    throw IndexOutOfRangeException("Invalid Color index(" + std::to_string(index) + ")!");
}

// The returned reference points into this object, so assigning through it changes the channel and
// it must not outlive the Color.
float& Color::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
    }
    throw IndexOutOfRangeException("Invalid Color index(" + std::to_string(index) + ")!");
}

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

// With t outside [0, 1] this extrapolates: a channel going from 0.2 to 0.6 at t = 1.5 gives 0.8.
Color Color::LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

std::string Color::ToString() const {
    // snprintf limits the write to the buffer, so enormous channel values shorten the text instead
    // of overrunning it.
    char buf[128];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r), static_cast<double>(g),
                  static_cast<double>(b), static_cast<double>(a));
    return buf;
}

std::ostream& operator<<(std::ostream& os, const Color& c) { return os << c.ToString(); }

// ---- Rect

namespace {

// Min and max of one axis with a possibly negative size.
void Span(float pos, float size, float& lo, float& hi) {
    // A negative size puts the stored corner at the high end: pos 5 and size -3 give lo 2 and hi
    // 5.
    lo = size < 0.0f ? pos + size : pos;
    hi = size < 0.0f ? pos : pos + size;
}

}  // namespace

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
    // The plain test finds nothing inside a negative size, because its minimum then lies above its
    // maximum.
    if (!allowInverse) return Contains(point);
    float x0, x1, y0, y1;
    Span(x, width, x0, x1);
    Span(y, height, y0, y1);
    return point.x >= x0 && point.x < x1 && point.y >= y0 && point.y < y1;
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    float ax0, ax1, ay0, ay1, bx0, bx1, by0, by1;
    Span(x, width, ax0, ax1);
    Span(y, height, ay0, ay1);
    Span(other.x, other.width, bx0, bx1);
    Span(other.y, other.height, by0, by1);
    // Strict comparisons keep rectangles that merely share an edge apart: spans 0..2 and 2..4 fail
    // at 2 > 2.
    return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
}

std::string Rect::ToString() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(width), static_cast<double>(height));
    return buf;
}

std::ostream& operator<<(std::ostream& os, const Rect& r) { return os << r.ToString(); }

// ---- Bounds

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    // Boxes are apart as soon as one axis has a gap, so all three axes must meet; touching faces
    // count.
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    // Clamping the axes independently leaves an inside point unchanged and moves an outside one to
    // the surface.
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
}

std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }

std::ostream& operator<<(std::ostream& os, const Bounds& b) { return os << b.ToString(); }

}  // namespace engine
