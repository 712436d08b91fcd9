// Catmull-Rom path tweens: the curve passes through every point at its share of the time, the
// tangent at a middle point is that of its neighbours, an authored curve eases the share and the
// update call runs after every step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/tween/CurvePath.h"

using namespace engine;

namespace {

TEST(CurvePath, TheCurveGoesThroughEveryPointAtItsShare) {
    const std::vector<Vector3> p{{0, 0, 0}, {0, 6, 5}, {0, 0, 10}};
    const struct {
        float s;
        Vector3 at;
    } cases[] = {{0, p[0]}, {0.5f, p[1]}, {1, p[2]}, {-1, p[0]}, {2, p[2]}};
    for (const auto& c : cases) EXPECT_LT(Vector3::Distance(tween::CatmullRomAt(p, c.s), c.at), 1e-4f) << c.s;
    // Symmetric points: the top is reached with a level tangent, and the curve bulges above the chord.
    const Vector3 before = tween::CatmullRomAt(p, 0.49f), after = tween::CatmullRomAt(p, 0.51f);
    EXPECT_NEAR(before.y, after.y, 1e-3f);
    EXPECT_GT(tween::CatmullRomAt(p, 0.25f).y, 3.0f);
    EXPECT_EQ(tween::CatmullRomAt({}, 0.5f), Vector3::zero);
    EXPECT_EQ(tween::CatmullRomAt({{1, 2, 3}}, 0.5f), (Vector3{1, 2, 3}));
}

TEST(CurvePath, ATweenFollowsTheCurveFromTheStartWithItsEaseAndUpdateCall) {
    Log::SetConsole(false);
    auto player = std::make_unique<Player>(std::make_shared<ManualClock>());
    auto* go = GameObject::Create("Fish");
    go->GetTransform()->SetPosition({0, 0, 0});
    int updates = 0;
    auto t = tween::DOPath(go->GetTransform(), {{0, 6, 5}, {0, 0, 10}}, 2, tween::PathType::CatmullRom);
    t->SetEase([](float x) { return x * x; });
    t->OnUpdate([&] { ++updates; });
    player->Tick(std::sqrt(0.5f) * 2);  // eased share 0.5: the middle point
    EXPECT_LT(Vector3::Distance(go->GetTransform()->Position(), {0, 6, 5}), 1e-3f);
    player->Tick(1.0f);
    EXPECT_LT(Vector3::Distance(go->GetTransform()->Position(), {0, 0, 10}), 1e-4f);
    EXPECT_EQ(updates, 2);
    // Straight paths keep the even speed of the plain path tween.
    go->GetTransform()->SetPosition({0, 0, 0});
    tween::DOPath(go->GetTransform(), {{0, 0, 10}, {10, 0, 10}}, 2, tween::PathType::Linear);
    player->Tick(1.5f);
    EXPECT_LT(Vector3::Distance(go->GetTransform()->Position(), {5, 0, 10}), 1e-3f);
    player.reset();
    Log::SetConsole(true);
}

}  // namespace
