// Rides and seats: the nearest free point, one seat object per occupant, per-ride seat offsets,
// riders carried under their seat and given back, and the dispatch that lets a character use one
// object at a time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/survival/CharacterModelBindDict.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/EnvInteractBasic.h"

namespace {

// Builds rides and characters at chosen positions and moves time by hand, one frame at a time.
// Objects made through MakeRide and MakeCharacter are tracked and destroyed in TearDown; points,
// cameras and props are children of those and go with them.
class EnvInteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the player is made, so that TearDown puts back the clock that was in force
        // before the test.
        saved_ = engine::Time::ClockPtr();
        frames_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void TearDown() override {
        // The objects go first, while the frame player still exists; the saved clock is set last,
        // once the player is gone.
        for (auto* go : made_) engine::DestroyImmediate(go);
        frames_.reset();
        engine::Time::SetClock(saved_);
    }
    // Makes a ride with one child point for each given position, kept in the given order, which is
    // the order PointIndex reports. An empty list gives a ride without any place.
    template <class Ride>
    Ride* MakeRide(std::vector<engine::Vector3> points) {
        auto* go = Track(engine::GameObject::Create("Ride"));
        auto* ride = go->AddComponent<Ride>();
        int i = 0;
        for (const auto& p : points) {
            auto* point = engine::GameObject::Create("Point" + std::to_string(i++), go->GetTransform())->GetTransform();
            point->SetPosition(p);
            ride->interactPoints.interactPoint.push_back(point);
        }
        ride->cinematicCamera = engine::GameObject::Create("Camera", go->GetTransform());
        // The camera starts switched off, so a test that finds it on knows the ride did it.
        ride->cinematicCamera->SetActive(false);
        return ride;
    }
    template <class C>
    C* MakeCharacter(engine::Vector3 at) {
        auto* c = Track(engine::GameObject::Create("Character"))->template AddComponent<C>();
        c->GetTransform()->SetPosition(at);
        return c;
    }
    // Runs whole frames at 60 per second. The added half rounds to the nearest frame, so a product
    // just under a whole number loses none: 0.4 seconds gives 24 frames.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) frames_->Tick(1.0f / 60.0f);
    }
    // Tells which point the character was given. The character must be in the ride's occupied list
    // when this is called. The number of points comes back if its assigned point is not in the
    // list, and no valid index equals that.
    static size_t PointIndex(EnvInteractBasic* ride, Character* c) {
        const auto& points = ride->interactPoints.interactPoint;
        for (size_t i = 0; i < points.size(); ++i)
            if (ride->occupied.at(c).assignPoint == points[i]) return i;
        return points.size();
    }

private:
    engine::GameObject* Track(engine::GameObject* go) {
        made_.push_back(go);
        return go;
    }
    std::vector<engine::GameObject*> made_;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> frames_;
};

TEST_F(EnvInteractionTest, EachTakesTheNearestFreePointUntilNoneIsLeft) {
    auto* ride = MakeRide<EnvInteractGenericSit>({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    // The first takes point 1, only 0.1 away. The second is also nearest to that point, but finds
    // it taken and goes to x = 4, 1.9 away, rather than x = 0, 2.1 away. The third stands right on
    // the taken middle point and gets the last one left, point 0.
    auto* a = MakeCharacter<CharacterNPC>({1.9f, 0, 0});
    auto* b = MakeCharacter<CharacterNPC>({2.1f, 0, 0});
    auto* c = MakeCharacter<CharacterNPC>({2, 0, 0});
    auto* d = MakeCharacter<CharacterNPC>({9, 0, 0});
    ASSERT_TRUE(EnvInteraction::Begin(a, ride));
    ASSERT_TRUE(EnvInteraction::Begin(b, ride));
    EXPECT_EQ(PointIndex(ride, a), 1u);
    EXPECT_EQ(PointIndex(ride, b), 2u);
    EXPECT_TRUE(ride->CanInteract(c));
    ASSERT_TRUE(EnvInteraction::Begin(c, ride));
    EXPECT_EQ(PointIndex(ride, c), 0u);
    EXPECT_FALSE(ride->CanInteract(d));
    EXPECT_FALSE(EnvInteraction::Begin(d, ride));
    // A refused character must not stay bound to the ride, or its later attempt, once a place is
    // free, would be turned away as well.
    EXPECT_EQ(EnvInteraction::Current(d), nullptr);
    EnvInteraction::End(b, ride);
    EXPECT_FALSE(ride->IsInteracting(b));
    EXPECT_TRUE(EnvInteraction::Begin(d, ride));
    EXPECT_EQ(PointIndex(ride, d), 2u);
    for (Character* x : {a, c, d}) EnvInteraction::End(x, ride);
}

TEST_F(EnvInteractionTest, OfTwoPointsAtOneDistanceTheEarlierIsTaken) {
    // Both points are exactly 1 away, so a search that let an equal distance replace its best so
    // far would answer 1 instead of 0.
    auto* ride = MakeRide<EnvInteractGenericSit>({{1, 0, 0}, {-1, 0, 0}});
    auto* a = MakeCharacter<CharacterNPC>({0, 0, 0});
    ASSERT_TRUE(EnvInteraction::Begin(a, ride));
    EXPECT_EQ(PointIndex(ride, a), 0u);
    EnvInteraction::End(a, ride);
}

TEST_F(EnvInteractionTest, NewPointsKeepTheSeatsStillHeld) {
    auto* ride = MakeRide<EnvInteractGenericSit>({{0, 0, 0}, {3, 0, 0}});
    auto* a = MakeCharacter<CharacterNPC>({0, 0, 0});
    auto* b = MakeCharacter<CharacterNPC>({0, 0, 0});
    ASSERT_TRUE(EnvInteraction::Begin(a, ride));
    engine::Transform* seat = ride->GetSeat(a);
    ASSERT_NE(seat, nullptr);
    // Setting the list again must not forget who sits where. Both characters stand on point 0, so
    // the second one getting point 1 shows that point 0 still counts as taken.
    ride->SetInteractPoints(ride->interactPoints.interactPoint);  // the same points again
    ASSERT_TRUE(EnvInteraction::Begin(b, ride));
    EXPECT_EQ(PointIndex(ride, b), 1u) << "the held point is not handed out twice";
    EXPECT_EQ(ride->GetSeat(a), seat);
    EXPECT_FALSE(ride->CanInteract(MakeCharacter<CharacterNPC>({})));
    EnvInteraction::End(a, ride);
    EnvInteraction::End(b, ride);
    // Both marks have to be cleared on leaving, including the one made before the points were set
    // again; a mark left behind would block its point for good.
    EXPECT_EQ(ride->interactPoints.taken.size(), 0u);
}

TEST_F(EnvInteractionTest, SeatsAreOffsetPerRideAndKindOfCharacter) {
    struct Case {
        const char* name;
        // A function rather than a finished ride, because each ride is its own type and each pass
        // of the inner loop needs a fresh one. The single point lies at the origin, so the seat's
        // position is the offset itself.
        std::function<EnvInteractBasic*()> make;
        engine::Vector3 player, npc;
    } cases[] = {
        {"carousel", [&] { return MakeRide<EnvInteractCarousel>({{}}); }, {0, 0.5f, 0}, {}},
        {"dance stage", [&] { return MakeRide<EnvInteractDanceStage>({{}}); }, {0, 1, 0}, {}},
        {"Ferris wheel", [&] { return MakeRide<EnvInteractFerrisWheel>({{}}); }, {}, {0, -1, 0}},
        {"shake", [&] { return MakeRide<EnvInteractShake>({{}}); }, {0, 0.5f, -0.25f}, {}},
        {"swing", [&] { return MakeRide<EnvInteractSwing>({{}}); }, {0, 0.5f, 0.2f}, {}},
        {"seat", [&] { return MakeRide<EnvInteractGenericSit>({{}}); }, {0, 0.55f, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool isPlayer : {true, false}) {
            EnvInteractBasic* ride = c.make();
            // The cast gives both branches one common pointer type, without which the conditional
            // would not compile.
            Character* who = isPlayer ? static_cast<Character*>(MakeCharacter<CharacterPlayer>({})) : MakeCharacter<CharacterNPC>({});
            ASSERT_TRUE(EnvInteraction::Begin(who, ride));
            const engine::Vector3 seat = ride->GetSeat(who)->Position();
            const engine::Vector3 want = isPlayer ? c.player : c.npc;
            EXPECT_NEAR(seat.x, want.x, 1e-5f);
            EXPECT_NEAR(seat.y, want.y, 1e-5f);
            EXPECT_NEAR(seat.z, want.z, 1e-5f);
            // The camera comes on for the player only. For the other character it has to stay off
            // throughout, so the check after leaving holds for both.
            EXPECT_EQ(ride->cinematicCamera->ActiveSelf(), isPlayer);
            EnvInteraction::End(who, ride);
            EXPECT_FALSE(ride->cinematicCamera->ActiveSelf());
            EXPECT_EQ(ride->occupied.size(), 0u);
        }
    }
}

TEST_F(EnvInteractionTest, RidersJumpOntoTheirSeatAndAreGivenBack) {
    auto* stage = MakeRide<EnvInteractDanceStage>({{0, 0, 0}});
    // The prop is a child of the stage, and that is the only link the test makes between them.
    auto* propGo = engine::GameObject::Create("Prop", stage->GetTransform());
    auto* prop = propGo->AddComponent<EnvInteractGenericAnimHandler>();
    prop->mixer = propGo->AddComponent<engine::AnimationPlayer>();
    prop->play = "dance";
    prop->idle = "still";
    prop->ResetToIdle();
    auto* player = MakeCharacter<CharacterPlayer>({3, 0, 0});
    int entered = 0, left = 0;
    stage->Events().onEnter.Add([&] { ++entered; });
    stage->Events().onExit.Add([&] { ++left; });
    ASSERT_TRUE(EnvInteraction::Begin(player, stage));
    EXPECT_EQ(entered, 1);
    // The character hangs under its seat at once, while the prop is still idle; the dance is
    // expected only after the jump has had time to finish.
    EXPECT_EQ(player->GetTransform()->Parent(), stage->GetSeat(player));
    EXPECT_EQ(prop->mixer->Current(), "still");
    // After 24 frames the jump from x = 3 is over: the player is at the point's x = 0, raised by
    // the dance stage's player offset of 1.
    Seconds(0.4f);
    EXPECT_NEAR(player->GetTransform()->Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(player->GetTransform()->Position().x, 0.0f, 1e-4f);
    EXPECT_EQ(prop->mixer->Current(), "dance");
    EnvInteraction::End(player, stage);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(player->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(prop->mixer->Current(), "still");
    EXPECT_EQ(EnvInteraction::Current(player), nullptr);
}

TEST_F(EnvInteractionTest, WheelRidersComeBackWhereTheyBoarded) {
    auto* wheel = MakeRide<EnvInteractFerrisWheel>({{0, 5, 0}, {0, 8, 0}});
    // The two start at different places, so a wheel that remembered just one boarding position
    // would bring one of them back wrongly. The points are 5 and 8 up, well away from both starts.
    auto* a = MakeCharacter<CharacterNPC>({-2, 0, 0});
    auto* b = MakeCharacter<CharacterNPC>({2, 0, 1});
    ASSERT_TRUE(EnvInteraction::Begin(a, wheel));
    ASSERT_TRUE(EnvInteraction::Begin(b, wheel));
    Seconds(0.4f);
    EnvInteraction::End(a, wheel);
    EnvInteraction::End(b, wheel);
    EXPECT_EQ(a->GetTransform()->Position(), (engine::Vector3{-2, 0, 0}));
    EXPECT_EQ(b->GetTransform()->Position(), (engine::Vector3{2, 0, 1}));
}

TEST_F(EnvInteractionTest, OneObjectAtATimeAndOnlyItsOwnEnd) {
    auto* first = MakeRide<EnvInteractGenericSit>({{0, 0, 0}});
    auto* second = MakeRide<EnvInteractGenericSit>({{5, 0, 0}});
    // With no points at all this ride refuses everyone, and the refusal must leave the character
    // free to begin elsewhere.
    auto* full = MakeRide<EnvInteractGenericSit>({});
    auto* a = MakeCharacter<CharacterNPC>({});
    EXPECT_FALSE(EnvInteraction::Begin(a, full));
    EXPECT_EQ(EnvInteraction::Current(a), nullptr);
    ASSERT_TRUE(EnvInteraction::Begin(a, first));
    // The second ride has a free point, so the refusal comes from the character already using the
    // first one. It must not take a place on the second in passing.
    EXPECT_FALSE(EnvInteraction::Begin(a, second));
    EXPECT_FALSE(second->IsInteracting(a));
    // Ending with a ride the character is not on changes nothing: the first ride keeps both its
    // current character and the seat.
    EnvInteraction::End(a, second);
    EXPECT_EQ(EnvInteraction::Current(a), first);
    EXPECT_TRUE(first->IsInteracting(a));
    EnvInteraction::End(a, first);
    EXPECT_EQ(EnvInteraction::Current(a), nullptr);
}

// The feet-back object (a skateboard's mount point) is hidden while riding, for either kind of
// character; a non-player character stops turning and keeps the direction it had on the seat.
TEST_F(EnvInteractionTest, RidersHideTheirFeetObjectAndNpcsStopTurning) {
    auto* ride = MakeRide<EnvInteractGenericSit>({{0, 0, 0}, {3, 0, 0}});
    auto* npc = MakeCharacter<CharacterNPC>({-1, 0, 0});
    auto* player = MakeCharacter<CharacterPlayer>({4, 0, 0});
    std::vector<engine::GameObject*> feet, hands;
    for (Character* c : {static_cast<Character*>(npc), static_cast<Character*>(player)}) {
        feet.push_back(engine::GameObject::Create("Feet", c->GetTransform()));
        // The hand is there for comparison: it must stay visible, which shows that only the feet
        // point is hidden and not the whole set of bind points.
        hands.push_back(engine::GameObject::Create("Hand", c->GetTransform()));
        c->ModelBindDict()[static_cast<int32_t>(CharacterBindPoint::FeetBackPoint)] = feet.back()->GetTransform();
        c->ModelBindDict()[static_cast<int32_t>(CharacterBindPoint::HandLeft)] = hands.back()->GetTransform();
    }
    ASSERT_TRUE(EnvInteraction::Begin(npc, ride));
    ASSERT_TRUE(EnvInteraction::Begin(player, ride));
    EXPECT_FALSE(npc->facing_rotate);
    for (size_t i = 0; i < feet.size(); ++i) {
        EXPECT_FALSE(feet[i]->ActiveSelf()) << i;
        EXPECT_TRUE(hands[i]->ActiveSelf()) << i;
    }
    // The turn happens while seated. After leaving, the facing must agree with this new direction,
    // so it has to be read from the transform at that time and not kept from before the ride.
    npc->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    EnvInteraction::End(npc, ride);
    EnvInteraction::End(player, ride);
    EXPECT_TRUE(npc->facing_rotate);
    EXPECT_NEAR(npc->Facing().x, npc->Forward().x, 1e-5f);
    EXPECT_NEAR(npc->Facing().z, npc->Forward().z, 1e-5f);
    for (auto* f : feet) EXPECT_TRUE(f->ActiveSelf());
}

// Characters without bind points ride as before.
TEST_F(EnvInteractionTest, NoBindPointsIsNoChange) {
    auto* ride = MakeRide<EnvInteractGenericSit>({{0, 0, 0}});
    auto* npc = MakeCharacter<CharacterNPC>({});
    // The key is present but holds null, which differs from the tests above that never fill the
    // dictionary. Riding and leaving must cope with both.
    npc->ModelBindDict()[static_cast<int32_t>(CharacterBindPoint::FeetBackPoint)] = nullptr;
    ASSERT_TRUE(EnvInteraction::Begin(npc, ride));
    EnvInteraction::End(npc, ride);
    EXPECT_EQ(EnvInteraction::Current(npc), nullptr);
}

}  // namespace
