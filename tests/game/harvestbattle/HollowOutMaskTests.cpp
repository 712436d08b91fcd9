// The hollow-out mask's mesh and its tap filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/harvestbattle/ui/HollowOutMask.h"

namespace {

TEST(HollowOutMask, CornersTrianglesAndTaps) {
    auto* go = engine::GameObject::Create("Mask");
    auto* mask = go->AddComponent<HollowOutMask>();
    mask->innerMin = {-50, -20};
    mask->innerMax = {50, 20};
    mask->outerMin = {-200, -200};
    mask->outerMax = {200, 200};
    // Per case: the radius and triangle count put in, the count the mask stores back, and the
    // corner size the mesh ends up with. The hole is 100 wide and 40 high. A radius of 10 is used
    // as it is, while 1, 0 and -3 all give 50, which is half the hole's width. Triangle counts are
    // held in range: 0 becomes 1 and 5000 becomes 1000.
    const struct {
        float radius;
        int32_t triangles, storedTriangles;
        float corner;
    } cases[] = {{10, 6, 6, 10}, {1, 6, 6, 50}, {-3, 6, 6, 50}, {0, 0, 1, 50}, {10, 5000, 1000, 10}};
    for (const auto& c : cases) {
        mask->Radius = c.radius;
        mask->TriangleNum = c.triangles;
        engine::ui::MeshBuilder mesh;
        // Building the mesh also writes corrected settings back to the mask, so TriangleNum and
        // Radius are read only after this call.
        mask->OnPopulateMesh(mesh);
        EXPECT_EQ(mask->TriangleNum, c.storedTriangles);
        EXPECT_GE(mask->Radius, 0.0f);
        const int32_t n = c.storedTriangles;
        // A fan of n triangles needs n + 2 vertices, and there is one fan per corner of the hole.
        // With n = 6 that is 8 + 4 * 8 = 40 vertices and 8 + 4 * 6 = 32 triangles.
        EXPECT_EQ(mesh.VertexCount(), 8 + 4 * (n + 2));
        EXPECT_EQ(mesh.TriangleCount(), 8 + 4 * n);
        // The lower-left fan's start point sits one corner radius above the hole's corner.
        EXPECT_FLOAT_EQ(mesh.vertices[9].position.y - mesh.vertices[8].position.y, c.corner) << c.radius;
    }
    mask->ShowHollowOut = false;
    engine::ui::MeshBuilder plain;
    mask->OnPopulateMesh(plain);
    // With the hole switched off the mesh is one quad, whatever radius and triangle count the last
    // case left behind.
    EXPECT_EQ(plain.TriangleCount(), 2);
    // Without a target the mask takes every tap; with one, taps in the hole pass through.
    EXPECT_TRUE(mask->PassesRay({10, 10}, nullptr));
    auto* target = engine::ui::RectTransform::Of(engine::GameObject::Create("Target"));
    target->sizeDelta = {100, 100};
    mask->_target = target;
    // The taps are taken relative to the target's real screen rectangle, so the test does not
    // depend on where an unparented rect lands. The target is 100 wide: x + 50 is its middle and x
    // + 150 is 50 beyond its right edge.
    const engine::Rect t = target->ScreenRect();
    EXPECT_FALSE(mask->PassesRay({t.x + 50, t.y + 50}, nullptr));
    EXPECT_TRUE(mask->PassesRay({t.x + 150, t.y + 50}, nullptr));
    engine::DestroyImmediate(go);
}

// On a canvas scaled by 2: the hole follows the target, taps in it reach the button beneath, and
// the mesh is rebuilt each frame only with realtimeRefresh.
TEST(HollowOutMask, TapsInTheHoleReachWhatLiesBeneath) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    auto* canvasGo = engine::GameObject::Create("Canvas");
    auto* canvas = canvasGo->AddComponent<engine::ui::Canvas>();
    canvas->size = {500, 400};
    canvas->scaleFactor = 2;
    canvasGo->AddComponent<engine::ui::RectTransform>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    // Anchors and pivot all sit at the lower-left, so a rect covers exactly from at to at + size
    // in canvas units.
    auto rect = [&](const char* name, engine::Vector2 at, engine::Vector2 size) {
        auto* rt = engine::ui::RectTransform::Of(engine::GameObject::Create(name, canvasGo->GetTransform()));
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return rt;
    };
    rect("Button", {100, 100}, {50, 50})->GetGameObject()->AddComponent<engine::ui::Image>();
    auto* target = rect("Target", {100, 100}, {50, 50});
    auto* maskRect = rect("Mask", {0, 0}, {500, 400});
    auto* mask = maskRect->GetGameObject()->AddComponent<HollowOutMask>();
    mask->_target = target;
    // Called directly, so the hole can be checked before a frame has run. The values are in canvas
    // units: the target's 100 plus its size 50 gives 150, with no factor 2.
    mask->RefreshRects();
    EXPECT_EQ(mask->innerMin, (engine::Vector2{100, 100}));  // the mask's pivot is its lower-left corner
    EXPECT_EQ(mask->innerMax, (engine::Vector2{150, 150}));
    EXPECT_EQ(mask->outerMax, (engine::Vector2{500, 400}));
    auto top = [](engine::Vector2 screen) {
        const auto hits = engine::ui::EventSystem::RaycastAll(screen);
        return hits.empty() ? std::string() : hits.front().gameObject->Name();
    };
    // Screen points are canvas units times 2, so the hole spans 200 to 300 on both axes and {201,
    // 299} is just inside a corner. {100, 100} would touch the target only if the scale were
    // ignored; it is canvas point {50, 50}, which the mask keeps.
    const struct {
        engine::Vector2 screen;
        const char* hit;
    } taps[] = {{{250, 250}, "Button"}, {{201, 299}, "Button"}, {{100, 100}, "Mask"}, {{320, 250}, "Mask"}};
    for (const auto& t : taps) EXPECT_EQ(top(t.screen), t.hit) << t.screen.x << "," << t.screen.y;

    player.Tick(0.016f);
    const int32_t built = mask->MeshBuilds();
    EXPECT_GE(built, 1);
    // TriangleNum was not set on this mask, so 40 vertices also pins its default of 6 triangles a
    // corner.
    EXPECT_EQ(mask->Mesh().VertexCount(), 8 + 4 * (6 + 2));
    player.Tick(0.016f);
    EXPECT_EQ(mask->MeshBuilds(), built);  // no refresh: nothing per frame
    mask->realtimeRefresh = true;
    target->anchoredPosition = {200, 100};
    player.Tick(0.016f);
    player.Tick(0.016f);
    // The target moves once but two frames pass, and both rebuild: refreshing goes by frame, not
    // by change.
    EXPECT_EQ(mask->MeshBuilds(), built + 2);
    EXPECT_EQ(mask->innerMin, (engine::Vector2{200, 100}));
    EXPECT_FLOAT_EQ(mask->Mesh().vertices[4].position.x, 200);
}

}  // namespace
