// The room scene on the manual clock: the room object loaded once per room and its furniture
// following the records, the replay interleaving the groups 0.2 s apart, overlapping reveals
// releasing the camera once, a hidden scene dropping its reveal, reports at once without a room;
// the room animal's cheer and its furniture wishes.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/VirtualCamera.h"
#include "game/kit/AudioController.h"
#include "game/kit/ViewCameraManager.h"
#include "game/homeland/ModelAssets.h"
#include "game/rooms/ui/AnimalBubbleManager.h"
#include "game/rooms/RoomAIController.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/RoomSceneCamera.h"
#include "tests/game/rooms/RoomFixture.h"

namespace {

// A room document whose piece n is made of the object "obj_n" (none for the ids in `bare`).
std::string RoomDoc(int32_t id, const std::vector<int32_t>& pieces, const std::vector<std::vector<int32_t>>& groups,
                    const std::vector<int32_t>& bare = {}) {
    // Writes the JSON by hand, putting a comma before an entry when the string already holds one.
    // RoomDoc(2, {6}, {{6}}, {6}) gives piece 6 an empty componentsList, an unlockList of [[6]]
    // and the animal model 102.
    std::string map, list;
    for (int32_t p : pieces) {
        const bool noObjects = std::find(bare.begin(), bare.end(), p) != bare.end();
        map += (map.empty() ? "" : ",") + ("\"" + std::to_string(p) + "\":{\"id\":" + std::to_string(p) +
                                           ",\"unlockCost\":[],\"componentsList\":[" +
                                           (noObjects ? "" : "\"obj_" + std::to_string(p) + "\"") + "]}");
    }
    for (const auto& g : groups) {
        std::string ids;
        for (int32_t p : g) ids += (ids.empty() ? "" : ",") + std::to_string(p);
        list += (list.empty() ? "[" : ",[") + ids + "]";
    }
    return "{\"id\":" + std::to_string(id) + ",\"bindAnimalModel\":" + std::to_string(100 + id) +
           ",\"furnitureInfoMap\":{" + map + "},\"unlockList\":[" + list + "],\"rewards\":[]}";
}

// Sets up three kinds of room: room 1 has five pieces in two groups, each with an object; room 2
// has a container but no objects for its piece; room 3 has a document but no template, so entering
// it loads no room object.
class RoomSceneTest : public room_test::RoomRulesTest {
protected:
    void SetUp() override {
        RoomRulesTest::SetUp();
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        Rooms({RoomDoc(1, {1, 2, 3, 4, 5}, {{1, 2, 3}, {4, 5}}), RoomDoc(2, {6}, {{6}}, {6}), RoomDoc(3, {7}, {{7}})});
        Data(1);
        Data(2);
        engine::Template::Register("Room_1", [](engine::GameObject& root) {
            auto* c = root.AddComponent<RoomInfoContainer>();
            for (int i = 1; i <= 5; ++i)
                c->objs.Set("obj_" + std::to_string(i),
                            engine::GameObject::Create("obj_" + std::to_string(i), root.GetTransform()));
        });
        engine::Template::Register("Room_2", [](engine::GameObject& root) { root.AddComponent<RoomInfoContainer>(); });
        // Model 101 is the 100 + id that RoomDoc writes for room 1, which is how that room gets
        // its animal.
        ModelAssets::Set({101, "Animal_101", {}});
        engine::Template::Register("Animal_101", [](engine::GameObject&) {});
        RoomManager::RegisterTemplate();
        room = engine::Instantiate(RoomManager::kTemplate)->GetComponent<RoomManager>();
        // The list of played sounds belongs to a shared instance, so sounds from earlier tests
        // would otherwise be counted by Played.
        AudioController::Instance().played.clear();
    }
    void TearDown() override {
        frames.reset();
        ModelAssets::Reset();
        // The time scale is global and the cheer test sets it to 0; left there, it would stop game
        // time for the tests that follow.
        engine::Time::SetTimeScale(1);
        RoomRulesTest::TearDown();
    }
    void Frames(int n) {
        // A tick is 0.05 s, so four frames make the 0.2 s between two pieces of the replay.
        for (int i = 0; i < n; ++i) frames->Tick(0.05f);
    }
    // Looks at the first object alone and gives false for a piece without objects. It reads the
    // container unchecked, so a room with an object must have been entered before.
    bool Shown(int32_t piece) const {
        auto objects = room->container->GetFurnitureObjects(piece);
        return !objects.empty() && objects.front()->ActiveSelf();
    }
    int Played(const std::string& name) const {
        int n = 0;
        for (const auto& s : AudioController::Instance().played)
            if (s.name == name) ++n;
        return n;
    }
    std::unique_ptr<engine::Player> frames;
    RoomManager* room = nullptr;
};

TEST_F(RoomSceneTest, EnteringAgainKeepsTheRoomObjectAndFollowsTheRecords) {
    Place(1, {1});
    room->EnterRoom(1);
    ASSERT_NE(room->container, nullptr);
    RoomInfoContainer* first = room->container;
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    Place(1, {2});
    room->EnterRoom(1);
    // The same pointer shows that entering the same room again updates the furniture in place
    // instead of loading a new object.
    EXPECT_EQ(room->container, first);
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(room->RoomId(), 1);
    // Another room replaces the object; a room without an object leaves none.
    room->EnterRoom(3);
    // The old object must go even though there is nothing to put in its place, while the room id
    // still moves on to 3.
    EXPECT_EQ(room->container, nullptr);
    EXPECT_EQ(room->RoomId(), 3);
}

// While a room is on display the game camera is off; the room going away turns it back on.
TEST_F(RoomSceneTest, TheGameCameraIsOffWhileARoomIsShown) {
    auto* registry = engine::GameObject::Create("ViewCameraManager")->AddComponent<ViewCameraManager>();
    auto* game = engine::GameObject::Create("WorldCamera")->AddComponent<engine::Camera>();
    registry->Register(CameraTag::Game, game);
    Place(1, {1});
    room->EnterRoom(1);
    EXPECT_FALSE(game->Enabled());
    room->EnterRoom(3);  // another room: still off
    EXPECT_FALSE(game->Enabled());
    // The room goes first, while the camera and the registry still exist, so that the camera can
    // be seen to come back on. The pointer is cleared because its object is gone.
    engine::DestroyImmediate(room->GetGameObject());
    room = nullptr;
    EXPECT_TRUE(game->Enabled());
    engine::DestroyImmediate(game->GetGameObject());
    engine::DestroyImmediate(registry->GetGameObject());
}

// The replay takes the first piece of each group, then the second of each, and so on until the
// longer group runs out: {1, 2, 3} and {4, 5} become 1, 4, 2, 5, 3.
TEST_F(RoomSceneTest, TheReplayInterleavesTheGroupsAFifthOfASecondApart) {
    Place(1, {1, 2, 3, 4, 5});
    room->EnterRoom(1);
    int reports = 0;
    float victory = 0;
    room->PlayCompleteShow([&] {
        ++reports;
        // Read inside the report, before the ticks that follow can change the timer.
        victory = room->AiController()->Data().timer;
    });
    EXPECT_TRUE(room->SceneCamera->locked);
    EXPECT_FALSE(room->animalActive);
    std::vector<std::pair<int32_t, int>> started;  // piece, frame
    for (int f = 0; f < 80; ++f) {
        for (int32_t p = 1; p <= 5; ++p) {
            const bool seen = std::any_of(started.begin(), started.end(), [p](auto& s) { return s.first == p; });
            // The look comes before the tick, so f is the number of frames already run when the
            // piece was first seen, and each piece is noted once.
            if (!seen && Shown(p)) started.emplace_back(p, f);
        }
        Frames(1);
    }
    ASSERT_EQ(started.size(), 5u);
    const int32_t order[] = {1, 4, 2, 5, 3};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(started[i].first, order[i]);
        // 0.2 s is four ticks of 0.05 s; one frame either way is allowed for rounding.
        if (i) { EXPECT_NEAR(started[i].second - started[i - 1].second, 4, 1) << i; }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(room->starEff->ActiveSelf());
    EXPECT_FALSE(room->SceneCamera->locked);
    EXPECT_EQ(room->AiController()->Data().action, ResidentAction::Victory);
    EXPECT_FLOAT_EQ(victory, 3);
    room->StopShow();
    EXPECT_FALSE(room->starEff->ActiveSelf());
}

// The second reveal starts 0.2 s into the first. Both pieces still appear, but the first reveal's
// callback is dropped and the camera is released once, when no reveal is pending.
TEST_F(RoomSceneTest, OverlappingRevealsHoldTheNewerFocusAndOnlyTheLastReports) {
    room->EnterRoom(1);
    std::vector<int> reports;
    room->RevealFurniture(1, [&] { reports.push_back(1); });
    Frames(4);
    room->RevealFurniture(2, [&] { reports.push_back(2); });
    Frames(2);
    EXPECT_EQ(room->pendingReveals, 2);
    auto& groups = room->SceneCamera->groupController->groups;
    ASSERT_EQ(groups.size(), 2u);
    // The newer group has the higher priority, so its camera is live while the older focus is
    // still held.
    EXPECT_EQ(engine::VirtualCamera::Live(), groups.back()->lookAtCamera);
    Frames(40);
    EXPECT_EQ(reports, std::vector<int>{2});
    EXPECT_EQ(room->pendingReveals, 0);
    EXPECT_FALSE(room->SceneCamera->locked);
    EXPECT_EQ(engine::VirtualCamera::Live(), room->SceneCamera->virtualCamera);
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(room->AiController()->Data().action, ResidentAction::Applaud);
}

// The scene is hidden 0.5 s into the reveal. Hiding clears the pending count at once, and the
// callback must not come later, neither while hidden nor after the scene is shown again.
TEST_F(RoomSceneTest, HidingTheSceneMidRevealDropsItsReport) {
    room->EnterRoom(1);
    int reports = 0;
    room->RevealFurniture(1, [&] { ++reports; });
    Frames(10);
    room->SetSceneVisible(false);
    EXPECT_EQ(room->pendingReveals, 0);
    EXPECT_FALSE(room->SceneRoot->ActiveSelf());
    // Three seconds, longer than the 42 frames in which two overlapping reveals finish above, so a
    // surviving report would have shown up.
    Frames(60);
    EXPECT_EQ(reports, 0);
    room->SetSceneVisible(true);
    EXPECT_TRUE(room->SceneRoot->ActiveSelf());
    EXPECT_EQ(room->AiController()->Data().action, ResidentAction::Idle);
}

// A caller waiting for the report must get it even when there is nothing to show, and the camera
// must not stay locked.
TEST_F(RoomSceneTest, WithoutARoomOrObjectsTheShowsReport) {
    int reports = 0;
    room->RevealFurniture(1, [&] { ++reports; });  // nothing loaded yet
    room->PlayCompleteShow([&] { ++reports; });
    // No frame has run yet, so both reports came from within the calls themselves.
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(room->SceneCamera->locked);
    room->EnterRoom(2);
    room->RevealFurniture(6, [&] { ++reports; });  // a piece without objects
    Frames(30);
    EXPECT_EQ(reports, 3);
    EXPECT_FALSE(room->SceneCamera->locked);
    room->PlayCompleteShow([&] { ++reports; });  // its replay's last piece has none either
    Frames(10);
    EXPECT_EQ(reports, 4);
    EXPECT_FALSE(room->SceneCamera->locked);
}

// With the time scale at 0, a delay counted in game time would never end. The clap is still
// missing after 0.35 s and has played once after 0.5 s, so its delay lies between the two and runs
// on unscaled time.
TEST_F(RoomSceneTest, TheCheerClapsAfterItsDelayEvenWithGameTimeStopped) {
    room->EnterRoom(1);
    ASSERT_NE(room->AiController()->animal, nullptr);
    engine::Time::SetTimeScale(0);
    room->AiController()->Cheer();
    EXPECT_EQ(Played("animal_cheer"), 1);
    EXPECT_EQ(room->AiController()->Data().action, ResidentAction::Applaud);
    // Checked before the first tick, while the timer still has its full length.
    EXPECT_FLOAT_EQ(room->AiController()->Data().timer, 2.1f);
    Frames(7);
    EXPECT_EQ(Played("animal_clapping"), 0);
    Frames(3);
    EXPECT_EQ(Played("animal_clapping"), 1);
}

TEST_F(RoomSceneTest, FurnitureWishesComeInAboutThreeCallsOfTenAndNeverWithoutOffers) {
    room->EnterRoom(1);
    RoomAIController* ai = room->AiController();
    ASSERT_NE(ai->animal, nullptr);
    engine::Transform* animal = ai->animal->GetTransform();
    // Counts the waiting bubbles and the one on show together, since a wish being shown is no
    // longer in the queue. Indexing queues with the animal creates an empty entry if there is
    // none, which still counts as 0.
    auto queued = [&] {
        return ai->animalBubbleMgr->queues[animal].size() + (ai->animalBubbleMgr->Showing(animal) ? 1 : 0);
    };
    // The fixed seed makes the count repeatable. At three in ten, 1000 calls give 300 on average
    // with a standard deviation of about 14.5, so 45 allows about three of them.
    engine::Random::InitState(11);
    for (int i = 0; i < 1000; ++i) ai->TryShowFurnitureWish(1);
    EXPECT_NEAR(static_cast<double>(queued()), 300, 45);
    const AnimalTopBubbleItem* bubble = ai->animalBubbleMgr->Showing(animal);
    ASSERT_NE(bubble, nullptr);
    // Nothing is placed yet, so the offers are the first piece of each group: 1 from {1, 2, 3} and
    // 4 from {4, 5}.
    EXPECT_EQ(bubble->data.Options, (std::vector<std::string>{"room_furniture_1", "room_furniture_4"}));
    EXPECT_FLOAT_EQ(bubble->data.Duration, 5);

    // Both the queue and the bubble on show are emptied, because queued adds them up and must
    // start from 0 here.
    ai->animalBubbleMgr->queues.clear();
    ai->HideBubble();
    Place(1, {1, 2, 3, 4, 5});
    // With all five pieces placed there is nothing to offer. At the usual rate 100 calls would
    // bring about 30 wishes, so a count of 0 is no accident.
    for (int i = 0; i < 100; ++i) ai->TryShowFurnitureWish(1);
    EXPECT_EQ(queued(), 0u);
}

}  // namespace
