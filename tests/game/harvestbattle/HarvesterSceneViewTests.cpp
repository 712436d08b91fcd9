// The harvest battle's scene side: the harvester's character and its steering rays, the view with
// its train of trailers, the map view, props and the queries over them, on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CameraKit.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/ui/DebugCount.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestViewMgr.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"
#include "game/race/TurboCharacterManager.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"
#include "game/harvestbattle/ui/CharacterHarvester.h"
#include "game/harvestbattle/ui/HarvestMapView.h"
#include "game/harvestbattle/ui/HarvestTemplates.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "game/survival/TileEntity.h"
#include "game/activities/ActivityEvents.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using HS = HarvestGameState;

// Layer numbers, not masks: a ray mask is built from them by shifting, so layer 10 becomes 1 << 10
// = 1024. No test puts an object on kEmptyLayer, so a mask of that layer alone finds nothing.
constexpr int32_t kHarvesterLayer = 9, kWallLayer = 10, kEmptyLayer = 11;

// Base of the suites below. It sets up the process-wide parts the battle code reaches for (event
// bus, layer names, options, current roster) next to a battle that has not started yet. Tests that
// need a running battle call InBattle; those that need a harvester build one with Make or place a
// bare view themselves.
class HarvesterDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The step the hand-driven parts of these tests use as well: distances and durations are
        // worked out from 0.02 s a step.
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::LayerMask::SetLayerName(kHarvesterLayer, "Harvester");
        engine::LayerMask::SetLayerName(kWallLayer, "TileWall");
        // The bus is set before the battle and the roster exist and is cleared after both are
        // gone, so it is there for whatever they subscribe or publish in between.
        ActivityEvents::SetBus(&bus);
        GameOptions::Instance().bgmOn = false;
        // The list belongs to a singleton and outlives a test; sounds left from an earlier one
        // would otherwise be counted here.
        AudioController::Instance().played.clear();
        core = std::make_unique<HarvestCoreMgr>(7);
        registry = std::make_unique<HarvesterRoster>();
        // Views look up the current roster without being handed one, for instance to give back a
        // skin and a name when they die.
        registry->MakeCurrent();
        HarvestTemplates::Register();  // "HarvesterTrailer", "CropPile_2101", ...
    }
    void TearDown() override {
        // Taken down in the reverse of the order they were made: roster, battle, engine player.
        // Resetting an empty pointer is harmless, so a test may drop the registry early.
        registry.reset();
        core.reset();
        player.reset();
        ActivityEvents::SetBus(nullptr);
        engine::LayerMask::ResetNames();
        engine::Log::SetConsole(true);
    }
    // A battle on map 3 run through its countdown.
    void InBattle() {
        // A failing ASSERT leaves this helper alone, not the test that called it; the test then
        // goes on with a battle that is not running.
        ASSERT_TRUE(core->StartBattle(3));
        for (int i = 0; i < 3; ++i) core->Tick(1.0f);
        ASSERT_EQ(HarvestBattleQueries::CurrentState(), HS::Battle);
    }

    // Plain pointers into one object tree, owning nothing. After DestroyImmediate on go the other
    // members point at components that are gone as well, so a rig is not used past that call.
    struct Rig {
        engine::GameObject* go = nullptr;
        CharacterHarvester* character = nullptr;
        HarvesterView* view = nullptr;
        HarvesterDetector* detector = nullptr;
        engine::InputReader* input = nullptr;
        TurboCharacterManager* manager = nullptr;
    };
    // A harvester at `at` facing +z, its detector `front` ahead, whiskers 0.3 to either side.
    template <class C>
    Rig Make(int32_t uid, Vector3 at = {}, float front = 0.5f) {
        Rig r;
        r.go = engine::GameObject::Create("Harvester");
        // The object stays inactive while its parts are added and wired, so that nothing that runs
        // on activation meets a harvester without its manager or detector. It is switched on once
        // the last reference is set.
        r.go->SetActive(false);
        r.go->GetTransform()->SetPosition(at);
        r.input = r.go->AddComponent<engine::InputReader>();
        r.input->joystickName = "Movement";
        r.manager = r.go->AddComponent<TurboCharacterManager>();
        r.manager->input = engine::Ref<engine::InputReader>(r.input);
        r.view = r.go->AddComponent<HarvesterView>();
        auto* detectorObject = engine::GameObject::Create("Front", r.go->GetTransform());
        detectorObject->GetTransform()->SetLocalPosition({0, 0, front});
        r.detector = detectorObject->AddComponent<HarvesterDetector>();
        // A mask with the wall layer's bit alone: trailers and other harvesters are not hit
        // through it.
        r.detector->hitLayer = 1 << kWallLayer;
        // The whiskers are children of the detector object, so they move with it when front
        // changes. The sign of x decides which of the two references is filled.
        for (float x : {-0.3f, 0.3f}) {
            auto* whisker = engine::GameObject::Create("Whisker", detectorObject->GetTransform());
            whisker->GetTransform()->SetLocalPosition({x, 0, 0});
            (x < 0 ? r.detector->leftPoint : r.detector->rightPoint) = engine::Ref<engine::Transform>(whisker->GetTransform());
        }
        auto* c = r.go->AddComponent<C>();
        c->manager = engine::Ref<TurboCharacterManager>(r.manager);
        c->harvesterDetector = engine::Ref<HarvesterDetector>(r.detector);
        r.character = c;
        r.go->SetActive(true);
        // The uid is given to the view before the pair enters the roster under the same uid; from
        // then on the queries that take a roster find this harvester.
        r.view->Init(uid);
        registry->Add(uid, r.view, c);
        return r;
    }
    // The size goes to the collider, while position and yaw (in degrees about the vertical axis)
    // go to the object, so a turned wall is a turned box. Loops destroy their boxes at the end of
    // a case, or the next case's rays would still hit them.
    engine::GameObject* Box(Vector3 centre, Vector3 size, int32_t layer = kWallLayer, float yaw = 0) {
        auto* go = engine::GameObject::Create("Box");
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(centre);
        go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    static void ExpectNear(Vector2 got, Vector2 want, const char* name) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << name;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << name;
    }

    // Declared first and so destroyed last: the battle, the roster and the engine player are gone
    // before the bus is.
    EventBus bus;
    std::unique_ptr<engine::Player> player;
    std::unique_ptr<HarvestCoreMgr> core;
    std::unique_ptr<HarvesterRoster> registry;
};

// --- driving and steering -------------------------------------------------------------------------

TEST_F(HarvesterDriveTest, AHarvesterDrivesOnlyInBattleAndOnlyTheBattlesOwnHarvesters) {
    // Uid 99 is in the roster like the other two but is no participant of the battle, which is
    // what keeps it standing later on. Before the battle starts, Update must leave even the
    // player's own harvester at speed 0 with its joystick off.
    Rig own = Make<CharacterHarvesterPlayer>(1);
    Rig ai = Make<CharacterHarvesterAi>(2);
    Rig stranger = Make<CharacterHarvesterPlayer>(99);
    own.character->Update();
    EXPECT_EQ(own.manager->movementSpeed, 0.0f);
    EXPECT_FALSE(own.input->joystickEnabled);

    InBattle();
    const struct {
        const char* name;
        Rig rig;
        float speed;
        bool joystick;
    } cases[] = {
        {"the player", own, 4.5f, true},
        {"an AI never takes the joystick", ai, 4.5f, false},
        {"a harvester the battle does not know stands", stranger, 0.0f, false},
    };
    // One Update per harvester is enough: speed and joystick are set from the battle state on the
    // call itself, with no time passing. The AI gets the same 4.5 as the player and differs in the
    // joystick alone.
    for (const auto& c : cases) {
        c.rig.character->Update();
        EXPECT_FLOAT_EQ(c.rig.manager->movementSpeed, c.speed) << c.name;
        EXPECT_EQ(c.rig.input->joystickEnabled, c.joystick) << c.name;
    }
    core->OnClickExit();  // Pause
    ASSERT_EQ(HarvestBattleQueries::CurrentState(), HS::Pause);
    // The harvester was driving at 4.5 just before, so this shows that Update takes speed and
    // joystick away again, not merely that it fails to grant them.
    own.character->Update();
    EXPECT_EQ(own.manager->movementSpeed, 0.0f);
    EXPECT_FALSE(own.input->joystickEnabled);
}

TEST_F(HarvesterDriveTest, HeadOnIntoAWallTurnsToTheFreerSideATieTurnsRight) {
    // An input of {1, 0} points along world +x, the right-hand side of a harvester facing +z. A
    // block on the left gives the same answer as equal room, so the case blocked on the right is
    // the one that proves the two sides are compared.
    const struct {
        const char* name;
        float blockX;  // a block beside the harvester, 0 for none
        Vector2 want;
    } cases[] = {
        {"equal room", 0, {1, 0}},
        {"blocked on the right", 1.5f, {-1, 0}},
        {"blocked on the left", -1.5f, {1, 0}},
    };
    for (const auto& c : cases) {
        Rig r = Make<CharacterHarvesterPlayer>(1);
        // The wall is 0.2 thick around z = 2.1, so its near face lies at z = 2.0, 1.5 ahead of the
        // detector at z = 0.5. At 10 units wide it leaves no gap to steer through.
        auto* wall = Box({0, 0, 2.1f}, {10, 1, 0.2f});
        // The block is level with the detector and fills x from 1 to 2 (or -2 to -1), so a look to
        // that side ends after about a unit while the other side stays open.
        engine::GameObject* block = c.blockX != 0 ? Box({c.blockX, 0, 0.5f}, {1, 1, 1}) : nullptr;
        r.detector->Detect();
        ExpectNear(r.input->axisInput, c.want, c.name);
        // Having steered, the detector must be resting; without that it would steer again on its
        // next look at the same wall.
        EXPECT_TRUE(r.detector->coolingDown) << c.name;
        engine::DestroyImmediate(wall);
        if (block) engine::DestroyImmediate(block);
        engine::DestroyImmediate(r.go);
    }
}

TEST_F(HarvesterDriveTest, ASlideIntoTheOwnFifthTrailerOrLaterIsReversed) {
    // The wall is turned by 45 degrees, so it can be followed in two opposite directions. This is
    // the one that keeps part of the +z heading, and so the one a slide takes.
    const Vector2 along{-0.70710678f, 0.70710678f};
    const struct {
        const char* name;
        int32_t owner, index;  // owner 0: no trailer on the way
        bool reversed;
    } cases[] = {
        {"the own fifth trailer", 1, 4, true},
        {"the own fourth trailer", 1, 3, false},
        {"another harvester's fifth", 2, 4, false},
        {"nothing along the wall", 0, 0, false},
    };
    // Index counts from 0, which makes 4 the fifth trailer. The cases change one thing at a time:
    // an own trailer nearer the front, the same index on another owner, and no trailer, and each
    // of those leaves the slide as it is.
    for (const auto& c : cases) {
        Rig r = Make<CharacterHarvesterPlayer>(1);
        auto* wall = Box({0, 0, 2}, {10, 1, 0.2f}, kWallLayer, 45);
        engine::GameObject* trailer = nullptr;
        if (c.owner) {
            // On the path of the slide: the heading meets the wall's near face at about z = 1.86,
            // and 3.1 units to the left along 45 degrees give z = 4.96, inside this box. It is on
            // the harvester layer, outside the detector's wall mask, so it does not count as a
            // wall.
            trailer = Box({-3.1f, 0, 5.0f}, {1, 1, 1}, kHarvesterLayer);
            auto* body = trailer->AddComponent<HarvesterBodyView>();
            body->OwnerUid = c.owner;
            body->Index = c.index;
        }
        r.detector->Detect();
        ExpectNear(r.input->axisInput, c.reversed ? Vector2{-along.x, -along.y} : along, c.name);
        engine::DestroyImmediate(wall);
        if (trailer) engine::DestroyImmediate(trailer);
        engine::DestroyImmediate(r.go);
    }
}

TEST_F(HarvesterDriveTest, AfterASteerTheDetectorRestsForItsInterval) {
    InBattle();
    Rig r = Make<CharacterHarvesterPlayer>(1);
    Box({0, 0, 2.1f}, {10, 1, 0.2f});
    // The first tick sees the wall 1.5 ahead and steers, which starts the rest that the loop below
    // measures.
    player->Tick(0.25f);
    ASSERT_TRUE(r.detector->coolingDown);
    // Steered away by hand: the wall ahead is ignored until a second has passed.
    int steers = 0;
    // Four ticks of 0.25 s make exactly 1.0 s, so frame 4 is the first that may steer. That steer
    // starts a new rest, which is why frame 5 stays quiet and the total is 1.
    for (int frame = 1; frame <= 5; ++frame) {
        // Input and position are put back before each tick. The harvester drives during a battle,
        // and without this it would leave the spot from which the wall lies ahead; a non-zero
        // input after the tick then has to be a new steer.
        r.input->axisInput = {0, 0};
        r.go->GetTransform()->SetPosition({0, 0, 0});
        player->Tick(0.25f);
        steers += r.input->axisInput.x != 0;
        EXPECT_EQ(r.input->axisInput.x != 0, frame == 4) << frame;  // 1.0 s after the steer
    }
    EXPECT_EQ(steers, 1);
}

TEST_F(HarvesterDriveTest, TheAiFanWeighsWhatItSeesRaysBehindReachHalfAsFar) {
    const struct {
        const char* name;
        Vector3 obstacle;
        bool seen;
        float awayZ;  // the sign of the escape direction's z
    } cases[] = {
        {"ahead within reach", {0, 0, 4}, true, -1},
        {"behind beyond half the reach", {0, 0, -4}, false, 0},
        {"behind within half the reach", {0, 0, -2}, true, 1},
    };
    for (const auto& c : cases) {
        // The detector sits at the harvester's centre here, so the distances ahead and behind are
        // measured from the origin.
        Rig r = Make<CharacterHarvesterAi>(2, {}, 0.0f);
        auto* ai = static_cast<CharacterHarvesterAi*>(r.character);
        // 180 / 6 gives an angular step of 30 degrees. The reach is 5 ahead and 2.5 behind. The
        // box's near face is half a unit closer than its centre: 3.5 ahead is seen, 3.5 behind is
        // not, 1.5 behind is.
        ai->rayAngle = 180;
        ai->rayCount = 6;
        ai->rayDistance = 5;
        ai->hitLayer = 1 << kWallLayer;
        auto* box = Box(c.obstacle, {1, 1, 1});
        EXPECT_EQ(ai->AvoidObstacles(), c.seen) << c.name;
        if (c.seen) {
            // The box is centred on the z axis, so what the rays left and right of it add sideways
            // cancels out and the escape runs straight along z, away from the box.
            EXPECT_NEAR(r.input->axisInput.x, 0, 1e-3f) << c.name;
            EXPECT_GT(r.input->axisInput.y * c.awayZ, 0.8f) << c.name;
        }
        engine::DestroyImmediate(box);
        engine::DestroyImmediate(r.go);
    }
}

// Nothing on the fan's layers, or a fan without an angular step (rayCount <= 0, or rayAngle /
// rayCount == 0, which would never advance): the whisker steers in the same frame; a fan without
// a step is logged once.
TEST_F(HarvesterDriveTest, WithoutAFanDecisionTheWhiskerSteersInTheSameFrame) {
    // The counts are integers, so 5 / 6 is 0 and the fan has no step even though neither value is
    // 0. The first case has a good fan with nothing to see; it falls back to the whisker in the
    // same way but without a warning.
    const struct {
        const char* name;
        int32_t angle, count, layer;
        bool logged;
    } cases[] = {
        {"nothing in the fan", 90, 6, kEmptyLayer, false},
        {"rayAngle 5 with rayCount 6", 5, 6, kWallLayer, true},
        {"rayCount 0", 90, 0, kWallLayer, true},
        {"a negative rayCount", 90, -2, kWallLayer, true},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        Rig r = Make<CharacterHarvesterAi>(2);
        auto* ai = static_cast<CharacterHarvesterAi*>(r.character);
        ai->rayAngle = c.angle;
        ai->rayCount = c.count;
        ai->hitLayer = 1 << c.layer;
        ai->interval = 0;
        // The same wall and equal room as in the head-on test, so the whisker's answer is the
        // right turn {1, 0}. The fan is given a different mask in the first case, while the
        // detector keeps its own and still sees the wall.
        auto* wall = Box({0, 0, 2.1f}, {10, 1, 0.2f});
        ai->Steer();
        ExpectNear(r.input->axisInput, {1, 0}, c.name);
        // The rest is lifted by hand so that the second Steer comes to a decision again. The
        // warning count must stay at 1 after both calls. Each case makes a new character and is
        // expected to warn again, so the once is per character, not per process.
        r.detector->coolingDown = false;
        ai->Steer();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.logged ? 1u : 0u) << c.name;
        engine::DestroyImmediate(wall);
        engine::DestroyImmediate(r.go);
    }
}

TEST_F(HarvesterDriveTest, RankingOrdersByRankThenShare) {
    // Ranks sort upwards and, within a rank, the smaller share comes first: rank 1 holds uid 4
    // (0.2) before uid 2 (0.5), rank 2 holds uid 3 (0.1) before uid 1 (0.3).
    std::vector<rankData> rows{{1, 2, 0.3f}, {2, 1, 0.5f}, {3, 2, 0.1f}, {4, 1, 0.2f}};
    std::sort(rows.begin(), rows.end());
    std::vector<int32_t> uids;
    for (const auto& r : rows) uids.push_back(r.uid);
    EXPECT_EQ(uids, (std::vector<int32_t>{4, 2, 3, 1}));
    // The uid takes no part in the comparison. Rows equal in rank and share therefore compare as
    // equal, and std::sort promises no order between them.
    EXPECT_EQ((rankData{1, 1, 0.5f}.CompareTo(rankData{2, 1, 0.5f})), 0);
}

// --- the view and its train -----------------------------------------------------------------------

class HarvesterTrainTest : public HarvesterDriveTest {
protected:
    // Drives the root straight along +z at 5 units a second for `steps` physics steps.
    void Drive(HarvesterView* view, int steps) {
        // 0.1 units in 0.02 s are the 5 units a second. The head is moved first and the step
        // recorded afterwards, so the record holds the place it has just reached. The engine
        // player is not ticked, so trailers move here through RecordStep alone.
        for (int i = 0; i < steps; ++i) {
            engine::Transform* t = view->GetTransform();
            t->SetPosition(t->Position() + Vector3{0, 0, 0.1f});
            view->RecordStep(0.02f);
        }
    }
    // A view alone, without a character or a detector and in no roster: nothing drives it, so it
    // moves just when the test moves it. It has uid 1.
    HarvesterView* Standing() {
        auto* go = engine::GameObject::Create("Harvester");
        auto* view = go->AddComponent<HarvesterView>();
        view->Init(1);
        return view;
    }
};

TEST_F(HarvesterTrainTest, TrailersSettleAtTheirSpacingAlongThePathAndMoveAtMost100UnitsASecond) {
    HarvesterView* view = Standing();
    // With no path driven yet the first trailer starts 2 units behind the head; the 1.5 spacing
    // shows after driving.
    view->AddBody(2101);
    ASSERT_EQ(view->bodies.size(), 1u);
    EXPECT_NEAR(Vector3::Distance(view->bodies[0]->GetTransform()->Position(), {0, 0, -2}), 0, 1e-5f);
    view->AddBody(2101);
    view->AddBody(2101);
    // 100 steps bring the head to z = 10, more than the 4.5 units the third trailer needs behind
    // it. The trailers then stand at about 8.5, 7 and 5.5, at height 1.
    Drive(view, 100);
    const float head = view->GetTransform()->Position().z;
    for (size_t i = 0; i < view->bodies.size(); ++i) {
        const Vector3 p = view->bodies[i]->GetTransform()->Position();
        EXPECT_EQ(view->bodies[i]->Index, static_cast<int32_t>(i));
        EXPECT_NEAR(p.z, head - 1.5f * static_cast<float>(i + 1), 1e-3f) << i;
        EXPECT_NEAR(p.y, 1, 1e-5f) << i;
    }
    // A trailer far behind its place closes at most 2 units in a 0.02 s step.
    engine::Transform* last = view->bodies[2]->GetTransform();
    // Put more than 50 units behind its place. At 100 units a second, one step of 0.02 s allows 2
    // units, from -50 to -48, so the trailer catches up over several steps and does not jump.
    last->SetPosition({0, 1, -50});
    Drive(view, 1);
    EXPECT_NEAR(last->Position().z, -48, 1e-4f);
    // A new trailer takes the first one's place; the others shift back by one.
    const Vector3 first = view->bodies[0]->GetTransform()->Position();
    // Kept to show that trailers are inserted at the front of the list: the old first must be
    // found at position 1 and its Index must have followed, up to 3 for the last of four.
    HarvesterBodyView* oldFirst = view->bodies[0];
    view->AddBody(2101);
    EXPECT_NEAR(Vector3::Distance(view->bodies[0]->GetTransform()->Position(), first), 0, 1e-5f);
    EXPECT_EQ(view->bodies[1], oldFirst);
    EXPECT_EQ(oldFirst->Index, 1);
    EXPECT_EQ(view->bodies.back()->Index, 3);
}

TEST_F(HarvesterTrainTest, AtMostTheFirstFiveTrailersPulse) {
    for (int count : {3, 7}) {
        HarvesterView* view = Standing();
        for (int i = 0; i < count; ++i) view->AddBody(2101);
        // One flag per trailer, kept once set: the trailers need not pulse in the same frame, so
        // looking at a single frame would miss some. 30 ticks of 0.05 s watch for 1.5 s.
        std::vector<bool> pulsed(view->bodies.size(), false);
        for (int frame = 0; frame < 30; ++frame) {
            player->Tick(0.05f);
            for (size_t i = 0; i < view->bodies.size(); ++i) pulsed[i] = pulsed[i] || view->bodies[i]->Pulsing();
        }
        // With 3 trailers each one pulses; with 7, those at 5 and 6 must not pulse in any of the
        // frames watched.
        for (size_t i = 0; i < pulsed.size(); ++i) EXPECT_EQ(pulsed[i], i < 5) << count << " trailers, " << i;
        for (HarvesterBodyView* b : view->bodies) EXPECT_EQ(b->GetTransform()->LocalScale(), Vector3::one) << count;
    }
}

// Each pulse plays in full from scale one: one cut short starts again at one, one ended plays again.
TEST_F(HarvesterTrainTest, ATrailerPulsesAgainEachTimeFromScaleOne) {
    HarvesterView* view = Standing();
    view->AddBody(2101);
    HarvesterBodyView* body = view->bodies[0];
    // AddBody starts a wave of its own. Waiting a second keeps that wave from being mistaken for
    // the pulses the test starts.
    for (int i = 0; i < 20; ++i) player->Tick(0.05f);  // the new trailer's own wave ends
    for (int round = 0; round < 3; ++round) {
        body->Pulse();
        player->Tick(0.1f);
        EXPECT_GT(body->GetTransform()->LocalScale().x, 1.1f) << round;
        // The middle round interrupts a pulse while the trailer is enlarged. The scale must be
        // back at one at once: a pulse that began from the enlarged scale would also come to rest
        // there, and trailers would grow with each interruption. The last round then shows that
        // the interruption left nothing behind.
        if (round == 1) {
            body->Pulse();  // cut short
            EXPECT_EQ(body->GetTransform()->LocalScale(), Vector3::one);
            player->Tick(0.1f);
            EXPECT_GT(body->GetTransform()->LocalScale().x, 1.1f);
        }
        for (int i = 0; i < 10; ++i) player->Tick(0.05f);
        EXPECT_FALSE(body->Pulsing()) << round;
        EXPECT_EQ(body->GetTransform()->LocalScale(), Vector3::one) << round;
    }
}

// A cut drops the last trailers, one per pile; more piles than trailers drop what is there.
TEST_F(HarvesterTrainTest, DroppedPilesTakeTheLastTrailersOnly) {
    const struct {
        const char* name;
        int trailers, piles;
        size_t left;
    } cases[] = {{"two of five", 5, 2, 3}, {"four piles on three trailers", 3, 4, 0}};
    for (const auto& c : cases) {
        HarvesterView* view = Standing();
        for (int i = 0; i < c.trailers; ++i) view->AddBody(2101);
        // The trailers expected to stay, noted before the drop: the first 5 - 2 = 3 of them in the
        // first case, none in the second. Comparing the lists afterwards checks both their number
        // and their order.
        const std::vector<HarvesterBodyView*> front(view->bodies.begin(), view->bodies.begin() + static_cast<long>(c.left));
        std::vector<engine::Ref<HarvestPlantView>> piles;
        // The references are taken while the trailers still carry their piles; after the drop the
        // trailers that went can no longer be reached through the view.
        for (HarvesterBodyView* b : view->bodies) piles.push_back(b->pile);
        // One bundle per pile. The false stands for piles that are set down and not blown off; the
        // two kinds differ later in whether a pile has a rigid body.
        view->DropPiles(std::vector<PlantBundle>(static_cast<size_t>(c.piles), PlantBundle{2101, 25}), false);
        EXPECT_EQ(view->bodies, front) << c.name;
        for (size_t i = 0; i < piles.size(); ++i) {
            ASSERT_TRUE(piles[i]) << c.name;
            EXPECT_EQ(piles[i]->dropped, i >= c.left) << c.name << " " << i;
            EXPECT_EQ(piles[i]->pickable, i >= c.left) << c.name << " " << i;
        }
        player->Tick(0.02f);
        EXPECT_EQ(engine::Ref<HarvesterBodyView>(front.empty() ? nullptr : front[0]).Get() != nullptr, !front.empty());
    }
}

TEST_F(HarvesterTrainTest, ADroppedTrailerIsTheNextOneAddedLookingNew) {
    HarvesterView* first = Standing();
    for (int i = 0; i < 2; ++i) first->AddBody(2101);
    HarvesterBodyView* dropped = first->bodies.back();
    const engine::Ref<HarvestPlantView> oldPile = dropped->pile;
    // The trailer is left in a bad state on purpose, effect on and scale zero, so that the checks
    // on the next use show it is really reset and was not just clean by luck.
    dropped->waveEffect->SetActive(true);
    dropped->GetTransform()->SetLocalScale({0, 0, 0});  // as left by a transfer
    first->DropPiles({PlantBundle{2101, 25}}, false);
    ASSERT_EQ(first->bodies.size(), 1u);
    EXPECT_FALSE(dropped->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(dropped->ownerView);
    EXPECT_TRUE(oldPile && oldPile->dropped);  // the pile stays on the field

    HarvesterView* second = Standing();
    second->AddBody(2102);
    ASSERT_EQ(second->bodies.size(), 1u);
    // The second view gets the very object the first one dropped, so anything kept from the old
    // owner would show: parent, owner view, index, scale and wave effect are checked one by one.
    EXPECT_EQ(second->bodies[0], dropped);  // taken, not built
    EXPECT_TRUE(dropped->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(dropped->GetTransform()->Parent(), second->bodyRoot.Get());
    EXPECT_EQ(dropped->ownerView.Get(), second);
    EXPECT_EQ(dropped->Index, 0);
    EXPECT_EQ(dropped->GetTransform()->LocalScale(), Vector3::one);
    EXPECT_FALSE(dropped->waveEffect->ActiveSelf());
    ASSERT_TRUE(dropped->pile);
    // The trailer is reused but its old pile is not: that one still lies on the field, and the new
    // owner carries another crop.
    EXPECT_NE(dropped->pile.Get(), oldPile.Get());
    EXPECT_EQ(dropped->pile->GetTransform()->Parent(), dropped->resRoot.Get());
    // Spares go with their battle's views.
    const engine::Ref<HarvesterBodyView> spare(first->bodies[0]);
    first->DropPiles({PlantBundle{2101, 25}}, false);
    // Dropping the last trailer makes it a spare; DropSpares then destroys it. The tick lets the
    // destruction take effect before the reference is checked, and with the store empty there is
    // nothing left to hand out.
    HarvesterBodyView::DropSpares();
    player->Tick(0.02f);
    EXPECT_FALSE(spare);
    EXPECT_EQ(HarvesterBodyView::TakeSpare(nullptr), nullptr);
}

// A picked pile, settled or blown off, rides on the next trailer carrying its crop as a new one:
// on the trailer's resource root at its origin, not pickable, no body, outline and blast off.
TEST_F(HarvesterTrainTest, APickedPileIsTheNextOfItsCropLookingNew) {
    for (const bool blown : {false, true}) {
        HarvesterView* first = Standing();
        first->AddBody(2101);
        const engine::Ref<HarvestPlantView> pile = first->bodies[0]->pile;
        ASSERT_TRUE(pile);
        first->DropPiles({PlantBundle{2101, 25}}, blown);
        for (int i = 0; i < 5; ++i) player->Tick(0.02f);
        // A blown pile has a rigid body by now and a settled one has none. The reuse below must
        // end without one in both rounds.
        EXPECT_EQ(pile->GetComponent<engine::RigidBody>() != nullptr, blown);
        // Recycle runs as the callback of Pick, so the pile goes back to the store when the pick
        // is done. The callback holds a plain pointer, which stays good because the pile is
        // switched off and not destroyed.
        pile->Pick([p = pile.Get()] { p->Recycle(); });
        EXPECT_FALSE(pile->GetGameObject()->ActiveInHierarchy()) << blown;

        HarvesterView* second = Standing();
        // Piles are kept by crop, so a trailer carrying 2102 must not receive the 2101 pile. The
        // next trailer with 2101 goes to the front of the train, which is why the carrier is read
        // from position 0.
        second->AddBody(2102);
        EXPECT_NE(second->bodies[0]->pile.Get(), pile.Get()) << "another crop's pile";
        second->AddBody(2101);
        HarvesterBodyView* carrier = second->bodies[0];
        ASSERT_EQ(carrier->pile.Get(), pile.Get()) << blown;
        EXPECT_TRUE(pile->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(pile->GetTransform()->Parent(), carrier->resRoot.Get());
        EXPECT_EQ(pile->GetTransform()->LocalPosition(), Vector3::zero);
        EXPECT_EQ(pile->bodyView.Get(), carrier);
        EXPECT_FALSE(pile->pickable || pile->dropped || pile->exploded);
        EXPECT_EQ(pile->GetComponent<engine::RigidBody>(), nullptr);
        EXPECT_FALSE(pile->outline->ActiveSelf());
        EXPECT_FALSE(pile->explosionObj->ActiveSelf());
        // 0.4 s in which a settling movement from the pile's earlier life would still pull it away
        // from the trailer's origin.
        for (int i = 0; i < 20; ++i) player->Tick(0.02f);  // no settle tween left to move it
        EXPECT_EQ(pile->GetTransform()->LocalPosition(), Vector3::zero) << blown;
        // Spares outlive the view that dropped them; clearing them keeps trailers of this round
        // out of the next.
        HarvesterBodyView::DropSpares();
    }
}

// A death gives back the skin and the name, blows the piles off, and takes the view and its train.
TEST_F(HarvesterTrainTest, ADeathBlowsThePilesAwayAndFreesSkinAndName) {
    std::vector<int32_t> died;
    bus.Subscribe<EventHarvestViewDie>(EventHandler<EventHarvestViewDie>([&](const EventHarvestViewDie& e) { died.push_back(e.uid); }));
    HarvesterView* view = Standing();
    // The lists leave out skin 4 and name 3, which the view is about to hold. They must turn up at
    // the end of their lists after the death: {0, 1, 4} and {2, 3}.
    registry->FreeSkins = {0, 1};
    registry->FreeNames = {2};
    view->SetSkin(4);
    view->SetNameId(3);
    for (int i = 0; i < 2; ++i) view->AddBody(2101);
    std::vector<engine::Ref<HarvestPlantView>> piles;
    for (HarvesterBodyView* b : view->bodies) piles.push_back(b->pile);
    // Weak handles, taken before the death. The root of the train is checked apart from the view,
    // because trailers left behind would stay on the field without an owner.
    engine::Ref<engine::Transform> trainRoot = view->bodyRoot;
    engine::Ref<HarvesterView> ref(view);
    // Cleared after the trailers are added, so that the one sound counted below belongs to the
    // death.
    AudioController::Instance().played.clear();
    view->Die({{2101, 25}, {2101, 25}});
    player->Tick(0.02f);
    EXPECT_EQ(died, (std::vector<int32_t>{1}));
    EXPECT_EQ(registry->FreeSkins, (std::vector<int32_t>{0, 1, 4}));
    EXPECT_EQ(registry->FreeNames, (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(AudioController::Instance().played.size(), 1u);
    EXPECT_EQ(AudioController::Instance().played.begin()->name, "sfx_crush_наш трактор");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(trainRoot);
    // The piles outlive both the view and the train: each must still exist, be pickable, and be
    // moving under a rigid body of its own.
    for (const auto& pile : piles) {
        ASSERT_TRUE(pile);
        EXPECT_TRUE(pile->exploded && pile->pickable);
        const auto* body = pile->GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->Velocity().sqrMagnitude(), 0.0f);
    }
}

TEST_F(HarvesterTrainTest, BuffSwitchesShowTheirEffects) {
    HarvesterView* view = Standing();
    auto effect = [](const char* name) { return engine::Ref<engine::GameObject>(engine::GameObject::Create(name)); };
    view->waveEffect = effect("Wave");
    view->speedUpEffect = effect("Speed");
    view->shieldEffect = effect("Shield");
    // Switched off before the test, so that an effect seen on afterwards was turned on by its Show
    // call.
    for (auto* e : {view->waveEffect.Get(), view->speedUpEffect.Get(), view->shieldEffect.Get()}) e->SetActive(false);
    auto* scroll = engine::GameObject::Create("Scroll", view->GetTransform())->AddComponent<HarvesterScrollView>();
    scroll->blade = effect("ScrollBlade");
    auto* gear = engine::GameObject::Create("Gear", view->GetTransform())->AddComponent<HarvesterGearView>();
    gear->blade = effect("GearBlade");
    gear->blade->SetActive(false);
    // The two blades exclude one another: choosing the gear must hide the reel's blade and start
    // the gear spinning, and going back must undo both. Both sides are wired here so that the pair
    // can be checked together.
    view->scrollView = engine::Ref<HarvesterScrollView>(scroll);
    view->gearView = engine::Ref<HarvesterGearView>(gear);
    auto* mesh = engine::GameObject::Create("Skin", view->GetTransform())->AddComponent<engine::Renderer>();
    // Blinking and skin changes reach the mesh through this list; a renderer that is merely a
    // child of the view would not be enough for the test to rely on.
    view->skinMeshList.push_back(engine::Ref<engine::Renderer>(mesh));

    view->ShowWave();
    view->ShowSpeedUp();
    view->ShowShield();
    EXPECT_TRUE(view->waveEffect->ActiveSelf() && view->speedUpEffect->ActiveSelf() && view->shieldEffect->ActiveSelf());
    view->HideWave();
    view->HideSpeedUp();
    view->HideShield();
    EXPECT_FALSE(view->waveEffect->ActiveSelf() || view->speedUpEffect->ActiveSelf() || view->shieldEffect->ActiveSelf());

    view->UseGearBlade();
    EXPECT_FALSE(scroll->blade->ActiveSelf());
    EXPECT_TRUE(gear->blade->ActiveSelf());
    EXPECT_TRUE(gear->Spinning());
    view->UseScrollBlade();
    EXPECT_TRUE(scroll->blade->ActiveSelf());
    EXPECT_FALSE(gear->blade->ActiveSelf());
    EXPECT_FALSE(gear->Spinning());

    view->StartBlink();
    for (int i = 0; i < 5; ++i) player->Tick(0.05f);
    EXPECT_LT(mesh->material->Alpha(), 1.0f);
    view->StopBlink();
    EXPECT_EQ(mesh->material->Alpha(), 1.0f);

    view->SetSkin(2);
    EXPECT_EQ(view->SkinMaterial(), "Harvester_Red_Mat");
}

// A blink fades the skin it finds each time it starts, from opaque, and a stop leaves it opaque:
// played again, started while blinking, and after the skin changed.
TEST_F(HarvesterTrainTest, EachBlinkFadesTheSkinItFindsAndEndsOpaque) {
    HarvesterView* view = Standing();
    auto* mesh = engine::GameObject::Create("Skin", view->GetTransform())->AddComponent<engine::Renderer>();
    view->skinMeshList.push_back(engine::Ref<engine::Renderer>(mesh));
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) player->Tick(0.05f);
    };
    for (int round = 0; round < 2; ++round) {
        view->StartBlink();
        ticks(3);
        EXPECT_TRUE(view->Blinking()) << round;
        EXPECT_LT(mesh->material->Alpha(), 1.0f) << round;
        view->StopBlink();
        EXPECT_FALSE(view->Blinking()) << round;
        EXPECT_EQ(mesh->material->Alpha(), 1.0f) << round;
    }
    // Started a second time in the middle of a fade. The skin must be opaque at that moment, for a
    // blink that began from the faded value would not return to full opacity.
    view->StartBlink();
    ticks(3);
    view->StartBlink();
    EXPECT_EQ(mesh->material->Alpha(), 1.0f) << "a blink started again begins opaque";
    ticks(3);
    EXPECT_LT(mesh->material->Alpha(), 1.0f);
    view->StopBlink();

    // Holding on to the first material keeps it alive after the skin change. A blink that still
    // faded the material it found the first time would show here: the new one would stay at 1 and
    // the old one would drop.
    const auto before = mesh->material;
    view->SetSkin(2);
    ASSERT_NE(mesh->material, before);
    view->StartBlink();
    ticks(3);
    EXPECT_LT(mesh->material->Alpha(), 1.0f) << "the new skin's material";
    EXPECT_EQ(before->Alpha(), 1.0f);
    view->StopBlink();
    EXPECT_EQ(mesh->material->Alpha(), 1.0f);
}

TEST_F(HarvesterTrainTest, ATransferWithoutTrailersEndsAtOnceWithTrailersWhenTheLastIsSwallowed) {
    HarvesterView* empty = Standing();
    int done = 0;
    // With no trailers to wait for, the callback runs inside the call itself, so code after
    // StartTransfer must expect the transfer to be over already. The head is left at scale zero.
    empty->StartTransfer({10, 0, 0}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(empty->GetTransform()->LocalScale(), Vector3::zero);

    HarvesterView* view = Standing();
    view->GetGameObject()->AddComponent<engine::Rigidbody>()->velocity = {0, 0, 5};
    for (int i = 0; i < 3; ++i) view->AddBody(2101);
    // 60 steps are 6 units of path, enough to lay out three trailers at 1.5 apart behind the head
    // before it enters.
    Drive(view, 60);
    view->StartTransfer({20, 0, 0}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    // At most 200 frames of 0.02 s, or 4 s; the loop ends early once the callback has run. Each
    // frame records a step and ticks the engine player, as trailers move by the first and
    // animations by the second.
    for (int i = 0; i < 200 && done == 1; ++i) {
        view->RecordStep(0.02f);
        player->Tick(0.02f);
    }
    EXPECT_EQ(done, 2);
    // Nothing of the transfer may stay behind: the list of entered trailers is empty, and the
    // trailers that were shrunk on the way in are at full scale and not animating, ready to follow
    // again.
    EXPECT_TRUE(view->enterTransferBodyIndex.empty());
    for (HarvesterBodyView* b : view->bodies) {
        EXPECT_EQ(b->GetTransform()->LocalScale(), Vector3::one);
        EXPECT_FALSE(b->playAnim);
    }
}

// --- the map --------------------------------------------------------------------------------------

class HarvestMapTest : public HarvesterDriveTest {
protected:
    HarvestMapView* Map(int spawnPoints) {
        auto* go = engine::GameObject::Create("HarvestMap");
        auto* map = go->AddComponent<HarvestMapView>();
        // Points lie 20 apart along x, so a map of 4 has them at 0, 20, 40 and 60; the respawn
        // distances below are counted on that. The free list stays unfilled until Setup is called.
        for (int i = 0; i < spawnPoints; ++i) {
            auto* p = engine::GameObject::Create("Spawn", go->GetTransform());
            p->GetTransform()->SetPosition({static_cast<float>(i) * 20.0f, 0, 0});
            map->actorSpawnPoints.push_back(engine::Ref<engine::Transform>(p->GetTransform()));
        }
        return map;
    }
};

// A teleport pair: a head entering takes the pair for itself, comes out at the opposite point
// 1.5 times larger with base speed 5 while the arrival's portal waits out its alert; a second
// harvester finds the pair busy until 3 s after the arrival.
TEST_F(HarvestMapTest, AHeadEnteringAFreePointComesOutAtTheOppositeOne) {
    for (const char* name : {"Harvest_VFX_Transfer_Blue", "Harvest_VFX_Transfer_Glow_Blue"})
        engine::Template::Register(name, [](engine::GameObject&) {});
    // Init makes a portal and a glow from the two templates registered above, empty objects being
    // enough to see them switched on and off. Both points are linked to each other before either
    // is initialised.
    HarvestTransPoint* ends[2];
    for (int i = 0; i < 2; ++i) {
        auto* go = engine::GameObject::Create("Transfer");
        go->GetTransform()->SetPosition({30.0f * static_cast<float>(i), 0, 0});
        ends[i] = go->AddComponent<HarvestTransPoint>();
        auto* alert = engine::GameObject::Create("Alert", go->GetTransform())->AddComponent<engine::ParticleSystem>();
        // A short alert of 0.5 s, which decides when the arrival's portal comes back further down.
        alert->duration = 0.5f;
        ends[i]->transferAlert = engine::Ref<engine::ParticleSystem>(alert);
        ends[i]->transferCamera = engine::Ref<engine::VirtualCamera>(engine::GameObject::Create("TransferCam", go->GetTransform())->AddComponent<engine::VirtualCamera>());
        ends[i]->transferCamera->SetEnabled(false);
    }
    ends[0]->oppositePoint = engine::Ref<HarvestTransPoint>(ends[1]);
    ends[1]->oppositePoint = engine::Ref<HarvestTransPoint>(ends[0]);
    for (HarvestTransPoint* p : ends) p->Init();
    ASSERT_TRUE(ends[0]->PortalEffect() && ends[0]->GlowEffect());
    EXPECT_TRUE(ends[0]->PortalEffect()->ActiveSelf());
    EXPECT_FALSE(ends[0]->GlowEffect()->ActiveSelf());

    // The uid on the head view is how a point knows who enters. Its collider is handed to
    // OnTriggerEnter directly, so no physics step is involved and entries happen exactly when the
    // test makes them.
    auto head = [](int32_t uid) {
        auto* go = engine::GameObject::Create("Head");
        go->AddComponent<HarvesterHeadView>()->UID = uid;
        return go->AddComponent<engine::SphereCollider>();
    };
    Rig own = Make<CharacterHarvesterPlayer>(1, {0, 0, 0});
    ends[0]->OnTriggerEnter(head(1));  // before the battle: nothing
    EXPECT_TRUE(ends[0]->recordHarvestList.empty());

    InBattle();
    const int32_t pid = core->BattleData().PlayerId();
    ASSERT_EQ(pid, 1);
    const HarvesterEntity* entity = HarvestBattleQueries::GetEntity(&core->BattleData(), pid);
    ASSERT_NE(entity, nullptr);
    auto* attributes = entity->GetComponent<AttributeComponent>();
    ASSERT_NE(attributes, nullptr);
    ends[0]->OnTriggerEnter(head(pid));
    // The uid is entered at both ends, which marks the whole pair as taken and not just the point
    // that was entered. The Uncheckable flag goes on with it and must come off when the pair is
    // freed.
    EXPECT_EQ(ends[0]->recordHarvestList, std::vector<int32_t>{pid});
    EXPECT_EQ(ends[1]->recordHarvestList, std::vector<int32_t>{pid});
    EXPECT_TRUE(entity->HasFlag(HarvestAttribute::Uncheckable));
    // No trailers: it arrives at once, the glow off again, the camera back.
    EXPECT_NEAR(Vector3::Distance(own.view->GetTransform()->Position(), {30, 0, 0}), 0, 1e-4f);
    EXPECT_EQ(own.view->GetTransform()->LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_FALSE(own.view->enterTransfer);
    EXPECT_FALSE(ends[0]->GlowEffect()->ActiveSelf());
    EXPECT_FALSE(ends[0]->transferCamera->IsActiveAndEnabled());
    EXPECT_NEAR(attributes->Get(HarvestAttribute::BaseMoveSpeed).AsDouble(), 5.0, 1e-6);
    EXPECT_FALSE(ends[1]->PortalEffect()->ActiveSelf());  // the arrival's alert plays

    // A second harvester with a view in the roster and a place in the battle, so that its refusal
    // below can be put down to the busy pair.
    [[maybe_unused]] Rig other = Make<CharacterHarvesterAi>(2, {0, 0, 0});
    ends[1]->OnTriggerEnter(head(2));  // the pair is busy
    EXPECT_EQ(ends[1]->recordHarvestList, std::vector<int32_t>{pid});
    // 30 ticks are 0.6 s, past the alert's 0.5 s: the arrival's portal shows again while the pair
    // is still taken.
    for (int i = 0; i < 30; ++i) player->Tick(0.02f);
    EXPECT_TRUE(ends[1]->PortalEffect()->ActiveSelf());
    // 130 more ticks bring the time since the arrival to 3.2 s, past the 3 s hold. Both ends are
    // free again and the traveller loses its flag.
    for (int i = 0; i < 130; ++i) player->Tick(0.02f);
    EXPECT_TRUE(ends[0]->recordHarvestList.empty());
    EXPECT_TRUE(ends[1]->recordHarvestList.empty());
    EXPECT_FALSE(entity->HasFlag(HarvestAttribute::Uncheckable));
}

// Made with the point, its opening and closing leave it as it stands; shown, each scales it as one
// made at that moment does, round after round.
TEST_F(HarvestMapTest, APointsKeptOpeningAndClosingScaleItRoundAfterRound) {
    for (const char* name : {"Harvest_VFX_Transfer_Blue", "Harvest_VFX_Transfer_Glow_Blue"})
        engine::Template::Register(name, [](engine::GameObject&) {});
    auto* point = engine::GameObject::Create("Transfer")->AddComponent<HarvestTransPoint>();
    // An odd scale given before Init. If the opening or closing animation made there started by
    // itself, the scale would have left 0.7 after the 10 ticks below.
    point->GetTransform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    point->Init();
    for (int i = 0; i < 10; ++i) player->Tick(0.02f);
    EXPECT_EQ(point->GetTransform()->LocalScale(), (Vector3{0.7f, 0.7f, 0.7f}));
    EXPECT_TRUE(point->IsOpen());
    for (int round = 0; round < 2; ++round)
        for (const bool open : {false, true}) {
            point->ShowOpen(open);
            EXPECT_EQ(point->IsOpen(), open);
            // 25 ticks of 0.02 s are 0.5 s, midway through the animation; 30 more make 1.1 s, past
            // its end. The midway check rules out a jump straight to the end value, and the second
            // round shows that a finished animation plays again.
            for (int i = 0; i < 25; ++i) player->Tick(0.02f);  // half of its second
            const float midway = point->GetTransform()->LocalScale().x;
            EXPECT_GT(midway, 0.05f) << round << open;
            EXPECT_LT(midway, 0.95f) << round << open;
            for (int i = 0; i < 30; ++i) player->Tick(0.02f);
            EXPECT_NEAR(point->GetTransform()->LocalScale().x, open ? 1.0f : 0.0f, 1e-5f) << round << open;
        }
}

TEST_F(HarvestMapTest, CellsLieSixUnitsApartAlongZFirst) {
    // Nine cells run along -z before the next column starts: z = -6 * ((id - 1) % 9) and x = -6 *
    // ((id - 1) / 9). Id 9 gives z = -48, id 10 starts again at x = -6, and id 19 is at x = -12.
    HarvestMapView* map = Map(0);
    const struct {
        int32_t id;
        Vector3 at;
    } cases[] = {{1, {0, 1, 0}}, {9, {0, 1, -48}}, {10, {-6, 1, 0}}, {19, {-12, 1, 0}}};
    for (const auto& c : cases) EXPECT_EQ(map->CellPosition(c.id), c.at) << c.id;
}

TEST_F(HarvestMapTest, AreaLayoutSwitchesAreasByTheTableAndSetupRaisesTheWallsInPlay) {
    HarvestMapView* map = Map(6);
    auto* block = engine::GameObject::Create("Block", map->GetTransform())->AddComponent<HarvestBlockView>();
    map->blockView = engine::Ref<HarvestBlockView>(block);
    // The block has areas for ids 1 and 2 alone, while the layout below also has an entry for id
    // 3; that entry must pass without an area to apply it to.
    for (int id : {1, 2}) {
        auto* area = engine::GameObject::Create("Area", block->GetTransform())->AddComponent<HarvestAreaTrigger>();
        area->GetTransform()->SetLocalPosition(map->CellPosition(id));
        block->areaTriggers.push_back(engine::Ref<HarvestAreaTrigger>(area));
    }
    // In each entry the second value switches the area on or off and the third is its plant type.
    // The type is set on an area that is switched off as well, as the second one shows.
    map->ApplyAreaLayout({{1, {1, 1, 2101}}, {2, {2, 0, 2201}}, {3, {3, 1, 2301}}});
    EXPECT_TRUE(block->areaTriggers[0]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(block->areaTriggers[0]->plantType, 2101);
    EXPECT_FALSE(block->areaTriggers[1]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(block->areaTriggers[1]->plantType, 2201);

    map->tileMap = engine::Ref<engine::GameObject>(engine::GameObject::Create("Tiles", map->GetTransform()));
    std::vector<engine::BoxCollider*> walls;
    // One tile in play and one switched off, both with walls 1 unit high. Setup raises the wall of
    // the active tile to 10 and must leave the other alone.
    for (bool active : {true, false}) {
        auto* tileObject = engine::GameObject::Create("Tile", map->tileMap->GetTransform());
        auto* tile = tileObject->AddComponent<TileEntity>();
        auto* wall = tileObject->AddComponent<engine::BoxCollider>();
        wall->size = {6, 1, 0.2f};
        tile->edgeWalls[0] = wall;
        walls.push_back(wall);
        tileObject->SetActive(active);
    }
    map->Setup();
    EXPECT_EQ(map->freeSpawnIndices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(walls[0]->size.y, 10);
    EXPECT_FLOAT_EQ(walls[1]->size.y, 1);
    // The block object itself still exists after Teardown, so its list can be read through the old
    // pointer; the map has let go of it and the list is empty.
    map->Teardown();
    EXPECT_FALSE(map->blockView);
    EXPECT_TRUE(block->areaTriggers.empty());
}

TEST_F(HarvestMapTest, SpawnPointsAreHandedOutOnceEach) {
    HarvestMapView* map = Map(6);
    // Setup fills the list of free points; without it there would be nothing to hand out. Six
    // calls give six different points, and the seventh gives null, which a caller has to be ready
    // for.
    map->Setup();
    std::vector<engine::Transform*> taken;
    for (int i = 0; i < 6; ++i) {
        engine::Transform* p = map->TakeSpawnPoint();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), p), 0);
        taken.push_back(p);
    }
    EXPECT_EQ(map->TakeSpawnPoint(), nullptr);
}

// A respawn goes to the free point farthest from the local player's train, the first of equals,
// never one at distance 0 or within 5 units of a harvester.
TEST_F(HarvestMapTest, ARespawnGoesFarthestFromThePlayersTrain) {
    InBattle();
    // Setup is not called: the respawn search goes over the spawn points themselves and not over
    // the list of points still free.
    HarvestMapView* map = Map(4);  // at x = 0, 20, 40, 60
    EXPECT_EQ(map->FindRespawnPoint(), map->actorSpawnPoints[0].Get());  // no player view: all infinite
    auto* own = engine::GameObject::Create("Own")->AddComponent<HarvesterView>();
    own->Init(1);
    own->GetTransform()->SetPosition({30, 0, 0});
    // Entered without a character. The search works from the views' positions, and both harvesters
    // here are added this way.
    registry->Add(1, own, nullptr);
    EXPECT_EQ(map->FindRespawnPoint(), map->actorSpawnPoints[0].Get());  // 0 and 60 both 30 away: the first
    own->GetTransform()->SetPosition({25, 0, 0});
    EXPECT_EQ(map->FindRespawnPoint(), map->actorSpawnPoints[3].Get());  // 35 away
    auto* other = engine::GameObject::Create("Other")->AddComponent<HarvesterView>();
    other->Init(2);
    // 2 units from the point at 60, inside the 5 that count as occupied. The player at 25 leaves
    // distances 25, 5 and 15 for the rest, so the point at 0 wins.
    other->GetTransform()->SetPosition({62, 0, 0});
    registry->Add(2, other, nullptr);
    EXPECT_EQ(map->FindRespawnPoint(), map->actorSpawnPoints[0].Get());  // 60 occupied: 0 is 25 away
    own->GetTransform()->SetPosition({0, 0, 0});
    other->GetTransform()->SetPosition({40, 0, 2});
    // 0 is at distance 0, 40 occupied: 60 (60) beats 20 (20).
    EXPECT_EQ(map->FindRespawnPoint(), map->actorSpawnPoints[3].Get());
    // 4 units beside the point at 60, so still occupied. With the point at 0 ruled out by its zero
    // distance, 40 beats 20.
    other->GetTransform()->SetPosition({60, 0, 4});
    EXPECT_EQ(map->FindRespawnPoint(), map->actorSpawnPoints[2].Get());
}

// A prop is picked up once, by a blade, during the battle: a buff prop applies its buff and
// publishes it, a stock prop only counts; a second blade in the same step finds its collider off.
TEST_F(HarvestMapTest, APropIsPickedUpOnceByTheFirstBlade) {
    InBattle();
    std::vector<EventHarvestAddProp> published;
    auto handler = [&](const EventHarvestAddProp& e) { published.push_back(e); };
    bus.Subscribe<EventHarvestAddProp>(EventHandler<EventHarvestAddProp>(handler));
    auto* harvester = engine::GameObject::Create("Harvester")->AddComponent<HarvesterView>();
    harvester->Init(1);
    // A blade is a collider with a scroll view on it, placed under the harvester; whose blade it
    // is follows from the parent. The rock has neither and must not pick anything up.
    auto blade = [&](const char* name) {
        auto* go = engine::GameObject::Create(name, harvester->GetTransform());
        go->AddComponent<HarvesterScrollView>();
        return go->AddComponent<engine::BoxCollider>();
    };
    engine::BoxCollider* first = blade("Blade");
    engine::BoxCollider* second = blade("Blade2");
    engine::BoxCollider* plain = engine::GameObject::Create("Rock")->AddComponent<engine::BoxCollider>();

    const struct {
        const char* name;
        PropModel model;
        size_t events;
        int32_t stock;
    } cases[] = {
        {"a buff prop", {602, "Prop_602", "icon", 602, 0}, 1, 0},
        {"a stock prop", {801, "Prop_801", "icon", 0, 1}, 0, 1},
    };
    for (const auto& c : cases) {
        published.clear();
        auto* pointObject = engine::GameObject::Create("Point");
        auto* point = pointObject->AddComponent<HarvestPropPoint>();
        // Set by hand as if the point had been filled; the pickup has to clear it, or the point
        // would count as occupied with nothing on it.
        point->HaveProp = true;
        auto* propObject = engine::GameObject::Create("Prop");
        propObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* prop = propObject->AddComponent<PropView>();
        prop->Init(c.model, point);
        prop->OnTriggerEnter(plain);
        EXPECT_FALSE(prop->PickedUp()) << c.name;
        // Two blades with no tick in between, as when both touch the prop in the same physics
        // step. The second must change nothing, or the event and the stock would be doubled.
        prop->OnTriggerEnter(first);
        prop->OnTriggerEnter(second);
        EXPECT_TRUE(prop->PickedUp()) << c.name;
        EXPECT_FALSE(point->HaveProp) << c.name;
        EXPECT_EQ(published.size(), c.events) << c.name;
        HarvesterEntity* e = HarvestBattleQueries::GetEntity(HarvestBattleQueries::BattleData(), 1);
        EXPECT_EQ(e->Attributes().propCounts[c.model.PropID], c.stock) << c.name;
        // 1.5 s for the pickup to play out. The prop counts as picked up at once, while its object
        // is switched off by the end of this time.
        for (int i = 0; i < 30; ++i) player->Tick(0.05f);
        EXPECT_FALSE(propObject->ActiveSelf()) << c.name;
    }
    ASSERT_EQ(cases[0].events, 1u);
}

// --- the queries ----------------------------------------------------------------------------------

class HarvestQueriesTest : public HarvesterDriveTest {
protected:
    // A reel 2 units wide: frames and points at x = -1 and 1, the points riding on the axis.
    HarvesterScrollView* Reel(engine::Transform* parent) {
        auto* reel = engine::GameObject::Create("Reel", parent)->AddComponent<HarvesterScrollView>();
        auto part = [&](const char* name, engine::Transform* under, float x) {
            auto* t = engine::GameObject::Create(name, under)->GetTransform();
            t->SetLocalPosition({x, 0, 0});
            return engine::Ref<engine::Transform>(t);
        };
        reel->blade = engine::Ref<engine::GameObject>(part("Blade", reel->GetTransform(), 0)->GetGameObject());
        reel->axis = part("Axis", reel->GetTransform(), 0);
        reel->middleFrame = part("Middle", reel->GetTransform(), 0);
        reel->leftFrame = part("LeftFrame", reel->GetTransform(), -1);
        reel->rightFrame = part("RightFrame", reel->GetTransform(), 1);
        // The points hang on the axis, unlike the frames: when the axis is scaled by 1.3 they move
        // out from 1 to 1.3 on either side. Their distance grows from 2 to 2.6, and the cutting
        // rectangle follows from it.
        reel->leftPoint = part("LeftPoint", reel->axis.Get(), -1);
        reel->rightPoint = part("RightPoint", reel->axis.Get(), 1);
        return reel;
    }
};

TEST_F(HarvestQueriesTest, TheDebugLabelCountsItsAreaAndItsPulseEndsAtTheLabelsOwnLook) {
    auto* area = engine::GameObject::Create("Area")->AddComponent<HarvestAreaTrigger>();
    for (int i = 0; i < 3; ++i)
        area->cellViews.push_back(engine::Ref<engine::Transform>(engine::GameObject::Create("Cell")->GetTransform()));
    for (int i = 0; i < 2; ++i)
        area->plantViews.push_back(engine::Ref<HarvestPlantView>(engine::GameObject::Create("Plant")->AddComponent<HarvestPlantView>()));
    // The label sits two levels below the area, under a canvas, so Area() has to look up through
    // its parents to find it.
    auto* object = engine::GameObject::Create("Count", engine::GameObject::Create("Canvas", area->GetTransform())->GetTransform());
    auto* text = object->AddComponent<engine::ui::Text>();
    text->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* debug = object->AddComponent<DebugCount>();
    debug->count = engine::Ref<engine::ui::Text>(text);
    // A cell counts 1 and a plant 25: 3 cells and 2 plants give 3 + 50 = 53. With one plant taken
    // off the list the next tick shows 28.
    player->Tick(0.02f);
    EXPECT_EQ(debug->Area(), area);
    EXPECT_EQ(text->text, "53");
    area->plantViews.pop_back();
    player->Tick(0.02f);
    EXPECT_EQ(text->text, "28");

    auto run = [&](float seconds) {
        // Adding 0.02 up in floats does not land exactly on the end; the small margin keeps a
        // rounding error from adding one tick too many.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) player->Tick(0.02f);
    };
    debug->Play();
    // After one second the pulse is at its peak, scale 1.5 with no green left; after the next it
    // must be back at the label's own 0.5 and not at a scale of one.
    run(1.0f);
    EXPECT_NEAR(text->GetTransform()->LocalScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(text->color.g, 0, 1e-3f);
    run(1.1f);
    EXPECT_FLOAT_EQ(text->GetTransform()->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(text->color.g, 1);
    // A pulse cut short by the next one: the label still ends at its own scale, white.
    debug->Play();
    // Interrupted halfway to the peak. A pulse that took the current look as its resting state
    // would end larger and tinted, so what it returns to has to be the look from before the first
    // one.
    run(0.5f);
    debug->Play();
    run(2.1f);
    EXPECT_FLOAT_EQ(text->GetTransform()->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(text->color.r, 1);
    EXPECT_FLOAT_EQ(text->color.b, 1);
}

TEST_F(HarvestQueriesTest, AreaWeightsAndEmptyPropPoints) {
    auto* area = engine::GameObject::Create("Area")->AddComponent<HarvestAreaTrigger>();
    for (int i = 0; i < 3; ++i)
        area->cellViews.push_back(engine::Ref<engine::Transform>(engine::GameObject::Create("Cell")->GetTransform()));
    for (int i = 0; i < 2; ++i)
        area->plantViews.push_back(engine::Ref<HarvestPlantView>(engine::GameObject::Create("Plant")->AddComponent<HarvestPlantView>()));
    EXPECT_EQ(HarvestMapQueries::GetAreaWeight(area), 53);
    EXPECT_EQ(HarvestMapQueries::GetAreaWeight(nullptr), 0);

    // The loader builds the template's name from the map id, so this one answers to Load(77).
    // Nothing is registered for 78, which makes that load return false and log the name it missed.
    // Two of the four points are filled.
    engine::Template::Register("HarvestMap_77", [](engine::GameObject& root) {
        auto* map = root.AddComponent<HarvestMapView>();
        for (bool filled : {true, false, true, false}) {
            auto* p = engine::GameObject::Create("PropPoint", root.GetTransform())->AddComponent<HarvestPropPoint>();
            p->HaveProp = filled;
            map->harvestPropPoints.push_back(engine::Ref<HarvestPropPoint>(p));
        }
    });
    HarvestMapLoader loader;
    ASSERT_TRUE(loader.Load(77));
    EXPECT_EQ(HarvestMapQueries::GetMapView(), loader.GetMapView());
    EXPECT_EQ(HarvestMapQueries::CountFilledPropPoints(), 2);
    // Asking for 5 gives the 2 that are empty and no filler, so the result may be shorter than the
    // request. Asking for 1 gives one of them.
    const auto picked = HarvestMapQueries::PickEmptyPropPoints(5);
    ASSERT_EQ(picked.size(), 2u);
    for (const HarvestPropPoint* p : picked) EXPECT_FALSE(p->HaveProp);
    EXPECT_EQ(HarvestMapQueries::PickEmptyPropPoints(1).size(), 1u);
    // The queries read the map through the loader that is current; after unloading they must
    // answer null and false and not hold on to the old map.
    loader.Unload();
    EXPECT_EQ(HarvestMapQueries::GetMapView(), nullptr);
    EXPECT_FALSE(HarvestMapQueries::HasPropPoints());

    engine::LogCapture log;
    EXPECT_FALSE(loader.Load(78));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HarvestMap_78"));
}

TEST_F(HarvestQueriesTest, InputTurnsAndDistancesToTheOwnTrain) {
    Rig r = Make<CharacterHarvesterPlayer>(1);
    // A positive angle turns the input counter-clockwise, from +x to +y. Input set directly is
    // brought to unit length, {3, 4} having length 5, while one too short to have a usable
    // direction becomes zero.
    r.input->axisInput = {1, 0};
    HarvesterQueries::RotateInput(registry.get(), 1, 90);
    ExpectNear(r.input->axisInput, {0, 1}, "rotated 90 degrees");
    HarvesterQueries::SetInput(registry.get(), 1, {3, 4});
    ExpectNear(r.input->axisInput, {0.6f, 0.8f}, "made unit length");
    HarvesterQueries::SetInput(registry.get(), 1, {0.000001f, 0});
    ExpectNear(r.input->axisInput, {0, 0}, "too short");
    HarvesterQueries::RotateInput(registry.get(), 42, 90);  // nobody: nothing happens

    // Without battle data there is no own harvester to measure to, and the answer is infinity: any
    // comparison for the farthest point still works with it.
    EXPECT_TRUE(std::isinf(HarvesterQueries::DistanceToOwnHarvester(nullptr, registry.get(), {})));
    // The limit of 5 is exclusive: exactly 5 units away is not near, 4.99 is.
    EXPECT_FALSE(HarvesterQueries::IsAnyHarvesterNear(registry.get(), {5, 0, 0}));
    EXPECT_TRUE(HarvesterQueries::IsAnyHarvesterNear(registry.get(), {4.99f, 0, 0}));
    // Removing takes out both entries, view and character, and returns the view. The object is not
    // destroyed by it, so the caller can still let it die.
    EXPECT_EQ(HarvesterQueries::RemoveHarvester(registry.get(), 1), r.view);
    EXPECT_EQ(HarvesterQueries::GetView(registry.get(), 1), nullptr);
    EXPECT_EQ(HarvesterQueries::GetCharacterHarvester(registry.get(), 1), nullptr);
}

// Each widening starts where the last left the reel; one cut short by the next ends at its own end first.
TEST_F(HarvestQueriesTest, EachWideningStartsWhereTheLastLeftTheReel) {
    InBattle();
    // Uid 2 is not the local player.
    Rig r = Make<CharacterHarvesterPlayer>(2);
    HarvesterScrollView* reel = Reel(r.go->GetTransform());
    float width = reel->rectangleWidth;
    // The factors multiply: 1.3, then 1.3 * 1.3 = 1.69. A widening that scaled from the original
    // size would stay at 1.3 the second time. 10 ticks of 0.05 s are enough for its 0.3 s.
    for (const float expected : {1.3f, 1.69f}) {
        reel->Widen(1.3f, 0.3f);
        for (int i = 0; i < 10; ++i) player->Tick(0.05f);
        EXPECT_NEAR(reel->axis->LocalScale().x, expected, 1e-4f);
        EXPECT_GT(reel->rectangleWidth, width);
        width = reel->rectangleWidth;
    }
    reel->Widen(1.3f, 0.3f);
    player->Tick(0.05f);
    // Interrupted after 0.05 s of 0.3. The reel first jumps to the end it was heading for, 1.69 *
    // 1.3 = 2.197, and goes on from there to 2.8561, so no level's width is lost when two come
    // close together.
    reel->Widen(1.3f, 0.3f);  // from 2.197, the cut-short one's end
    EXPECT_NEAR(reel->axis->LocalScale().x, 2.197f, 1e-3f);
    for (int i = 0; i < 10; ++i) player->Tick(0.05f);
    EXPECT_NEAR(reel->axis->LocalScale().x, 2.8561f, 1e-3f);
}

// A level-up: the effect, the plate's text and the wider reel for everyone; the sound and the
// wider lens for the local player only. A new trailer's sound likewise.
TEST_F(HarvestQueriesTest, LevelUpsAndTrailersSoundOnlyForTheLocalPlayer) {
    InBattle();
    auto* cameras = engine::GameObject::Create("Cameras")->AddComponent<HarvestCameraMgr>();
    auto* lens = engine::GameObject::Create("Lens")->AddComponent<engine::VirtualCamera>();
    lens->fieldOfView = 40;
    cameras->playerCamera = lens;
    const HarvestBattleData* data = HarvestBattleQueries::BattleData();
    // The other harvester comes first, while the lens is still at 40, so a wrong widening for it
    // would show. The local player then takes the lens to 42.
    for (int32_t uid : {2, 1}) {
        Rig r = Make<CharacterHarvesterPlayer>(uid);
        HarvesterScrollView* reel = Reel(r.go->GetTransform());
        r.view->scrollView = engine::Ref<HarvesterScrollView>(reel);
        AudioController::Instance().played.clear();
        HarvesterQueries::ShowLevelUp(data, registry.get(), uid);
        // Called after the level-up, which fixes the order of the two sounds expected for the
        // local player. The trailer itself is added for both harvesters.
        HarvesterQueries::OnTrailerAdded(data, registry.get(), uid, 2101);
        for (int i = 0; i < 20; ++i) player->Tick(0.05f);
        std::vector<std::string> sounds;
        for (const auto& s : AudioController::Instance().played) sounds.emplace_back(s.name);
        const bool local = uid == 1;
        EXPECT_EQ(sounds, local ? (std::vector<std::string>{"Upgrade1", "sfx_cut3"}) : std::vector<std::string>{}) << uid;
        EXPECT_FLOAT_EQ(lens->fieldOfView, local ? 42.0f : 40.0f) << uid;
        // The reel 30 % wider; the cutting rectangle its points' distance + 0.3.
        EXPECT_FLOAT_EQ(reel->axis->LocalScale().x, 1.3f) << uid;
        EXPECT_FLOAT_EQ(reel->middleFrame->LocalScale().x, 1.3f) << uid;
        // The points end 2.6 apart, and 0.3 on top gives 2.9.
        EXPECT_NEAR(reel->rectangleWidth, 2.9f, 1e-4f) << uid;
        EXPECT_EQ(reel->blade->GetTransform()->LocalScale(), Vector3::one) << uid;  // pulsed and back
        EXPECT_EQ(r.view->bodies.size(), 1u) << uid;
    }
}

// A gear cuts a trailer once while it stays inside; leaving and coming back cuts again. Other
// layers are not heard.
TEST_F(HarvestQueriesTest, AGearCutsATrailerOncePerEntry) {
    engine::LogCapture log;
    Rig r = Make<CharacterHarvesterPlayer>(1);
    auto* gear = engine::GameObject::Create("Gear", r.go->GetTransform())->AddComponent<HarvesterGearView>();
    // The trailer belongs to harvester 2, the gear to harvester 1; the logged line names the
    // gear's harvester, the trailer's owner and its index, in that order.
    auto* trailer = Box({5, 0, 5}, {1, 1, 1}, kHarvesterLayer);
    auto* body = trailer->AddComponent<HarvesterBodyView>();
    body->OwnerUid = 2;
    body->Index = 4;
    // It has a trailer's component but is on the wall layer, so the layer alone must keep the gear
    // from hearing it.
    auto* wall = Box({9, 0, 9}, {1, 1, 1}, kWallLayer);
    wall->AddComponent<HarvesterBodyView>()->OwnerUid = 3;
    auto* collider = trailer->GetComponent<engine::BoxCollider>();
    gear->OnTriggerEnter(collider);
    // A second enter without an exit, as may come while the trailer stays inside, must not cut
    // again. The exit below is what makes the next enter count.
    gear->OnTriggerEnter(collider);
    gear->OnTriggerEnter(wall->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"1 trigger 2 4"}));
    gear->OnTriggerExit(collider);
    gear->OnTriggerEnter(collider);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info).size(), 2u);
    gear->StartSpin();
    for (int i = 0; i < 5; ++i) player->Tick(0.05f);
    // Stopping also puts the rotation back, so the gear does not stay at whatever angle the spin
    // had reached.
    gear->StopSpin();
    EXPECT_EQ(gear->GetTransform()->LocalRotation(), engine::Quaternion::identity);
}

// The roster spawns the player (name 1) and the AIs (names 2 to 6) in six distinct colours on the
// map's spawn points; without a spawn point left an AI gets no view and leaves the battle.
TEST_F(HarvestQueriesTest, TheRosterSpawnsSixHarvestersInSixColours) {
    InBattle();
    engine::Template::Register("HarvestMap_61", [](engine::GameObject& root) {
        // Exactly six points for six harvesters: the free list is used up afterwards, which the
        // last part of the test depends on.
        auto* map = root.AddComponent<HarvestMapView>();
        for (int i = 0; i < 6; ++i) {
            auto* p = engine::GameObject::Create("Spawn", root.GetTransform())->GetTransform();
            p->SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
            map->actorSpawnPoints.push_back(engine::Ref<engine::Transform>(p));
        }
    });
    HarvestMapLoader loader;
    ASSERT_TRUE(loader.Load(61));
    std::vector<EventHarvestViewInit> inits;
    bus.Subscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>([&](const EventHarvestViewInit& e) { inits.push_back(e); }));
    HarvesterRoster roster;
    roster.SpawnAll(core->BattleData());
    ASSERT_EQ(inits.size(), 6u);
    std::set<int32_t> colours, names;
    for (const auto& e : inits) {
        HarvesterView* view = HarvesterQueries::GetView(&roster, e.uid);
        ASSERT_NE(view, nullptr);
        colours.insert(view->skinIndex);
        names.insert(e.nameId);
        // Name 1 belongs to the player and to no other; the comparison of two conditions checks
        // both directions at once.
        EXPECT_EQ(e.nameId == 1, e.uid == core->BattleData().PlayerId()) << e.uid;
        EXPECT_FLOAT_EQ(view->GetTransform()->Position().y, 1.0f);
        ASSERT_NE(HarvesterQueries::GetCharacterHarvester(&roster, e.uid), nullptr);
    }
    EXPECT_EQ(colours.size(), 6u);
    EXPECT_EQ(names, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(roster.FreeSkins.empty());

    // An AI dies and comes back: on the one spawn point left free, in the colour and name it gave back.
    const EventHarvestViewInit victim = inits.back();
    HarvesterView* dead = HarvesterQueries::GetView(&roster, victim.uid);
    const int32_t colour = dead->skinIndex;
    const Vector3 freed = dead->GetTransform()->Position();
    // The fixture's roster goes and the one under test becomes the current one, since a dying view
    // hands its colour and name to whichever roster is current.
    registry.reset();  // the roster under test takes back what the dead view frees
    roster.MakeCurrent();
    // Taken out of the roster before it dies: as long as the view is listed there, its spawn point
    // would count as occupied. The other five points each have a harvester on them.
    HarvesterQueries::RemoveHarvester(&roster, victim.uid);
    dead->Die({});
    player->Tick(0.02f);
    EXPECT_EQ(roster.FreeSkins, (std::vector<int32_t>{colour}));
    EXPECT_EQ(roster.FreeNames, (std::vector<int32_t>{victim.nameId}));
    // The true marks a return: the point comes from the search for a free place, not from the list
    // of unused points, which is empty by now.
    HarvesterView* back = roster.SpawnAi(*HarvestBattleQueries::GetEntity(&core->BattleData(), victim.uid), true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->skinIndex, colour);
    EXPECT_EQ(back->nameId, victim.nameId);
    EXPECT_FLOAT_EQ(Vector3::Distance(back->GetTransform()->Position(), freed), 0);

    engine::LogCapture log;
    HarvesterEntity* extra = core->BattleData().AddAi();
    ASSERT_NE(extra, nullptr);
    // Read before SpawnAi, which takes the entity out of the battle when no point is left; extra
    // must not be used after that.
    const int32_t id = extra->Id();
    EXPECT_EQ(roster.SpawnAi(*extra, false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no spawn point left for harvester " + std::to_string(id)));
    EXPECT_EQ(HarvestBattleQueries::GetEntity(&core->BattleData(), id), nullptr);
    // A colour and name already free are not given back twice (a followed battle's views take
    // theirs from the field).
    back->Die({}, true);
    EXPECT_EQ(roster.FreeSkins, (std::vector<int32_t>{colour}));
    // The view is revived and dies once more, offering a colour and a name that are already in the
    // lists. They must not be entered twice, or two harvesters could later be given the same ones.
    back->Revive();
    back->Die({}, true);
    EXPECT_EQ(roster.FreeSkins, (std::vector<int32_t>{colour}));
    EXPECT_EQ(roster.FreeNames, (std::vector<int32_t>{victim.nameId}));
    roster.Clear();
    registry = std::make_unique<HarvesterRoster>();
}

TEST_F(HarvestQueriesTest, TheViewManagerTurnsBuffsIntoEffects) {
    auto* manager = engine::GameObject::Create("Views")->AddComponent<HarvestViewMgr>();
    // Init makes the manager's own roster the current one in place of the fixture's, which is why
    // the rig is also added to that roster below.
    manager->Init();
    EXPECT_EQ(HarvesterRoster::Current(), &manager->Roster());
    Rig r = Make<CharacterHarvesterPlayer>(1);
    r.view->speedUpEffect = engine::Ref<engine::GameObject>(engine::GameObject::Create("Speed"));
    r.view->shieldEffect = engine::Ref<engine::GameObject>(engine::GameObject::Create("Shield"));
    r.view->speedUpEffect->SetActive(false);
    r.view->shieldEffect->SetActive(false);
    manager->Roster().Add(1, r.view, r.character);
    bus.Publish(EventHarvestAddBuff{1, HarvestBuffType::SpeedUp20Percent, {}});
    // A buff without an effect of its own, then one for uid 7, who has no view here. Neither may
    // disturb harvester 1, whose shield stays off.
    bus.Publish(EventHarvestAddBuff{1, HarvestBuffType::Frozen, {}});
    bus.Publish(EventHarvestAddBuff{7, HarvestBuffType::UnHarmed, {}});
    EXPECT_TRUE(r.view->speedUpEffect->ActiveSelf());
    EXPECT_FALSE(r.view->shieldEffect->ActiveSelf());
    bus.Publish(EventHarvestRemoveBuff{1, HarvestBuffType::SpeedUp20Percent});
    EXPECT_FALSE(r.view->speedUpEffect->ActiveSelf());
    manager->Release();
    EXPECT_EQ(HarvesterRoster::Current(), nullptr);
    // Published after Release, when the manager no longer listens: the effect stays off although
    // the same event turned it on before.
    bus.Publish(EventHarvestAddBuff{1, HarvestBuffType::SpeedUp20Percent, {}});
    EXPECT_FALSE(r.view->speedUpEffect->ActiveSelf());
    // Release left no current roster; the fixture's is put back before TearDown runs.
    registry->MakeCurrent();
}

// The packaged templates: a map laid out from its layout and table, harvesters the roster spawns
// on it with their parts wired, trailers carrying their crop's pile.
TEST_F(HarvestQueriesTest, ThePackagedTemplatesMakeAPlayableMap) {
    InBattle();
    // SetUp has registered them already; registering again must give the same count.
    EXPECT_EQ(HarvestTemplates::Register(), 6);
    for (const char* name : {"player_Harvester", "ai_Harvester", "HarvesterTrailer", "CropPile_2101", "CropPile_2201", "HarvestMap_6"})
        EXPECT_TRUE(engine::Template::IsRegistered(name)) << name;
    HarvestMapLoader loader;
    ASSERT_TRUE(loader.Load(3));
    HarvestMapView* map = loader.GetMapView();
    // 54 areas are six columns of nine.
    EXPECT_EQ(map->BlockView()->areaTriggers.size(), 54u);
    EXPECT_EQ(map->freeSpawnIndices.size(), 6u);
    EXPECT_EQ(map->WaterAreas().size(), 1u);
    EXPECT_EQ(map->TransferPoints().size(), 2u);
    EXPECT_EQ(HarvestMapQueries::GetPropPoints().size(), map->PropPoints().size());
    // Water at (-18, -30), 4 by 6: a cell there is in it, the map's first cell is not.
    auto* cell = engine::GameObject::Create("Probe")->GetTransform();
    cell->SetPosition({-18, 1, -31});
    EXPECT_TRUE(HarvestMapQueries::IsInWaterArea(cell));
    EXPECT_FALSE(HarvestMapQueries::IsInWaterArea(map->BlockView()->areaTriggers[0]->cellViews[0].Get()));
    // Less than the 25 one plant is worth, so this weight comes from the area's cells alone.
    EXPECT_EQ(HarvestMapQueries::GetAreaWeight(map->BlockView()->areaTriggers[0].Get()), 16);

    // The cameras have to exist before the harvesters are spawned, because spawning the player's
    // is what points the camera at it.
    auto* cameras = engine::GameObject::Create("Cameras")->AddComponent<HarvestCameraMgr>();
    cameras->playerCamera = engine::GameObject::Create("Lens")->AddComponent<engine::VirtualCamera>();
    cameras->worldCamera = engine::GameObject::Create("World")->AddComponent<engine::Camera>();
    HarvesterRoster roster;
    roster.SpawnAll(core->BattleData());
    EXPECT_EQ(roster.views.Count(), 6);
    HarvesterView* own = HarvesterQueries::GetView(&roster, core->BattleData().PlayerId());
    ASSERT_NE(own, nullptr);
    // The player's camera follows and looks at the player's harvester, which steers by the world
    // camera; no AI is followed.
    EXPECT_EQ(cameras->playerCamera->follow.Get(), own->GetTransform());
    EXPECT_EQ(cameras->playerCamera->lookAt.Get(), own->GetTransform());
    EXPECT_EQ(own->GetComponent<TurboCharacterManager>()->characterCamera.Get(), cameras->worldCamera->GetGameObject());
    for (const auto& [uid, view] : roster.views)
        if (uid != core->BattleData().PlayerId()) { EXPECT_FALSE(view->GetComponent<TurboCharacterManager>()->characterCamera) << uid; }
    auto* character = HarvesterQueries::GetCharacterHarvester(&roster, core->BattleData().PlayerId());
    ASSERT_NE(dynamic_cast<CharacterHarvesterPlayer*>(character), nullptr);
    ASSERT_TRUE(character->harvesterDetector);
    // The detector refers back to its character, so the whiskers' decision reaches the right
    // input.
    EXPECT_EQ(character->harvesterDetector->owner.Get(), character);
    EXPECT_EQ(character->Input()->joystickName, "Movement");
    EXPECT_TRUE(own->headView && own->scrollView && own->gearView && own->harvesterUIView);
    EXPECT_FALSE(own->gearView->blade->ActiveSelf());
    // The name plate: the player's name, the level bar and name font of its colour, the level-up
    // text at rest.
    HarvesterUIView* plate = own->harvesterUIView.Get();
    ASSERT_TRUE(plate->playerName && plate->lv && plate->percentText && plate->lvUpEffect && plate->effectTarget);
    EXPECT_EQ(plate->playerName->text, "Player 1");
    ASSERT_TRUE(plate->lv->sprite);
    // Bar picture and name font are both picked by the skin index, so plate and harvester share a
    // colour whichever one the roster gave out.
    EXPECT_EQ(plate->lv->sprite->name, HarvestConstants::kBarSprites[static_cast<size_t>(own->skinIndex)]);
    ASSERT_EQ(plate->fontMaterial.size(), 6u);
    EXPECT_EQ(plate->nameFont, plate->fontMaterial[static_cast<size_t>(own->skinIndex)]);
    EXPECT_FLOAT_EQ(plate->lvUpEffect->GetTransform()->LocalScale().x, 0);
    EXPECT_NE(plate->GetComponent<LookAtCamera>(), nullptr);
    // A level-up while the text still plays plays it again; it ends at its rest all the same.
    engine::Transform* lvUp = plate->lvUpEffect->GetTransform();
    // The resting place and opacity are noted before the first play and compared after an
    // interrupted one. If the second play took the position halfway up as its start, the text
    // would creep further with each level.
    const engine::Vector3 restAt = lvUp->LocalPosition();
    const float restAlpha = plate->lvUpEffect->color.a;
    plate->PlayLevelUpEffect();
    for (int i = 0; i < 30; ++i) player->Tick(0.02f);  // growing, on its way, fading
    EXPECT_GT(lvUp->LocalScale().x, 0);
    EXPECT_NE(lvUp->LocalPosition().y, restAt.y);
    plate->PlayLevelUpEffect();
    // 200 ticks are 4 s, enough for the replayed effect to run out.
    for (int i = 0; i < 200; ++i) player->Tick(0.02f);
    EXPECT_FLOAT_EQ(lvUp->LocalPosition().x, restAt.x);
    EXPECT_FLOAT_EQ(lvUp->LocalPosition().y, restAt.y);
    EXPECT_FLOAT_EQ(lvUp->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(plate->lvUpEffect->color.a, restAlpha);
    own->AddBody(2101);
    ASSERT_EQ(own->bodies.size(), 1u);
    EXPECT_TRUE(own->bodies[0]->pile);
    EXPECT_FALSE(own->bodies[0]->pile->pickable);
    // Clearing takes the harvesters away: a next battle starts without the last one's.
    std::vector<engine::Ref<engine::GameObject>> spawned;
    for (const auto& [uid, view] : roster.views) spawned.emplace_back(view->GetGameObject());
    // The references were collected first because Clear empties the list of views. The objects
    // themselves go by the next tick.
    roster.Clear();
    player->Tick(0.02f);
    EXPECT_EQ(roster.views.Count(), 0);
    for (const auto& object : spawned) EXPECT_FALSE(object);
    loader.Unload();
}

// A death's explosion plays a cycle of its emission on the field, then waits switched off for a
// later death's; the map takes them when it goes.
TEST_F(HarvestQueriesTest, ExplosionsEndAfterACycleAndPlayAgain) {
    InBattle();
    ASSERT_EQ(HarvestTemplates::Register(), 6);
    HarvestMapLoader loader;
    ASSERT_TRUE(loader.Load(3));
    engine::Transform* field = loader.EffectRoot();
    ASSERT_TRUE(field);
    // Finished explosions stay under the field switched off, so the active ones have to be
    // counted, not the children. Each match adds 1.
    auto playing = [field] {
        int n = 0;
        for (int i = 0; i < field->ChildCount(); ++i) {
            engine::GameObject* child = field->GetChild(i)->GetGameObject();
            n += child->GetComponent<HarvestExplosion>() && child->ActiveSelf();
        }
        return n;
    };
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) player->Tick(0.02f);
    };
    auto* head = engine::GameObject::Create("Head")->AddComponent<HarvesterHeadView>();
    head->GetTransform()->SetPosition({4, 0, -6});
    head->Explode();
    run(1);
    head->Explode();  // while the first plays: a second one
    EXPECT_EQ(playing(), 2);
    EXPECT_EQ(HarvestExplosion::Kept(), 2u);
    // The first has now run 5.1 s and is past its cycle; the second, started a second later, has
    // run 4.1 s and still plays.
    run(4.1f);
    EXPECT_EQ(playing(), 1);  // the first's cycle (5 s) is over
    head->GetTransform()->SetPosition({-2, 0, 3});
    head->Explode();
    EXPECT_EQ(playing(), 2);
    EXPECT_EQ(HarvestExplosion::Kept(), 2u);  // the ended one played again, where this death is
    // Counts playing explosions at the new death's x. One match shows that the reused explosion
    // was moved there, while the other stays at x = 4.
    int at = 0;
    for (int i = 0; i < field->ChildCount(); ++i)
        if (auto* e = field->GetChild(i)->GetComponent<HarvestExplosion>())
            at += e->GetGameObject()->ActiveSelf() && e->GetTransform()->Position().x == -2.0f;
    EXPECT_EQ(at, 1);
    loader.Unload();
    // The kept explosions are children of the map's effect root, so they are gone a tick after the
    // map is unloaded.
    player->Tick(0.02f);
    EXPECT_EQ(HarvestExplosion::Kept(), 0u);
}

// A second registration reads nothing again, yet makes again whatever went since the first.
TEST_F(HarvestQueriesTest, ATemplateGoneSinceTheLastRegistrationIsMadeAgain) {
    InBattle();
    ASSERT_EQ(HarvestTemplates::Register(), 6);
    for (const char* name : {"ai_Harvester", "HarvestMap_6", "CropPile_2101", "model_digital_2101_mature", "model_digital_2101_seeding"}) {
        // The names cover a harvester, a map, a pile and two plant models, so each kind is shown
        // to be checked for on its own. The loop removes one at a time and must find it back
        // before the next goes.
        ASSERT_TRUE(engine::UnregisterTemplate(name)) << name;
        EXPECT_EQ(HarvestTemplates::Register(), 6) << name;
        EXPECT_TRUE(engine::Template::IsRegistered(name)) << name;
    }
}

// --- head and name plate --------------------------------------------------------------------------

TEST_F(HarvesterDriveTest, TheHeadHearsOnlyHarvesterLayersAndThePlateShowsTenthsOfAPercent) {
    // The name is what counts: layer 8 is named here for this test, layer 9 by the fixture. The
    // wall layer has a name too, but not a harvester's.
    engine::LayerMask::SetLayerName(8, "Player");
    EXPECT_TRUE(HarvesterHeadView::IsHarvesterLayer(8));
    EXPECT_TRUE(HarvesterHeadView::IsHarvesterLayer(kHarvesterLayer));
    EXPECT_FALSE(HarvesterHeadView::IsHarvesterLayer(kWallLayer));
    EXPECT_FALSE(HarvesterHeadView::IsHarvesterLayer(0));
    const struct {
        float share;
        const char* text;
    } cases[] = {{0.1234f, "12.3"}, {0, "0.0"}, {1, "100.0"}, {0.005f, "0.5"},
                 // regrown cells cut again: a share past the whole field shows as it is
                 {1.25f, "125.0"}, {3.1234f, "312.3"}};
    // The share is a fraction, multiplied by 100 and shown to one decimal without a percent sign:
    // 0.1234 gives 12.3 and 0.005 gives 0.5. Zero and one keep their decimal, and nothing is
    // capped at 100.
    for (const auto& c : cases) EXPECT_EQ(HarvesterUIView::ShareText(c.share), c.text) << c.share;
}

}  // namespace
