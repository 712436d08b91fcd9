// Rotations beyond 360 degrees, endless incremental spins against restarting rounds, and the
// virtual camera's lens tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/LensTween.h"
#include "engine/tween/RotateBy.h"

using namespace engine;
namespace tw = engine::tween;

namespace {

class RotateByTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Time::ClockPtr();
        player_ = std::make_unique<Player>(std::make_shared<ManualClock>());
    }
    void TearDown() override {
        player_.reset();
        Time::SetClock(saved_);
    }
    void Run(float seconds, float dt = 0.125f) {
        for (float t = 0; t < seconds - 1e-5f; t += dt) player_->Tick(dt);
    }
    // The angle between the object's rotation and a yaw of `degrees`.
    static float Off(Transform* t, float degrees) { return Quaternion::Angle(t->LocalRotation(), Quaternion::Euler(0, degrees, 0)); }
    std::shared_ptr<IClock> saved_;
    std::unique_ptr<Player> player_;
};

TEST_F(RotateByTest, TurnsBeyondAFullCircleIncrementallyOrFromTheStartEachRound) {
    const struct {
        tw::RotateLoop loop;
        float at;      // seconds into the spin
        float expect;  // yaw then
    } cases[] = {
        {tw::RotateLoop::Incremental, 0.25f, 135},  // 540 degrees a second: a quarter in
        {tw::RotateLoop::Incremental, 1.25f, 315},  // 540 + 135 = 675
        {tw::RotateLoop::Incremental, 2.5f, 270},   // 1350 degrees over two and a half rounds
        {tw::RotateLoop::Restart, 1.25f, 135},      // the second round starts from 0 again
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Create("Spinner");
        Transform* t = go->GetTransform();
        auto tween = tw::DOLocalRotateBy(t, {0, 540, 0}, 1.0f, c.loop);
        tween->SetLoops(-1);
        Run(c.at);
        EXPECT_LT(Off(t, c.expect), 0.05f) << static_cast<int>(c.loop) << " at " << c.at;
        tween->Kill();
        DestroyImmediate(go);
    }
}

TEST_F(RotateByTest, HalfATurnOfSevenHundredTwentyIsAFullCircle) {
    auto* go = GameObject::Create("Spinner");
    Transform* t = go->GetTransform();
    t->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    auto tween = tw::DOLocalRotateBy(t, {0, 720, 0}, 2.0f);
    Run(0.5f);
    EXPECT_LT(Off(t, 210), 0.05f);  // 30 + 180
    Run(0.5f);
    EXPECT_LT(Off(t, 30), 0.05f);  // 30 + 360: round again, not held at the start
    Run(1.0f);
    EXPECT_LT(Off(t, 30), 0.05f);
    EXPECT_TRUE(tween->IsComplete());
    DestroyImmediate(go);
}

TEST_F(RotateByTest, LensTweensEndOnTheirValueAndStopWithTheCamera) {
    auto* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->fieldOfView = 40;
    cam->orthographicSize = 10;
    auto fov = tw::DOFieldOfView(cam, 60, 1.0f);
    fov->SetEase(tw::Ease::Linear);
    tw::DOOrthoSize(cam, 4, 1.0f)->SetEase(tw::Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(cam->fieldOfView, 50, 0.01f);
    EXPECT_NEAR(cam->orthographicSize, 7, 0.01f);
    Run(0.5f);
    EXPECT_NEAR(cam->fieldOfView, 60, 1e-4f);
    EXPECT_NEAR(cam->orthographicSize, 4, 1e-4f);
    auto again = tw::DOFieldOfView(cam, 20, 1.0f);
    Run(0.25f);
    Destroy(go);
    Run(0.5f);  // nothing runs on a destroyed camera
    EXPECT_FALSE(again->IsActive());
}

}  // namespace
