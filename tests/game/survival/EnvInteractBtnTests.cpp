// The interaction button and the land's reactions to the player: in and out of the ride in reach,
// shown only when that is possible, one report per entry; animations for the player alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/Physics.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/ui/EnvInteractBtn.h"
#include "game/survival/CameraChangeTrigger.h"
#include "game/survival/EnvTriggers.h"
#include "game/survival/EnvInteractBasic.h"
#include "game/survival/ui/DecorationEntity.h"
#include "proto/game/request.pb.h"

namespace homeland_views_test {
namespace {

// The identity given to the bench, which has to come back as the element id in the report of an
// entry.
constexpr int32_t kDecoration = 207;

// Sets up a bench with a seat, an area around it and the button, all in an entered land. The area
// tells the button which seat is in reach, the button starts and ends the ride, and the reports
// end up in the request queue, where Reports reads them.
class EnvInteractBtnTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        Enter();
        auto* go = engine::GameObject::Create("Bench");
        go->AddComponent<DecorationEntity>()->SetIdentity(kDecoration, {});
        seat = go->AddComponent<EnvInteractGenericSit>();
        // A single point makes a single place, so one worker is enough to fill the ride.
        seat->interactPoints.interactPoint = {engine::GameObject::Create("Point", go->GetTransform())->GetTransform()};
        area = engine::GameObject::Create("Area", go->GetTransform())->AddComponent<EnvTriggerPlayer>();
        area->interact = seat;
        button = engine::GameObject::Create("Button")->AddComponent<EnvInteractBtn>();
        Frames(1);
    }
    // Decodes the interaction reports in the queue without removing them. Each call therefore
    // returns everything sent so far, and a count that stays at 1 means nothing was added.
    std::vector<request::ElementDecorateInteractReq> Reports() const {
        std::vector<request::ElementDecorateInteractReq> out;
        for (const auto& r : RequestSender::Instance().queue()) {
            // Other requests may share the queue, and their data must not be parsed as this
            // message.
            if (r.sendmsgreq().event() != EnvInteractBtn::kInteractEvent) continue;
            request::ElementDecorateInteractReq req;
            // EXPECT is used because ASSERT returns without a value and would not compile in a
            // function that returns a vector.
            EXPECT_TRUE(req.ParseFromString(r.sendmsgreq().data()));
            out.push_back(req);
        }
        return out;
    }

    EnvInteractGenericSit* seat = nullptr;
    EnvTriggerPlayer* area = nullptr;
    EnvInteractBtn* button = nullptr;
};

TEST_F(EnvInteractBtnTest, ThePlayerGoesInAndOutEvenAfterWalkingAway) {
    EXPECT_FALSE(button->Shown());
    area->Enter(player);
    EXPECT_TRUE(button->Shown());
    button->OnButtonClick();
    EXPECT_EQ(EnvInteraction::Current(player), seat);
    const auto reports = Reports();
    // Ends the test on a wrong count, so that reports[0] is never read from an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].eleid(), kDecoration);
    EXPECT_EQ(reports[0].operatefromid(), player->Id());
    // The player is still seated here, and the button is its way out. Hiding it together with the
    // area would leave the player stuck on the bench.
    area->Exit(player);
    EXPECT_TRUE(button->Shown()) << "seated: the button stays";
    button->OnButtonClick();
    EXPECT_EQ(EnvInteraction::Current(player), nullptr);
    // Now the player is neither seated nor in reach, so nothing is left for the button to offer.
    EXPECT_FALSE(button->Shown());
    EXPECT_EQ(Reports().size(), 1u) << "leaving reports nothing";
}

TEST_F(EnvInteractBtnTest, AFullRideHidesTheButtonUntilAPlaceFrees) {
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<CharacterNPC>();
    // The worker takes the only place before the player arrives, so the seat is in reach and still
    // cannot be used.
    ASSERT_TRUE(EnvInteraction::Begin(npc, seat));
    area->Enter(player);
    EXPECT_FALSE(button->Shown());
    // The player does not move and the area sends nothing, so the button can learn of the free
    // place only from the seat's own event.
    EnvInteraction::End(npc, seat);
    EXPECT_TRUE(button->Shown()) << "the leave event refreshes the button";
}

TEST_F(EnvInteractBtnTest, OthersInTheAreaAndRepeatedSettingsChangeNothing) {
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<CharacterNPC>();
    area->Enter(npc);
    EXPECT_EQ(button->Interaction(), nullptr);
    button->SetInteraction(seat);
    // Setting the same seat again must not subscribe a second time, or each event would be handled
    // twice. The counts below stay at 1, which is this button's own handler.
    button->SetInteraction(seat);
    EXPECT_EQ(seat->Events().onEnter.Count(), 1);
    EXPECT_EQ(seat->Events().onExit.Count(), 1);
    // Clearing the interaction has to take the handlers off the seat as well, or the seat would go
    // on calling a button that no longer serves it.
    button->SetInteraction(nullptr);
    EXPECT_EQ(seat->Events().onEnter.Count(), 0);
}

class EnvTriggerTest : public HomelandSceneTest {
protected:
    // The tests tell clips apart by name alone, so the other values are the same for each clip.
    static engine::AnimationClip Clip(const char* name) { return {name, 1.0f, {}}; }
    // Reuses the player's one collider and sets the tag on its object. A later call therefore also
    // changes what an earlier returned pointer stands for, so checks with the old tag must come
    // before the next call.
    engine::Collider* PlayerCollider(const char* tag) {
        auto* collider = player->GetGameObject()->GetComponent<engine::BoxCollider>();
        if (!collider) collider = player->GetGameObject()->AddComponent<engine::BoxCollider>();
        player->GetGameObject()->SetTag(tag);
        return collider;
    }
};

TEST_F(EnvTriggerTest, TheStagePlaysForThePlayerAlone) {
    auto* go = engine::GameObject::Create("Stage");
    auto* stage = go->AddComponent<EnvTriggerDanceStage>();
    stage->animation = go->AddComponent<engine::AnimationPlayer>();
    stage->animClip = Clip("stage_lights");
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<CharacterNPC>();
    // The stage is handed characters and not colliders, so it has to tell the player from a worker
    // by the character itself; no tag is set in this test.
    stage->OnActorEnter(npc);
    EXPECT_EQ(stage->animation->Current(), "");
    stage->OnActorEnter(player);
    EXPECT_EQ(stage->animation->Current(), "stage_lights");
    // A worker leaving must not stop the lights while the player is still on the stage.
    stage->OnActorExit(npc);
    EXPECT_EQ(stage->animation->Current(), "stage_lights");
    stage->OnActorExit(player);
    EXPECT_EQ(stage->animation->Current(), "");
}

TEST_F(EnvTriggerTest, TheTreeAndTheBearReactOnlyToTheTaggedPlayer) {
    auto* treeGo = engine::GameObject::Create("Tree");
    auto* tree = treeGo->AddComponent<EnvTriggerGoldenTree>();
    tree->animation = treeGo->AddComponent<engine::AnimationPlayer>();
    tree->down = Clip("down");
    tree->rising = Clip("rising");
    tree->risingIdle = Clip("rising_idle");
    auto* bearGo = engine::GameObject::Create("Bear");
    auto* bear = bearGo->AddComponent<EnvTriggerWavingBear>();
    bear->animation = bearGo->AddComponent<engine::AnimationPlayer>();
    bear->wave = Clip("wave");
    bear->stop = Clip("stop");
    // Nobody has come near yet: the tree and the bear put on their resting clips by themselves,
    // and a frame is run before these are read.
    Frames(1);
    EXPECT_EQ(tree->animation->Current(), "rising_idle");
    EXPECT_EQ(bear->animation->Current(), "stop");

    // It is the player's own collider, with only the tag differing from the later call, so the tag
    // alone can explain why nothing reacts.
    engine::Collider* untagged = PlayerCollider("Untagged");
    tree->OnTriggerEnter(untagged);
    bear->OnTriggerEnter(untagged);
    EXPECT_EQ(tree->animation->Current(), "rising_idle");
    EXPECT_FALSE(bear->Following());

    engine::Collider* tagged = PlayerCollider("Character");
    tree->OnTriggerEnter(tagged);
    EXPECT_EQ(tree->animation->Current(), "down");
    tree->OnTriggerExit(tagged);
    EXPECT_EQ(tree->animation->Current(), "rising");
}

TEST_F(EnvTriggerTest, TheBearKeepsFacingThePlayerThenLooksBack) {
    auto* bearGo = engine::GameObject::Create("Bear");
    auto* bear = bearGo->AddComponent<EnvTriggerWavingBear>();
    bear->animation = bearGo->AddComponent<engine::AnimationPlayer>();
    bear->wave = Clip("wave");
    bear->stop = Clip("stop");
    auto facing = [&] { return bearGo->GetTransform()->Forward(); };
    engine::Collider* tagged = PlayerCollider("Character");
    // The bear stands at the origin. Seen at its own height, the direction to (5, 3, 0) is (1, 0,
    // 0). Had the height been kept, y would come out at about 0.51 and the bear would tilt
    // upwards.
    player->GetTransform()->SetPosition({5, 3, 0});
    bear->OnTriggerEnter(tagged);
    EXPECT_EQ(bear->animation->Current(), "wave");
    Seconds(0.3f);
    EXPECT_NEAR(facing().x, 1.0f, 1e-3f);
    EXPECT_NEAR(facing().y, 0.0f, 1e-3f) << "turned at its own height";
    // The player moves without a new enter event, so the bear has to look up the position again as
    // time passes and not just once on entering.
    player->GetTransform()->SetPosition({0, 0, 5});
    Seconds(0.3f);
    EXPECT_NEAR(facing().z, 1.0f, 1e-3f);
    bear->OnTriggerExit(tagged);
    EXPECT_EQ(bear->animation->Current(), "stop");
    // The clip changes at once on leaving, but the turn back takes time. Following ends only when
    // it is done, so it is checked after these 0.3 s.
    Seconds(0.3f);
    EXPECT_FALSE(bear->Following());
    EXPECT_NEAR(facing().z, -1.0f, 1e-3f) << "the rest look point lies one unit towards -z";
}

TEST_F(EnvTriggerTest, ACameraVolumeSwitchesItsCameraForThePlayerOnly) {
    struct Case {
        const char* name;
        bool byPlayer;
        bool withCamera;
        bool onInside;
    };
    const Case cases[] = {
        {"the player walks in and out", true, true, true},
        {"a worker walks in and out", false, true, false},
        {"no camera set", true, false, false},
    };
    // The volume is 4 units wide around 40, so it reaches from 38 to 42 on x and z, and a mover at
    // 60 is well clear of it.
    const engine::Vector3 inside{40, 0.5f, 40}, outside{60, 0.5f, 60};
    PlayerCollider("Character");
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<CharacterNPC>();
    // The worker gets a collider as well, so that its row fails to switch the camera because of
    // who it is and not because nothing touched the volume.
    npc->GetGameObject()->AddComponent<engine::BoxCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are moved out and given two frames before the volume exists, so the only entry in a
        // row is the one made on purpose.
        player->GetTransform()->SetPosition(outside);
        npc->GetTransform()->SetPosition(outside);
        Frames(2);
        auto* volume = engine::GameObject::Create("CameraVolume");
        volume->GetTransform()->SetPosition(inside);
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        auto* trigger = volume->AddComponent<CameraChangeTrigger>();
        engine::GameObject* camera = engine::GameObject::Create("VirtualCamera");
        camera->SetActive(false);
        // Without this link the camera object still exists, which lets the row check that it stays
        // off and that the trigger copes with an unset field.
        if (c.withCamera) trigger->virCamera = camera;
        engine::Transform* mover = c.byPlayer ? player->GetTransform() : npc->GetTransform();
        mover->SetPosition(inside);
        // The move alone sends no event. The frames give the physics time to notice the overlap
        // and call the trigger, the path the other tests skip by calling it directly.
        Frames(2);
        EXPECT_EQ(camera->ActiveSelf(), c.onInside);
        mover->SetPosition(outside);
        Frames(2);
        EXPECT_FALSE(camera->ActiveSelf());
        engine::Destroy(volume);
        engine::Destroy(camera);
        // Lets a frame pass after Destroy, so the old volume is gone before the next row puts a
        // new one in the same spot.
        Frames(1);
    }
}

}  // namespace
}  // namespace homeland_views_test
