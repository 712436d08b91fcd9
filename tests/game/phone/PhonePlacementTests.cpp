// The phone's pose: its depth from the field of view, the distance on narrow screens, and the
// mask behind it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/phone/PhonePlacement.h"

namespace {

// Depth falls in a straight line as the view widens: 9.6 - 65 * 4.8 / 65 gives 4.8, and 40 degrees
// gives about 6.65, so a narrower view puts the phone farther away.
TEST(PhonePlacementTest, DepthFollowsTheFieldOfView) {
    EXPECT_FLOAT_EQ(PhonePlacement::DepthFor(65.0f), 4.8f);
    EXPECT_NEAR(PhonePlacement::DepthFor(40.0f), 9.6 - 40 * 4.8 / 65, 1e-5);
}

TEST(PhonePlacementTest, NarrowScreensMoveThePhoneFartherAndTheMaskStaysTwoBehind) {
    struct Case {
        int32_t width, height;
        float factor;
    };
    auto* cam = engine::GameObject::Create("WorldCamera")->AddComponent<engine::Camera>();
    cam->fieldOfView = 65.0f;
    PhonePlacement placement;
    placement.worldCamera = cam;
    // The factor grows only below the 1080 by 1920 shape: 2400 / 1920 is 1.25, so 4.8 becomes 6.0,
    // while the wider 1440 by 1920 stays at 1.
    for (const Case& c : std::vector<Case>{{1080, 2400, 1.25f}, {1080, 1920, 1.0f}, {1440, 1920, 1.0f}}) {
        SCOPED_TRACE(c.height);
        engine::Screen::SetResolution(c.width, c.height);
        EXPECT_NEAR(ScreenMatch::MatchDistance(4.8f), 4.8f * c.factor, 1e-4);
        auto pose = placement.ComputePose({0, 0, 0});
        const auto forward = cam->GetGameObject()->GetTransform()->Forward();
        const auto gap = pose.maskPosition - pose.openPosition;
        EXPECT_NEAR(gap.x, forward.x * 2, 1e-4);
        EXPECT_NEAR(gap.z, forward.z * 2, 1e-4);
        EXPECT_NEAR(pose.openPosition.z, 4.8f * c.factor, 1e-4);
        // Addresses are compared, so recompute must hand back the placement's own anchor and not a
        // copy.
        EXPECT_EQ(&pose.recompute(), &placement.anchor);
    }
    // The resolution is global, so it is put back for later tests.
    engine::Screen::SetResolution(1080, 1920);
}

}  // namespace
