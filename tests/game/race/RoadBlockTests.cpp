// A road block zone: the first racer entering it sets the buckets below it rolling, once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/RaceAssets.h"
#include "game/race/TrackBuilder.h"

namespace {

// Drives a trigger zone and the rolling buckets below it by calling OnTriggerEnter by hand and
// stepping a manual clock in 0.02 s ticks. SetUp builds one zone with three buckets: a direct
// child, one nested under a group, and one switched off. The tests then check who may fire the
// zone, which buckets start to roll, and how a rolling bucket moves and bursts. Bucket hangs new
// buckets below a given parent, while Body makes the tagged colliders that play the racers and
// obstacles. The player must exist before any object is created and is dropped last in TearDown.
class RoadBlockZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* go = engine::GameObject::Create("Zone");
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        zone = go->AddComponent<RoadBlockTriggerZone>();
        near = Bucket(go);
        nested = Bucket(engine::GameObject::Create("Group", go->GetTransform()));
        hidden = Bucket(go);
        hidden->GetGameObject()->SetActive(false);
        // One tick runs after the buckets are in place, so the tests begin with a started zone and
        // one inactive bucket.
        player->Tick(0.02f);  // the zone starts
    }
    void TearDown() override {
        player.reset();
        engine::Log::SetConsole(true);
    }
    static BucketRoadBlock* Bucket(engine::GameObject* parent) {
        return engine::GameObject::Create("Bucket", parent->GetTransform())->AddComponent<BucketRoadBlock>();
    }
    static engine::Collider* Body(const char* tag, bool trigger = false) {
        auto* go = engine::GameObject::Create("Body");
        go->SetTag(tag);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = trigger;
        return box;
    }
    std::unique_ptr<engine::Player> player;
    RoadBlockTriggerZone* zone = nullptr;
    BucketRoadBlock *near = nullptr, *nested = nullptr, *hidden = nullptr;
};

TEST_F(RoadBlockZoneTest, OnlyARacerSetsTheActiveBucketsRolling) {
    struct Case {
        const char* tag;
        bool trigger;
    } others[] = {{"Untagged", false}, {"Bucket", false}, {"Player", true}};
    // Two bodies fail by their tag. The last has a racer's tag but is itself a trigger, which must
    // not fire the zone either.
    for (const auto& c : others) {
        zone->OnTriggerEnter(Body(c.tag, c.trigger));
        EXPECT_FALSE(zone->triggered) << c.tag;
        EXPECT_FALSE(near->rolling) << c.tag;
    }
    zone->OnTriggerEnter(Body("Turbo_AI"));
    EXPECT_TRUE(zone->triggered);
    EXPECT_TRUE(near->rolling);
    EXPECT_TRUE(nested->rolling);
    EXPECT_FALSE(hidden->rolling);  // switched off when the zone fired
    // The zone's own collider goes off with the first racer, which keeps it from firing again.
    EXPECT_FALSE(zone->GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(RoadBlockZoneTest, BucketsAddedAfterTheStartRollToo) {
    BucketRoadBlock* late = Bucket(zone->GetGameObject());
    // Switched on after the zone started but before it fires: the buckets that roll are those
    // active at the moment of entry, not those seen at the start.
    hidden->GetGameObject()->SetActive(true);
    zone->OnTriggerEnter(Body("Player"));
    EXPECT_TRUE(late->rolling);
    EXPECT_TRUE(hidden->rolling);
    EXPECT_TRUE(near->rolling);
}

// A bucket as the track builds it: a trigger sphere, a "Model" and a "Smoke" child, facing +x.
TEST_F(RoadBlockZoneTest, ARollingBucketSpinsSmokesAndBurstsOnlyOnABlockingTag) {
    // The burst effect comes from a registered template, so this has to run before the bucket is
    // built.
    RaceAssets::RegisterTemplates();
    auto* go = engine::GameObject::Create("Bucket", zone->GetTransform());
    go->GetTransform()->SetPosition({10, 0, 0});
    go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    go->AddComponent<engine::SphereCollider>()->isTrigger = true;
    engine::Transform* model = engine::GameObject::Create("Model", go->GetTransform())->GetTransform();
    auto* smoke = engine::GameObject::Create("Smoke", go->GetTransform())->AddComponent<engine::ParticleSystem>();
    auto* bucket = go->AddComponent<BucketRoadBlock>();
    engine::GameObject* effect = bucket->BurstEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_FALSE(smoke->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(go->GetComponent<engine::Collider>()->Enabled());

    zone->OnTriggerEnter(Body("Player"));
    ASSERT_TRUE(bucket->rolling);
    EXPECT_TRUE(smoke->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(smoke->isPlaying);
    // At 0.1 unit a tick, the tolerance of 0.11 below allows for about one tick more or less.
    for (int i = 0; i < 10; ++i) player->Tick(0.02f);  // 0.2 s: 1 unit on, a quarter turn
    EXPECT_NEAR(go->GetTransform()->Position().x, 11, 0.11);
    // After a quarter turn the model's up axis lies along x. The absolute value accepts either
    // direction of spin.
    EXPECT_NEAR(std::fabs(engine::Vector3::Dot(model->Up(), engine::Vector3{1, 0, 0})), 1, 0.05);

    // Touching a body whose tag does not block leaves the bucket rolling and visible.
    bucket->OnTriggerEnter(Body("Gold"));
    EXPECT_TRUE(bucket->rolling);
    EXPECT_TRUE(go->ActiveSelf());

    bucket->OnTriggerEnter(Body("AnimalRoadBlock"));
    EXPECT_TRUE(bucket->burst);
    EXPECT_FALSE(go->ActiveSelf());
    ASSERT_TRUE(effect->ActiveSelf());
    // The bucket has just been switched off, so an effect still parented to it would be hidden
    // along with it. It has to be detached and keep the bucket's position.
    EXPECT_EQ(effect->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR((effect->GetTransform()->Position() - go->GetTransform()->Position()).magnitude(), 0, 1e-4);
    auto systems = effect->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (auto* p : systems) EXPECT_TRUE(p->isPlaying);
    // 40 ticks are 0.8 s, still inside the effect's second.
    for (int i = 0; i < 40; ++i) player->Tick(0.02f);
    EXPECT_TRUE(effect->ActiveSelf());
    // 15 more ticks make 1.1 s in total, just past the limit.
    for (int i = 0; i < 15; ++i) player->Tick(0.02f);
    EXPECT_FALSE(effect->ActiveSelf());  // hidden 1 s after the burst
}

}  // namespace
