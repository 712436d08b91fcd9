// The steering arrow around the player's rider.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Quaternion.h"
#include "game/race/ArrowView.h"

namespace {

using engine::Vector3;

// Places an arrow two units ahead of a rider and checks where it stands after single frames and
// after many, for different inputs. Make() builds the rider, its input reader and the arrow as the
// rider's child; on its first frame the arrow detaches itself and from then on follows its target.
// Tests write the input axis directly and step the clock by sixtieths of a second.
class ArrowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        Make();
    }
    void Make() {
        rider = engine::GameObject::Create("Rider");
        input = rider->AddComponent<engine::InputReader>();
        auto* go = engine::GameObject::Create("Arrow", rider->GetTransform());
        // The arrow takes its distance from this offset: it is later expected to keep 2 in front.
        go->GetTransform()->SetLocalPosition({0, 0, 2});
        arrow = go->AddComponent<ArrowView>();
        arrow->target = engine::Ref<engine::Transform>(rider->GetTransform());
        arrow->inputReader = engine::Ref<engine::InputReader>(input);
    }
    void TearDown() override {
        // The player goes while the console is still off, so anything logged as it shuts down
        // stays quiet.
        player.reset();
        engine::Log::SetConsole(true);
    }
    // The arrow's bearing around the rider, degrees from +z towards +x.
    float Bearing() const {
        const Vector3 d = arrow->GetTransform()->Position() - rider->GetTransform()->Position();
        // With x before z the angle is 0 along +z and 90 along +x: an offset of (2, 0, 0) gives
        // 90. It jumps between 180 and -180 straight behind the rider.
        return std::atan2(d.x, d.z) * 57.2957795f;
    }
    void Frame() { player->Tick(1.0f / 60); }
    std::unique_ptr<engine::Player> player;
    engine::GameObject* rider = nullptr;
    engine::InputReader* input = nullptr;
    ArrowView* arrow = nullptr;
};

TEST_F(ArrowViewTest, FirstFrameClosesSixtyPercentOfTheAngle) {
    struct Case {
        engine::Vector2 axis;
        float bearing, y;
    } cases[] = {
        {{0, 0}, 0, 0},             // no input: along the rider's forward, not lowered
        {{0.005f, 0}, 0, 0},        // within the threshold: no input
        {{1, 0}, 54, -0.5f},        // right: 0.6 × 90
        {{-1, 0}, -54, -0.5f},
        {{1, 1}, 27, -0.5f},        // 0.6 × 45
    };
    for (const auto& c : cases) {
        // The arrow may or may not go with the rider. Before its first frame it is still a child
        // and is destroyed too; after a frame it is detached and has to be destroyed separately.
        // The reference turns false in the first case, which prevents a second destroy.
        const engine::Ref<engine::GameObject> old(arrow->GetGameObject());
        engine::DestroyImmediate(rider);
        if (old) engine::DestroyImmediate(old.Get());
        Make();
        input->axisInput = c.axis;
        // Exactly one frame, since a second would close more of the angle and the 60 percent could
        // no longer be read off.
        Frame();
        EXPECT_EQ(arrow->GetTransform()->Parent(), nullptr);  // detached
        EXPECT_NEAR(arrow->distanceInFront, 2, 1e-5f);
        EXPECT_NEAR(Bearing(), c.bearing, 0.01f) << c.axis.x << "," << c.axis.y;
        EXPECT_NEAR(arrow->GetTransform()->Position().y, c.y, 1e-5f) << c.axis.x << "," << c.axis.y;
    }
}

TEST_F(ArrowViewTest, FollowsTheRiderAndTheInputThenGoesWithTheRider) {
    input->axisInput = {1, 0};
    // Half a second of frames is enough for the arrow to settle at the full 90 degrees.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(Bearing(), 90, 0.1f);
    rider->GetTransform()->SetPosition({10, 0, 0});
    // Without input the arrow goes by the rider's own facing, which the next line turns from +z to
    // -x.
    input->axisInput = {};
    rider->GetTransform()->SetRotation(engine::Quaternion::Euler(0, -90, 0));  // facing -x
    for (int i = 0; i < 30; ++i) Frame();
    // The sign is dropped here; the check on x below tells which side the arrow is on.
    EXPECT_NEAR(std::fabs(Bearing()), 90, 0.1f);
    EXPECT_LT(arrow->GetTransform()->Position().x, 10);  // in front of the turned rider
    const engine::Ref<engine::GameObject> go(arrow->GetGameObject());
    engine::DestroyImmediate(rider);
    // The rider's destruction does not reach the detached arrow, which needs frames of its own to
    // go as well.
    Frame();
    Frame();
    EXPECT_FALSE(go);  // a detached arrow does not outlive its rider
}

}  // namespace
