// A road block zone: the first racer entering it sets the buckets below it rolling, once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/race/TrackBuilder.h"

namespace {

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
    EXPECT_FALSE(zone->GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(RoadBlockZoneTest, BucketsAddedAfterTheStartRollToo) {
    BucketRoadBlock* late = Bucket(zone->GetGameObject());
    hidden->GetGameObject()->SetActive(true);
    zone->OnTriggerEnter(Body("Player"));
    EXPECT_TRUE(late->rolling);
    EXPECT_TRUE(hidden->rolling);
    EXPECT_TRUE(near->rolling);
}

}  // namespace
