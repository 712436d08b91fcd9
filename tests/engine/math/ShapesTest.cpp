/*
 * Checks matrices, rectangles, boxes and colours against values worked out by hand. Matrices act
 * on column vectors, so in a product the right-hand one comes first. The two area types treat
 * edges differently: Rect excludes its far edges and mere touching, Bounds includes both. Parsing
 * a colour text reports success by its return value and writes the colour to an output argument.
 */
#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"
#include "engine/math/MathTestUtil.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

using engine::Bounds;
using engine::Color;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

namespace {

TEST(Matrix4x4, TrsMapsPointsAndItsInverseMapsThemBack) {
    Vector3 pos(1, -2, 3), scale(2, 0.5f, 3);
    Quaternion rot = Quaternion::Euler(30, 60, -20);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    Vector3 p(0.5f, 4, -1);
    // The expected point is built without the matrix, in the order scale, rotate, move.
    // MultiplyVector below leaves out the move, as a direction has no position.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    EXPECT_EQ(m * m.inverse(), Matrix4x4::identity);
    EXPECT_EQ(m.inverse() * m, Matrix4x4::identity);
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3; rotation and translation do
    // not change it.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    EXPECT_EQ(m.GetPosition(), pos);

    // Composition applies the right-hand matrix first.
    Matrix4x4 t = Matrix4x4::Translate({10, 0, 0}), s = Matrix4x4::Scale({2, 2, 2});
    // Scaling first gives 2 and then 12 in x; moving first gives 11 and then 22.
    EXPECT_EQ((t * s).MultiplyPoint({1, 1, 1}), Vector3(12, 2, 2));
    EXPECT_EQ((s * t).MultiplyPoint({1, 1, 1}), Vector3(22, 2, 2));
    EXPECT_TRUE(Near(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)).MultiplyVector(Vector3::forward), Vector3::right));
    EXPECT_EQ(Matrix4x4::identity * m, m);
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_EQ(m.transpose().transpose(), m);
}

TEST(Matrix4x4, ProjectiveSingularAndIndexing) {
    // w = z: points are divided by their depth.
    Matrix4x4 proj = Matrix4x4::identity;
    proj.m23 = 1;
    proj.m32 = 1;
    proj.m33 = 0;
    // The z row gives 4 + 1 = 5 and w is 4, so the point is (1/4, 2/4, 5/4). The product with a
    // Vector4 below keeps w and does not divide.
    EXPECT_EQ(proj.MultiplyPoint({1, 2, 4}), Vector3(0.25f, 0.5f, 1.25f));
    EXPECT_EQ(proj * Vector4(1, 2, 4, 1), Vector4(1, 2, 5, 4));
    EXPECT_EQ(proj * proj.inverse(), Matrix4x4::identity);

    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    // Scaling y by 0 cannot be undone. The answer is the zero matrix, not an exception, so callers
    // have to test for it.
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero);

    // A default matrix is all zeros, not the identity: the row and column below hold nothing but
    // the 5.
    Matrix4x4 m;
    m(1, 2) = 5;
    EXPECT_EQ(m.m12, 5);
    // The flat index is row + 4 * column: 1 + 4 * 2 = 9.
    EXPECT_EQ(m[9], 5);  // column-major
    EXPECT_EQ(m.GetColumn(2), Vector4(0, 5, 0, 0));
    EXPECT_EQ(m.GetRow(1), Vector4(0, 0, 5, 0));
    EXPECT_THROW(m(4, 0), engine::IndexOutOfRangeException);
    EXPECT_THROW(m[16], engine::IndexOutOfRangeException);
}

TEST(Rect, EdgesCentreAndOverlap) {
    Rect r(0, 0, 10, 10);
    // The near edges belong to the rectangle and the far ones do not, so of two rectangles side by
    // side one alone contains a point on their shared edge.
    struct Case {
        Vector2 point;
        bool inside;
    } points[] = {{{0, 0}, true}, {{9.99f, 9.99f}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-0.01f, 5}, false}};
    for (const auto& c : points) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    EXPECT_EQ(r.center(), Vector2(5, 5));
    EXPECT_EQ(r.min(), Vector2(0, 0));
    EXPECT_EQ(r.max(), Vector2(10, 10));

    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching
    EXPECT_TRUE(r.Overlaps(Rect(9, 9, 5, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));     // inside
    EXPECT_FALSE(r.Overlaps(Rect(-5, 11, 30, 1)));

    // A width of -10 starting at 10 covers 0 to 10 backwards. Such a rectangle contains and
    // overlaps nothing unless the last argument allows inverted sizes.
    Rect inverted(10, 0, -10, 10);
    EXPECT_FALSE(inverted.Contains(Vector3(5, 5, 0)));
    EXPECT_TRUE(inverted.Contains(Vector3(5, 5, 0), true));
    EXPECT_FALSE(inverted.Overlaps(Rect(4, 4, 2, 2)));
    EXPECT_TRUE(inverted.Overlaps(Rect(4, 4, 2, 2), true));

    Rect e = r;
    // Moving one edge keeps the opposite one: the right side stays at 10, so the width becomes 6.
    e.SetXMin(4);
    EXPECT_EQ(e, Rect(4, 0, 6, 10));
    e.SetYMax(3);
    EXPECT_EQ(e, Rect(4, 0, 6, 3));
    // Setting the centre keeps the size: 0 - 6 / 2 = -3 and 0 - 3 / 2 = -1.5.
    e.SetCenter({0, 0});
    EXPECT_EQ(e, Rect(-3, -1.5f, 6, 3));
    // Takes two corners, not a corner and a size: 4 - 1 = 3 and 6 - 2 = 4.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(0, 0, 1, 1).ToString(), "(x:0.00, y:0.00, width:1.00, height:1.00)");
}

TEST(Bounds, EncapsulateContainsIntersects) {
    // The constructor takes the full size, while extents holds half of it.
    Bounds b(Vector3::zero, {2, 2, 2});
    EXPECT_EQ(b.extents, Vector3::one);
    EXPECT_TRUE(b.Contains({1, 1, 1}));  // faces inclusive
    EXPECT_TRUE(b.Contains({0, -1, 0.5f}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));

    // Only the far x side moves: -1..1 becomes -1..3, which shifts the centre to 1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    b.Encapsulate(Vector3(0, 0, 0));  // already inside: unchanged
    EXPECT_EQ(b.size(), Vector3(4, 2, 2));
    // The added box spans 4.5 to 5.5 in y; taking in just its centre would stop at 5.
    b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    EXPECT_EQ(b.max(), Vector3(3, 5.5f, 1));

    Bounds a(Vector3::zero, {2, 2, 2});
    EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));   // touching faces
    EXPECT_TRUE(a.Intersects(Bounds({0.5f, 0, 0}, {0.1f, 0.1f, 0.1f})));
    EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(a.Intersects(Bounds({0, 0, -3}, {2, 2, 2})));
    // Each axis is clamped on its own: 5 to 1, -9 to -1, and 0.5 stays.
    EXPECT_EQ(a.ClosestPoint({5, 0.5f, -9}), Vector3(1, 0.5f, -1));
    // The amount is added to the full size, 2 + 2 = 4, so each extent grows by 1.
    a.Expand(2);
    EXPECT_EQ(a.extents, Vector3(2, 2, 2));
}

TEST(Color, LerpAndEquality) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
    // Alpha is extrapolated like the other channels: 0.5 * 2 = 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color(0.5f, 0, 0, 0.5f), 2), Color(1, 0, 0, 1));
    EXPECT_EQ(Color::red * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color(1, 0, 0), Color::red);
    EXPECT_NE(Color::red, Color(1, 0, 0, 0.99f));
    // White gives 1, so the channel weights add up to 1.
    EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
    EXPECT_EQ(Color(1, 0.5f, 0).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
}

TEST(ColorUtility, HtmlColourTexts) {
    // In the short forms each digit is doubled, so F80 means FF, 88, 00. Without alpha digits the
    // colour is opaque. The # is required, and a trailing space is an error.
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    } cases[] = {
        {"#FFFFFF", true, Color::white},
        {"#577E21", true, Color(0x57 / 255.0f, 0x7E / 255.0f, 0x21 / 255.0f)},
        {"#ff000080", true, Color(1, 0, 0, 128 / 255.0f)},
        {"#F80", true, Color(1, 0x88 / 255.0f, 0)},
        {"#F808", true, Color(1, 0x88 / 255.0f, 0, 0x88 / 255.0f)},
        {"FFFFFF", false, {}},
        {"#FFFFF", false, {}},
        {"#GGGGGG", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"#FFFFFF ", false, {}},
    };
    for (const auto& c : cases) {
        // No valid row yields magenta, so a failed parse that still wrote to out would be noticed.
        Color out = Color::magenta;
        EXPECT_EQ(engine::ColorUtility::TryParseHtmlString(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.expected : Color::magenta) << c.text;
    }
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(Color(0x57 / 255.0f, 0x7E / 255.0f, 0x21 / 255.0f)), "577E21");
    // Channels are clamped before conversion: 2 gives FF and -1 gives 00. 0.5 * 255 = 127.5 rounds
    // up to 128, hex 80.
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA(Color(2, -1, 0.5f, 1)), "FF0080FF");
}

}  // namespace
