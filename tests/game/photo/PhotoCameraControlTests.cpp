// The photo camera's control driven by recorded fingers: the start turn, one-finger turning,
// two-finger zoom within its limits, lifting a finger mid-pinch, bad readings, and the undo.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInjector.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/race/TurboCharacterManager.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"

namespace {

using Fingers = std::vector<engine::TouchInjector::Finger>;
// Plays recorded finger frames into a photo camera built from bare components, then reads back its
// axes, lens and pinch state. The scene camera manager switches photo mode on and off, and the
// control steers the virtual camera, the character's facing and the depth check. Each played frame
// is followed by one tick of this length, so expected turns and zooms are products of this step
// and the control's factors. Most tests first let the start turn finish, because turning is not
// allowed until then.
constexpr float kDt = 0.05f;
// Bit 5, value 32: cleared from the world camera's mask in photo mode and set again on leaving.
constexpr int32_t kUiBit = 1 << 5;
const float kNaN = std::nanf("");

// An empty behaviour whose enabled flag is all the tests need, to see whether the control switches
// its depth check on and off.
class Probe : public engine::Behaviour {};

class PhotoCameraControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* rig = Make("SceneCameraManager");
        manager = rig->AddComponent<SceneCameraManager>();
        auto* world = Make("WorldCamera");
        // A yaw of 30 differs from the facings in the start-turn test, so an axis still at 30
        // shows that the turn has not happened yet.
        world->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
        manager->worldCamera = engine::Ref<engine::Camera>(world->AddComponent<engine::Camera>());
        // Bits 0 and 5 are set, so entering photo mode has an interface bit to clear.
        manager->worldCamera->cullingMask = 0b100001;
        auto* body = Make("Character");
        character = body->AddComponent<TurboCharacterManager>();
        character->SetEnabled(false);  // only its facing and walking flag are read here
        check = Make("Check")->AddComponent<Probe>();
        check->SetEnabled(false);
        auto* photo = Make("PhotoCamera");
        // Inactive while it is put together: the manager's switch turns photo mode on, and the
        // undo test leaves it by deactivating this object.
        photo->SetActive(false);
        camera = photo->AddComponent<engine::VirtualCamera>();
        control = photo->AddComponent<PhotoCameraControl>();
        control->player = engine::Ref<engine::GameObject>(body);
        control->depthTextureCheck = engine::Ref<engine::Behaviour>(check);
        manager->photoCamera = engine::Ref<engine::VirtualCamera>(camera);
        injector_ = std::make_unique<engine::TouchInjector>();
    }
    void TearDown() override {
        // The injector goes first and the player last, so the objects are destroyed while the
        // player still exists.
        injector_.reset();
        for (auto* go : objects_) engine::DestroyImmediate(go);
        player_.reset();
    }
    engine::GameObject* Make(const char* name) {
        // Objects made here are listed for TearDown, which destroys just the ones in this list.
        objects_.push_back(engine::GameObject::Create(name));
        return objects_.back();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) player_->Tick(kDt);
    }
    // Photo mode on, the start turn done, the player free to turn and zoom.
    void EnterAndSettle() {
        manager->SwitchToPhotoCamera();
        // 20 ticks of 0.05 s make 1 s, enough for the start turn, which is done by 0.85 s.
        Ticks(20);
        // Leaving photo mode sets the guide flag again and drops the zoom callback, so both must
        // be set on each entry.
        control->isGuide = false;
        control->SetZoomChangedCallback([this] { ++zoomCalls; });
    }
    void Play(const std::vector<Fingers>& frames) {
        for (const Fingers& f : frames) {
            // A frame lists all fingers that are down, so a finger missing from the next one has
            // been lifted and an empty frame lifts them all.
            injector_->Frame(f);
            Ticks(1);
        }
    }

    SceneCameraManager* manager = nullptr;
    TurboCharacterManager* character = nullptr;
    engine::VirtualCamera* camera = nullptr;
    PhotoCameraControl* control = nullptr;
    Probe* check = nullptr;
    int zoomCalls = 0;

private:
    std::unique_ptr<engine::Player> player_;
    std::unique_ptr<engine::TouchInjector> injector_;
    std::vector<engine::GameObject*> objects_;
};

TEST_F(PhotoCameraControlTest, SwitchingOnWidensTheLensHidesTheInterfaceAndTurnsToTheFacingLater) {
    // Facings come out in the signed range: 270 becomes 270 - 360 = -90 and 181 becomes -179,
    // while 90 and 0 stay as they are.
    const struct {
        float facing, turnedTo;
    } cases[] = {{270, -90}, {90, 90}, {181, -179}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facing);
        character->targetAngle = c.facing;
        // Set again each round, so the widening to 90 shows in every case and not just the first.
        manager->worldCamera->fieldOfView = 60;
        manager->SwitchToPhotoCamera();
        EXPECT_EQ(manager->GetPhotoControl(), control);
        EXPECT_FLOAT_EQ(manager->worldCamera->fieldOfView, 90);
        EXPECT_EQ(manager->worldCamera->cullingMask & kUiBit, 0);
        EXPECT_FALSE(character->enableMoveWalk);
        EXPECT_FLOAT_EQ(control->rotSpeed, 5);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
        EXPECT_NEAR(camera->pov.horizontalAxis, 30, 1e-3);
        EXPECT_FLOAT_EQ(camera->pov.verticalAxis, 0);
        Ticks(9);  // 0.45 s: still waiting
        EXPECT_NEAR(camera->pov.horizontalAxis, 30, 1e-3);
        EXPECT_FALSE(control->rotationEnabled);
        Ticks(8);  // past 0.8 s
        EXPECT_NEAR(camera->pov.horizontalAxis, c.turnedTo, 1e-3);
        EXPECT_TRUE(control->rotationEnabled);
        EXPECT_TRUE(check->Enabled());
        manager->SwitchToPlayerCamera();
    }
}

TEST_F(PhotoCameraControlTest, SwitchingOffUndoesEverythingAndAPendingTurnNeverAllowsTurning) {
    // The mask starts without the interface bit, yet the end expects 0b1 | 32 = 33: leaving sets
    // the bit rather than restoring a saved mask.
    manager->worldCamera->cullingMask = 0b1;
    control->isGuide = false;
    control->SetZoomChangedCallback([this] { ++zoomCalls; });
    manager->SwitchToPhotoCamera();
    // Values are put in by hand so that the zeros and the lens of 90 expected below can only come
    // from the undo.
    control->zoomVelocity = 3;
    control->smoothedZoomVelocity = 2;
    camera->fieldOfView = 87;
    Ticks(6);  // 0.3 s, before the turn
    // Deactivates the object directly instead of going through the manager, so the undo has to
    // hang on the object itself being switched off.
    control->GetGameObject()->SetActive(false);
    // A full second passes, beyond the moment the pending turn would have fired, and turning must
    // still be off.
    Ticks(20);
    EXPECT_FALSE(control->rotationEnabled);
    EXPECT_FALSE(check->Enabled());
    EXPECT_TRUE(control->isGuide);
    EXPECT_FALSE(control->onZoomChanged);
    EXPECT_EQ(control->zoomVelocity, 0);
    EXPECT_EQ(control->smoothedZoomVelocity, 0);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
    EXPECT_TRUE(character->enableMoveWalk);
    EXPECT_EQ(manager->worldCamera->cullingMask, 0b1 | kUiBit);
}

TEST_F(PhotoCameraControlTest, OneFingerTurnsTheCameraAndTheFacingOnlyWhenAllowed) {
    // For the drag, 10 to the right gives 10 * 0.05 * 5 = 2.5 and 4 up gives -4 * 0.05 * 5 = -1 on
    // the vertical axis. Its third frame repeats the position and must add nothing.
    const struct {
        const char* name;
        bool guide, canRotate;
        std::vector<Fingers> frames;
        float horizontal, vertical;  // change from the settled axes
    } cases[] = {
        {"a drag", false, true, {{{0, {100, 100}}}, {{0, {110, 104}}}, {{0, {110, 104}}}}, 10 * kDt * 5, -4 * kDt * 5},
        {"guide mode", true, true, {{{0, {100, 100}}}, {{0, {110, 104}}}}, 0, 0},
        {"turning off", false, false, {{{0, {100, 100}}}, {{0, {110, 104}}}}, 0, 0},
        {"two fingers", false, true, {{{0, {100, 100}}, {1, {300, 100}}}, {{0, {110, 104}}, {1, {300, 100}}}}, 0, 0},
        {"a non-finite reading", false, true, {{{0, {100, 100}}}, {{0, {kNaN, 104}}}, {{0, {kNaN, kNaN}}}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start turn settles the axis on this facing. After the drag both stand at 22.5; in
        // the other cases the facing must stay at 20.
        character->targetAngle = 20;
        EnterAndSettle();
        control->isGuide = c.guide;
        control->canRotate = c.canRotate;
        const float h = camera->pov.horizontalAxis, v = camera->pov.verticalAxis;
        Play(c.frames);
        // Two empty frames lift the fingers, so the next case does not begin with an old touch;
        // they must not move the axes either.
        Play({{}, {}});
        EXPECT_NEAR(camera->pov.horizontalAxis, h + c.horizontal, 1e-4);
        EXPECT_NEAR(camera->pov.verticalAxis, v + c.vertical, 1e-4);
        EXPECT_NEAR(character->targetAngle, c.horizontal == 0 ? 20 : camera->pov.horizontalAxis, 1e-4);
        manager->SwitchToPlayerCamera();
        control->canRotate = true;
    }
}

TEST_F(PhotoCameraControlTest, PinchingZoomsWithinTheLensLimits) {
    // One finger stays put and the other moves along x only, so the distance between them is
    // exactly the argument.
    const auto pinch = [](float distance) { return Fingers{{0, {500, 500}}, {1, {500 + distance, 500}}}; };
    // minFov bounds the lowest lens seen during the case, maxFov the lens at its end. The 89.99
    // for spreading therefore demands a visible zoom in, not just a lens within limits.
    const struct {
        const char* name;
        std::vector<float> distances;  // two fingers this far apart, one frame each
        float minFov, maxFov;
        bool called;
    } cases[] = {
        {"a pinch that does not move", {200, 200, 200, 200}, 90, 90, true},
        {"fingers spread: zoom in", {200, 260, 300, 300, 300}, 85, 89.99f, true},
        {"fingers close at the widest lens", {300, 250, 200, 150}, 90, 90, false},
        {"spreading far stops at the closest zoom", {100, 400, 700, 1000, 1300, 1300, 1300, 1300, 1300, 1300}, 85, 86, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterAndSettle();
        zoomCalls = 0;
        std::vector<Fingers> frames;
        for (float d : c.distances) frames.push_back(pinch(d));
        float lowest = camera->fieldOfView;
        for (const Fingers& f : frames) {
            // Frames are played one at a time so that the limits are checked after each of them,
            // since a brief overshoot would not show at the end.
            Play({f});
            if (&f == &frames.front()) zoomCalls = 0;  // the still first frame may call
            lowest = std::min(lowest, camera->fieldOfView);
            EXPECT_GE(camera->fieldOfView, 85) << zoomCalls;
            EXPECT_LE(camera->fieldOfView, 90) << zoomCalls;
        }
        EXPECT_GE(lowest, c.minFov);
        EXPECT_LE(camera->fieldOfView, c.maxFov);
        // The callback follows an accepted value, not a moved lens: a still pinch at 90 calls it,
        // while closing the fingers at 90 asks for a wider lens, is refused and calls nothing.
        EXPECT_EQ(zoomCalls > 0, c.called);
        Play({{}, {}});
        manager->SwitchToPlayerCamera();
    }
}

TEST_F(PhotoCameraControlTest, OneSpreadStepMovesTheLensByTheSmoothedVelocity) {
    EnterAndSettle();
    Play({{{0, {100, 100}}, {1, {200, 100}}}});  // the pinch starts: nothing moves
    EXPECT_TRUE(control->pinching);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
    zoomCalls = 0;
    Play({{{0, {100, 100}}, {1, {240, 100}}}});
    // velocity 40 * 0.01 * 10 = 4, smoothed by 5 * 0.05 to 1, the lens 90 - 1 * 0.05
    EXPECT_NEAR(camera->fieldOfView, 89.95f, 1e-4);
    // Read after the same tick has already let the velocity fall from 4 to 3, so the 4 itself is
    // not seen here.
    EXPECT_NEAR(control->zoomVelocity, 3, 1e-4);
    EXPECT_EQ(zoomCalls, 1);
}

TEST_F(PhotoCameraControlTest, PastTheClosestZoomTheLastAcceptedValueStaysAndNothingIsCalled) {
    EnterAndSettle();
    // Only 0.01 above the limit of 85. By the factors of the test above, 1000 more distance gives
    // velocity 100, smoothed 25, and a step of 1.25, to 83.76. That is refused as a whole, not cut
    // to 85.
    camera->fieldOfView = 85.01f;
    Play({{{0, {0, 0}}, {1, {100, 0}}}});
    zoomCalls = 0;
    Play({{{0, {0, 0}}, {1, {1100, 0}}}});
    EXPECT_FLOAT_EQ(camera->fieldOfView, 85.01f);
    EXPECT_EQ(zoomCalls, 0);
}

TEST_F(PhotoCameraControlTest, LiftingAFingerMidPinchResetsItAndTheNextPinchStartsFresh) {
    EnterAndSettle();
    Play({{{0, {0, 0}}, {1, {100, 0}}}, {{0, {0, 0}}, {1, {150, 0}}}});
    ASSERT_TRUE(control->pinching);
    Play({{{1, {150, 0}}}});  // finger 0 lifts: listed as ended this frame
    Play({{{1, {150, 0}}}});
    EXPECT_FALSE(control->pinching);
    EXPECT_EQ(control->lastPinchDistance, 0);
    EXPECT_EQ(control->currentPinchDistance, 0);
    // The velocity may still be fading out after the reset, so the next check compares with this
    // value instead of zero.
    const float velocity = control->zoomVelocity;
    // Fingers 1 and 2 form the new pinch, so it does not depend on finger 0. Measured from the old
    // 150, the 600 would add 450 * 0.01 * 10 = 45 to the velocity.
    Play({{{1, {150, 0}}, {2, {750, 0}}}});  // far apart: no jump from the old distance
    EXPECT_TRUE(control->pinching);
    EXPECT_FLOAT_EQ(control->lastPinchDistance, 600);
    EXPECT_LE(control->zoomVelocity, velocity);
}

TEST_F(PhotoCameraControlTest, NonFiniteFingersNeitherStartNorPoisonAPinch) {
    EnterAndSettle();
    // Two fingers are down, but one reading is not a number, so no distance exists to start from.
    Play({{{0, {kNaN, 0}}, {1, {100, 0}}}});
    EXPECT_FALSE(control->pinching);
    // The distances run 100, 140, infinite, not a number, 140. The good step from 100 to 140 must
    // zoom in, the two bad frames must leave no trace in the velocities, and the last frame must
    // read 140 again.
    Play({{{0, {0, 0}}, {1, {100, 0}}}, {{0, {0, 0}}, {1, {140, 0}}}, {{0, {0, 0}}, {1, {INFINITY, 0}}},
          {{0, {kNaN, kNaN}}, {1, {140, 0}}}, {{0, {0, 0}}, {1, {140, 0}}}});
    EXPECT_TRUE(std::isfinite(control->zoomVelocity));
    EXPECT_TRUE(std::isfinite(control->smoothedZoomVelocity));
    EXPECT_FLOAT_EQ(control->currentPinchDistance, 140);
    EXPECT_TRUE(std::isfinite(camera->fieldOfView));
    EXPECT_LT(camera->fieldOfView, 90);
}

}  // namespace
