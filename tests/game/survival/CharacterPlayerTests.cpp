/*
 * Drives a player through a real physics scene, from the joystick to its position. The scene
 * fixture supplies the stick, the frame loop and the game, while the local fixture adds a player
 * with a controller and motor, and boxes for floor and walls. Tests press the stick, run a number
 * of 60 Hz frames and then read the transform, so expected distances and angles follow from frame
 * counts. The later tests cover what surrounds movement: turning, the batch flushed when an action
 * stops, and the role manager's part in initialising and releasing the player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/survival/CharacterAttributes.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/Interactable.h"
#include "proto/game/request.pb.h"

using namespace survivaltest;
using engine::Vector3;

namespace {

class PlayerTest : public SceneTest {
protected:
    CharacterPlayer* MakePlayer(Vector3 at = {0, 0, 0}) {
        auto* go = engine::GameObject::Create("Player");
        // Kept inactive while it is put together, so that the components wake with the position,
        // the capsule and the id already in place.
        go->SetActive(false);
        go->GetTransform()->SetPosition(at);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        // Half of the height 1.8, which puts the bottom of the capsule at the object's origin.
        // Standing on a floor whose top is at y = 0, the player has y = 0.
        cc->center = {0, 0.9f, 0};
        go->AddComponent<engine::CharacterMotor>()->movementThreshold = 0.1f;
        auto* p = go->AddComponent<CharacterPlayer>();
        p->id = 5;
        go->SetActive(true);
        // Set before Init, so that the final move speed is worked out from 4.
        p->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::MoveSpeed)] = 4;
        p->Init();
        return p;
    }
    engine::BoxCollider* Box(Vector3 pos, Vector3 size) {
        auto* go = engine::GameObject::Create("box");
        go->GetTransform()->SetPosition(pos);
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->size = size;
        return b;
    }
    // 60 frames a second until 150 fixed steps (3 s) have run, the stick held at (0, 1).
    Vector3 Walk(CharacterPlayer* p) {
        stick->DriverPress({0, 1});
        // 180 frames at 60 a second are 3 s, which is 150 fixed steps of 0.02 s.
        Frames(180);
        return p->GetTransform()->Position();
    }
};

// Bit-for-bit repetition on fresh worlds is shown by the engine's mover tests.
TEST_F(PlayerTest, HeldForwardAtMoveSpeedFourReachesTwelveMetres) {
    Box({0, -0.5f, 0}, {100, 1, 100});
    CharacterPlayer* p = MakePlayer();
    const Vector3 a = Walk(p);
    // 4 m/s for 3 s is 12 m; the small tolerance leaves no room for a lost or an extra fixed step,
    // each worth 0.08 m.
    EXPECT_NEAR(a.z, 12.0f, 1e-4);
    EXPECT_TRUE(p->IsMoving());
    stick->DriverRelease();
    Frames(2);
    EXPECT_FALSE(p->IsMoving());
    // The player doesn't coast: two frames after the release it is still where the walk ended.
    EXPECT_NEAR(p->GetTransform()->Position().z, a.z, 1e-6);
}

TEST_F(PlayerTest, ALockedTilesEdgeWallStopsThePlayer) {
    Box({0, -0.5f, 0}, {100, 1, 100});
    Box({0, 1, 6}, {6, 2, 0.2f});
    CharacterPlayer* p = MakePlayer();
    const Vector3 at = Walk(p);
    // The wall is centred at z = 6 and 0.2 thick, so its near face is at 5.9. Less the radius 0.4,
    // the player's centre can reach 5.5. The lower bound of 5.3 makes sure it walked up to the
    // wall and did not stall earlier.
    EXPECT_LT(at.z, 6 - 0.1f - 0.4f + 1e-3f);
    EXPECT_GT(at.z, 5.3f);
}

TEST_F(PlayerTest, InputAtTheThresholdIsNotMovingAndLockingCentresTheStick) {
    Box({0, -0.5f, 0}, {100, 1, 100});
    CharacterPlayer* p = MakePlayer();
    // Exactly the motor's movementThreshold of 0.1: input has to exceed it to count as movement.
    stick->DriverPress({0, 0.1f});
    Frames(10);
    EXPECT_FALSE(p->IsMoving());
    EXPECT_FLOAT_EQ(p->GetTransform()->Position().z, 0);
    stick->DriverPress({0, 1});
    Frames(1);
    // Locking in the middle of a press has to drop the held input as well as hide the stick, or
    // the player would keep walking on the last axis.
    p->LockJoystick();
    EXPECT_FALSE(stick->shown());
    EXPECT_FLOAT_EQ(stick->axis().magnitude(), 0);
    Frames(3);
    EXPECT_FALSE(p->IsMoving());
    stick->DriverPress({0, 1});  // ignored while locked
    EXPECT_FALSE(stick->held());
    p->UnlockJoystick();
    EXPECT_TRUE(stick->shown());
}

TEST_F(PlayerTest, SetFacingTurnsToNinetyDegreesInAThirdOfASecond) {
    CharacterPlayer* p = MakePlayer();
    p->SetFacing({1, 0, 0});
    // 17 frames are about 0.283 s, just inside the 0.3 s turn; the next frame completes it.
    Frames(17);
    EXPECT_TRUE(p->FacingTurning());
    Frames(1);  // 0.3 s
    EXPECT_NEAR(p->GetTransform()->Rotation().eulerAngles().y, 90, 1e-2);
    EXPECT_FALSE(p->FacingTurning());
    p->SetFacing({-1, 0, 0});
    // Five frames, about 0.083 s, leave the half turn from +x to -x well short of its end, so
    // there is a running turn to stop.
    Frames(5);
    p->StopCurrentAction();  // kills a running turn
    EXPECT_FALSE(p->FacingTurning());
}

class Noop : public ActionBasic {};

TEST_F(PlayerTest, StoppingTheActionFlushesThePendingBatch) {
    game->Enter();
    CharacterPlayer* p = MakePlayer();
    // Static, so the action outlives the player, which holds a pointer to it.
    static Noop act;
    auto* target = engine::GameObject::Create("t")->AddComponent<Interactable>();
    p->RequestAction(&act, target, false);
    request::ElementOperateReq op;
    op.set_behavior(public_::ElementOperateCropUpdate);
    HomelandContext::Dispatcher->Batcher().Add(op, {});
    // Add just queues the operation: nothing has gone out yet, so the single event counted below
    // comes from StopCurrentAction.
    EXPECT_TRUE(SentEvents("element.").empty());
    p->StopCurrentAction();
    ASSERT_EQ(SentEvents("element.").size(), 1u);
    game->Exit();
}

}  // namespace

namespace {

TEST_F(PlayerTest, TheRoleManagerInitialisesAndReleasesThePlayer) {
    auto* go = engine::GameObject::Create("P2");
    auto* p = go->AddComponent<CharacterPlayer>();
    // Set before the manager's Init, since the player is registered under this id and found by it
    // until Release.
    p->id = 8;
    auto* roles = engine::GameObject::Create("Roles")->AddComponent<RoleManager>();
    roles->player = p;
    roles->Init();
    EXPECT_TRUE(p->IsInitialised());
    EXPECT_EQ(Character::Find(8), p);
    roles->Release();
    EXPECT_FALSE(p->IsInitialised());
    EXPECT_EQ(Character::Find(8), nullptr);
}

}  // namespace
