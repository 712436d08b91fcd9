// The harvest scene's views driving its battle, on the manual clock with the engine's frames
// (physics, triggers, tweens): the characters move the harvesters and the field takes their
// places, the views' triggers report the hits, a transfer ends when the view's train is in, and a
// seed replays the battle with its views while the battle's own draws stay the logic's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityEvents.h"
#include "game/app/GameOptions.h"
#include "game/harvestbattle/HarvestAttribute.h"
#include "game/harvestbattle/HarvestProps.h"
#include "foundation/eventbus/EventRecords.h"
#include <algorithm>
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/harvestbattle/ui/HarvestViewMgr.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kFrame = 1.0f / 50.0f;

template <class T>
void Put(std::string& out, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

class HarvestDrivenViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        saved = engine::Time::ClockPtr();
        ActivityEvents::SetBus(&bus);
        GameOptions::Instance().bgmOn = false;
        Fresh();
    }
    void TearDown() override {
        Leave();
        player.reset();
        engine::Time::SetClock(saved);
        ActivityEvents::SetBus(nullptr);
        engine::LayerMask::ResetNames();
        engine::Log::SetConsole(true);
    }

    // A new engine from time zero with the player's stick "Movement", so a replay starts as the
    // first did.
    void Fresh() {
        player.reset();
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::LayerMask::SetLayerName(9, "Harvester");
        engine::LayerMask::SetLayerName(12, "Player");
        engine::LayerMask::SetLayerName(10, "TileWall");
        stick = engine::GameObject::Create("Movement")->AddComponent<engine::Joystick>();
        stick->joystickName = "Movement";
        stick->Enable();
    }

    // The scene entered as the scene loader enters it, with the battle's seed.
    HarvestCoreMgr& Enter(int32_t seed) {
        HarvestSceneRoot::Seed = seed;
        cameras = HarvestSceneRoot::CreateCameras();
        root = engine::GameObject::Create(HarvestSceneRoot::kRootName)->AddComponent<HarvestSceneRoot>();
        root->OnEnter();
        HarvestSceneRoot::Seed.reset();
        EXPECT_TRUE(root->Core());
        return *root->Core();
    }
    void Leave() {
        if (!root) return;
        root->OnLeave();
        engine::Destroy(root->GetGameObject());
        engine::Destroy(cameras);
        root = nullptr;
        player->Tick(kFrame);
    }
    HarvestViewMgr& Views() { return *root->GetGameObject()->GetComponent<HarvestViewMgr>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player->Tick(kFrame);
    }
    void UntilBattle(HarvestCoreMgr& core) {
        for (int i = 0; i < 400 && core.State() != HarvestGameState::Battle; ++i) Frames(1);
        ASSERT_EQ(core.State(), HarvestGameState::Battle);
    }
    static HarvesterView* ViewOf(int32_t id) { return HarvesterQueries::GetView(HarvesterQueries::GetRegistry(), id); }
    static engine::Vector3 At(int32_t id) { return ViewOf(id)->GetTransform()->Position(); }
    static void Put(int32_t id, float x, float z, float yaw = 0) {
        engine::Transform* t = ViewOf(id)->GetTransform();
        t->SetPositionAndRotation({x, t->Position().y, z}, engine::Quaternion::Euler(0, yaw, 0));
        if (auto* body = ViewOf(id)->GetComponent<engine::Rigidbody>()) body->velocity = {0, 0, 0};
    }

    // A seeded scene battle for `seconds` of battle, the player's stick turning a quarter every two
    // seconds; the replay is every harvester's place, score and level each frame, then the next draw
    // of the battle's source and of the views' source.
    std::string Play(int32_t seed, float seconds) {
        std::string replay;
        Fresh();
        HarvestCoreMgr& core = Enter(seed);
        EXPECT_TRUE(Views().Driving());
        EXPECT_EQ(core.Field().Driver(), &Views());
        const int32_t self = core.BattleData().PlayerId();
        engine::Vector3 last = At(self);
        moved = 0;
        const engine::Vector2 turns[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        int frame = 0;
        while (core.State() == HarvestGameState::CountDown ||
               (core.State() == HarvestGameState::Battle && core.BattleData().Elapsed() < seconds)) {
            stick->DriverPress(turns[(frame++ / 100) % 4]);
            Frames(1);
            if (ViewOf(self)) {
                moved += std::hypot(At(self).x - last.x, At(self).z - last.z);
                last = At(self);
            }
            for (const auto& [id, v] : core.Field().Views()) {
                ::Put(replay, id);
                ::Put(replay, v.x);
                ::Put(replay, v.z);
                if (const HarvesterEntity* e = HarvestBattleQueries::GetEntity(&core.BattleData(), id)) {
                    ::Put(replay, e->Score());
                    ::Put(replay, e->Attributes().level);
                }
                // The field stands each harvester where its view drove it.
                if (const HarvesterView* view = ViewOf(id); view && !v.inTransfer) {
                    EXPECT_FLOAT_EQ(v.x, view->GetTransform()->Position().x) << id;
                    EXPECT_FLOAT_EQ(v.z, view->GetTransform()->Position().z) << id;
                    EXPECT_LE(v.segments.size(), view->bodies.size()) << id;
                }
            }
        }
        scored = 0;
        for (const auto& [id, e] : core.BattleData().Participants()) scored += e->Score();
        ::Put(replay, core.Random().Next(0, 1 << 30));
        ::Put(replay, HarvestViewRandom::Range(0, 1 << 30));
        stick->DriverRelease();
        Leave();
        return replay;
    }

    EventBus bus;
    std::shared_ptr<engine::IClock> saved;
    std::unique_ptr<engine::Player> player;
    engine::Joystick* stick = nullptr;
    HarvestSceneRoot* root = nullptr;
    engine::GameObject* cameras = nullptr;
    float moved = 0;
    int32_t scored = 0;
};

TEST_F(HarvestDrivenViewTest, TheScenesViewsDriveTheBattleAndASeedReplaysIt) {
    for (int32_t seed : {3, 8}) {
        const std::string first = Play(seed, 20);
        EXPECT_GT(moved, 10.0f) << "seed " << seed;  // the stick drove the player's harvester
        EXPECT_GT(scored, 0) << "seed " << seed;    // the harvesters cut crops where they drove
        const std::string again = Play(seed, 20);
        EXPECT_GT(first.size(), 1000u);
        EXPECT_TRUE(first == again) << "seed " << seed;
    }
}

// The views draw from their own source: spawning every harvester, trailer and crop of the scene
// leaves the battle's source where the logic alone leaves it.
TEST_F(HarvestDrivenViewTest, TheViewsNeverDrawFromTheBattlesSource) {
    for (int32_t seed : {3, 8, 11}) {
        HarvestCoreMgr alone(seed);
        ASSERT_TRUE(alone.StartBattle());
        const int32_t logic = alone.Random().Next(0, 1 << 30);
        alone.Quit();
        HarvestCoreMgr& core = Enter(seed);
        Frames(3);
        EXPECT_EQ(HarvesterQueries::GetRegistry()->views.Count(), 6) << seed;
        EXPECT_EQ(core.Random().Next(0, 1 << 30), logic) << seed;
        Leave();
    }
}

// Contacts reach the rules from the views' triggers: a head on a head kills the one with the
// smaller share, a head on a trailer kills the head's harvester.
TEST_F(HarvestDrivenViewTest, HitsComeFromTheViewsTriggers) {
    enum class Hit { HeadOnHead, HeadOnTrailer };
    for (Hit hit : {Hit::HeadOnHead, Hit::HeadOnTrailer}) {
        HarvestCoreMgr& core = Enter(5);
        UntilBattle(core);
        std::vector<int32_t> ais;
        for (const auto& [id, e] : core.BattleData().Participants())
            if (id != core.BattleData().PlayerId()) ais.push_back(id);
        ASSERT_GE(ais.size(), 2u);
        const int32_t a = ais[0], b = ais[1];
        core.BattleData().Participants().at(b)->AddPlants(2101, 30);  // b's share is the larger; one trailer
        ASSERT_EQ(ViewOf(b)->bodies.size(), 1u);
        Frames(20);  // the trailer takes its place behind b
        const engine::Vector3 target = hit == Hit::HeadOnTrailer ? ViewOf(b)->bodies[0]->GetTransform()->Position() : At(b);
        Put(a, target.x, target.z);
        Frames(2);
        EXPECT_EQ(core.Field().View(a), nullptr) << static_cast<int>(hit);
        EXPECT_EQ(core.BattleData().Participants().count(a), 0u) << static_cast<int>(hit);
        EXPECT_EQ(ViewOf(a), nullptr) << static_cast<int>(hit);
        EXPECT_NE(core.Field().View(b), nullptr) << static_cast<int>(hit);
        Leave();
    }
}

// A prop goes to the first blade that touches it: the battle's point is free again, and the prop
// is the harvester's (in its stock, or a buff that is announced); a harvester beside it takes none.
TEST_F(HarvestDrivenViewTest, APropGoesToTheBladeThatTouchesIt) {
    for (bool touching : {true, false}) {
        HarvestCoreMgr& core = Enter(4);
        UntilBattle(core);
        struct Announced {
            int32_t count = 0;
            void On(const EventHarvestAddProp&) { ++count; }
        } announced;
        bus.Subscribe<EventHarvestAddProp>(EventHandler<EventHarvestAddProp>(&announced, &Announced::On));
        ASSERT_EQ(PropSpawner::Spawn(1, core.Field(), core.Random()), 1);
        Frames(20);  // shown and grown in
        auto& points = core.Field().PropPoints();
        const auto placed = std::find_if(points.begin(), points.end(), [](const FieldPropPoint& p) { return p.haveProp; });
        ASSERT_NE(placed, points.end());
        const PropModel* model = PropPicker::Get(placed->propId);
        ASSERT_NE(model, nullptr);
        const int32_t self = core.BattleData().PlayerId();
        HarvesterEntity* e = core.BattleData().Participants().at(self).get();
        // Facing +z, the reel 1.2 ahead of the root over the prop, or 6 units beside it.
        Put(self, placed->x + (touching ? 0.0f : 6.0f), placed->z - 1.2f, 0);
        Frames(2);
        EXPECT_EQ(placed->haveProp, !touching);
        EXPECT_EQ(core.Field().PropsOnField(), touching ? 0 : 1);
        const bool stocked = e->Attributes().propCounts.count(model->PropID) > 0;
        if (model->TriggerType != 0) {
            EXPECT_EQ(stocked, touching);
            EXPECT_EQ(announced.count, 0);
        } else {
            EXPECT_FALSE(stocked);
            EXPECT_EQ(announced.count, touching ? 1 : 0);
        }
        bus.Unsubscribe<EventHarvestAddProp>(EventHandler<EventHarvestAddProp>(&announced, &Announced::On));
        Leave();
    }
}

// Into an open point: the head vanishes, the trailers follow the path on into it, and the last one
// in brings the harvester out at the opposite point, well before the field's own limit; without
// trailers it comes out at once.
TEST_F(HarvestDrivenViewTest, ATransferEndsWhenTheViewsLastTrailerIsIn) {
    for (int32_t plants : {0, 50}) {
        HarvestCoreMgr& core = Enter(3);
        UntilBattle(core);
        auto& tp = core.Field().Teleports();
        ASSERT_EQ(tp.size(), 2u);
        for (auto& t : tp) t.timeRandomEnable = false, t.open = true, t.recordHarvestList.clear();
        const int32_t self = core.BattleData().PlayerId();
        core.BattleData().Participants().at(self)->AddPlants(2101, plants);
        ASSERT_EQ(ViewOf(self)->bodies.size(), static_cast<size_t>(plants / 25));
        // Driving -x, into point 0.
        Put(self, tp[0].zone.frame.x, tp[0].zone.frame.z, -90);
        ViewOf(self)->GetComponent<engine::Rigidbody>()->velocity = {-4.5f, 0, 0};
        stick->DriverPress({-1, 0});
        const FieldHarvester* v = core.Field().View(self);
        ASSERT_NE(v, nullptr);
        const HarvesterEntity* e = core.BattleData().Participants().at(self).get();
        int frames = 0;
        while (!v->inTransfer && !e->HasFlag(HarvestAttribute::Uncheckable) && frames < 200) Frames(1), ++frames;
        ASSERT_LT(frames, 200) << plants;
        if (plants > 0) {
            ASSERT_TRUE(v->inTransfer);
            EXPECT_TRUE(ViewOf(self)->enterTransfer);
            EXPECT_EQ(ViewOf(self)->GetTransform()->LocalScale().x, 0.0f);
            frames = 0;
            while (v->inTransfer && frames < 500) Frames(1), ++frames;
            EXPECT_FALSE(v->inTransfer);
            EXPECT_LT(frames * kFrame, HarvestField::kDrivenTransferLimit - 0.5f);  // the view's train, not the limit
            EXPECT_FALSE(ViewOf(self)->enterTransfer);
        }
        // Out at the opposite point (it may have driven on a little since).
        EXPECT_LT(std::hypot(At(self).x - tp[1].zone.frame.x, At(self).z - tp[1].zone.frame.z), 2.0f) << plants;
        EXPECT_TRUE(core.BattleData().Participants().at(self)->HasFlag(HarvestAttribute::Uncheckable));
        stick->DriverRelease();
        Leave();
    }
}

}  // namespace
