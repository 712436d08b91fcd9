// The hollow-out mask's mesh and its tap filter.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/survival/minigames/HollowOutMask.h"

namespace {

TEST(HollowOutMask, CornersTrianglesAndTaps) {
    auto* go = engine::GameObject::Create("Mask");
    auto* mask = go->AddComponent<HollowOutMask>();
    mask->innerMin = {-50, -20};
    mask->innerMax = {50, 20};
    mask->outerMin = {-200, -200};
    mask->outerMax = {200, 200};
    const struct {
        float radius;
        int32_t triangles, storedTriangles;
        float corner;
    } cases[] = {{10, 6, 6, 10}, {1, 6, 6, 50}, {-3, 6, 6, 50}, {0, 0, 1, 50}, {10, 5000, 1000, 10}};
    for (const auto& c : cases) {
        mask->Radius = c.radius;
        mask->TriangleNum = c.triangles;
        engine::ui::MeshBuilder mesh;
        mask->OnPopulateMesh(mesh);
        EXPECT_EQ(mask->TriangleNum, c.storedTriangles);
        EXPECT_GE(mask->Radius, 0.0f);
        const int32_t n = c.storedTriangles;
        EXPECT_EQ(mesh.VertexCount(), 8 + 4 * (n + 2));
        EXPECT_EQ(mesh.TriangleCount(), 8 + 4 * n);
        // The lower-left fan's start point sits one corner radius above the hole's corner.
        EXPECT_FLOAT_EQ(mesh.vertices[9].position.y - mesh.vertices[8].position.y, c.corner) << c.radius;
    }
    mask->ShowHollowOut = false;
    engine::ui::MeshBuilder plain;
    mask->OnPopulateMesh(plain);
    EXPECT_EQ(plain.TriangleCount(), 2);
    // Without a target the mask takes every tap; with one, taps in the hole pass through.
    EXPECT_TRUE(mask->PassesRay({10, 10}, nullptr));
    auto* target = engine::ui::RectTransform::Of(engine::GameObject::Create("Target"));
    target->sizeDelta = {100, 100};
    mask->_target = target;
    const engine::Rect t = target->ScreenRect();
    EXPECT_FALSE(mask->PassesRay({t.x + 50, t.y + 50}, nullptr));
    EXPECT_TRUE(mask->PassesRay({t.x + 150, t.y + 50}, nullptr));
    engine::DestroyImmediate(go);
}

}  // namespace
