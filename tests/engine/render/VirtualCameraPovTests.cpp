// The Pov aim turns a virtual camera by its axis values, the vertical one held within its range.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

namespace {

TEST(VirtualCameraPovTest, AxesTurnTheCameraAndTheVerticalOneStaysInRange) {
    const struct {
        float horizontal, vertical;
        // The expected direction follows from the held angle. A vertical of 90 is held at 70,
        // which gives y = -sin 70 = -0.9397 and z = cos 70 = 0.3420. In the last case -200 is held
        // at -70, so y turns positive, and the half turn of 180 makes z negative.
        engine::Vector3 forward;
        float verticalAfter;
    } cases[] = {
        {0, 0, {0, 0, 1}, 0},
        {90, 0, {1, 0, 0}, 0},
        {-90, 0, {-1, 0, 0}, 0},
        {0, 90, {0, -0.9397f, 0.3420f}, 70},  // pitched down, held at 70
        {180, -200, {0, 0.9397f, -0.3420f}, -70},
    };
    engine::Player player(std::make_shared<engine::ManualClock>());
    auto* go = engine::GameObject::Create("vcam");
    auto* cam = go->AddComponent<engine::VirtualCamera>();
    cam->aim = engine::VirtualCamera::Aim::Pov;
    // One camera serves all the cases: the axes are absolute angles, so nothing adds up from one
    // case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal);
        cam->pov.horizontalAxis = c.horizontal;
        cam->pov.verticalAxis = c.vertical;
        // The axes are plain fields, and the tick is what turns them into a rotation.
        player.Tick(0.016f);
        const engine::Vector3 f = go->GetTransform()->Forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-3);
        EXPECT_NEAR(f.y, c.forward.y, 1e-3);
        EXPECT_NEAR(f.z, c.forward.z, 1e-3);
        // The held value is written back into the axis itself, so 90 reads as 70 after the tick.
        EXPECT_FLOAT_EQ(cam->pov.verticalAxis, c.verticalAfter);
    }
    engine::DestroyImmediate(go);
}

}  // namespace
