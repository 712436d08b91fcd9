// Reward flights and drops on the manual clock: icon counts, the completion once, the exact-count
// bound, and drops without a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "game/app/ConfigTables.h"
#include "game/items/CollectItemVariants.h"
#include "game/items/CollectManager.h"
#include "game/items/ResourceCounterBase.h"
#include "game/items/RewardAnimator.h"
#include "game/items/ui/CollectItemTemplates.h"
#include "game/kit/AudioController.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"

namespace {

class RewardAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        animator = engine::GameObject::Create("RewardAnimator")->AddComponent<RewardAnimator>();
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) player_->Tick(0.01f);
    }
    static public_::Item Coins(int64_t n) {
        public_::Item item;
        item.set_id(1);
        item.set_type(1);
        item.set_count(n);
        return item;
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    RewardAnimator* animator = nullptr;
};

TEST(RewardIconCount, SquareRootClamped) {
    const std::pair<int64_t, int32_t> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3},
                                                 {12, 3}, {40, 6}, {100, 10}, {211, 15}, {1000000, 15}};
    for (const auto& [count, icons] : cases) EXPECT_EQ(RewardAnimator::IconCountOf(count), icons) << count;
    EXPECT_EQ(RewardAnimator::ClampIconCount(40), 15);
    EXPECT_EQ(RewardAnimator::ClampIconCount(0), 1);
}

TEST_F(RewardAnimatorTest, FlightsAndTheirCompletion) {
    const std::pair<int64_t, int32_t> cases[] = {{1, 1}, {100, 10}, {1000000, 15}};
    for (const auto& [count, icons] : cases) {
        int done = 0;
        animator->FlyFromUi({100, 100, 0}, Coins(count), [&] { ++done; });
        EXPECT_EQ(animator->FlyingIcons(), icons) << count;
        Run(0.5f);
        EXPECT_EQ(done, 0);
        Run(2.0f);
        EXPECT_EQ(done, 1) << count;
        EXPECT_EQ(animator->FlyingIcons(), 0);
    }
}

TEST_F(RewardAnimatorTest, ExactFlightsAreBounded) {
    animator->FlyFromWorld({}, Coins(4), true, nullptr);
    EXPECT_EQ(animator->FlyingIcons(), 4);
    Run(3.0f);
    int done = 0;
    animator->FlyFromWorld({}, Coins(1000000), true, [&] { ++done; });
    EXPECT_EQ(animator->FlyingIcons(), RewardAnimator::MaxExactIcons);
    Run(6.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(RewardAnimatorTest, DropsLandOnceWithOrWithoutModels) {
    int landed = 0, arrived = 0;
    RewardFlyRequest none;
    none.Item = Coins(40);
    none.OnAllLanded = [&] { ++landed; };
    animator->DropRewards(none);
    EXPECT_EQ(landed, 1);  // no model for the key: told at once

    engine::Template::Register("CollectItem3d/101", [](engine::GameObject&) {});
    RewardFlyRequest drop;
    drop.Item = Coins(40);
    drop.OnAllLanded = [&] { ++landed; };
    drop.OnEachArrived = [&] { ++arrived; };
    animator->DropRewards(drop);
    Run(0.05f * 5 + 1.0f);
    EXPECT_EQ(landed, 1);
    Run(0.2f);
    EXPECT_EQ(landed, 2);
    Run(2.0f);
    EXPECT_EQ(arrived, 6);  // sqrt(40) rounds to 6
}

TEST_F(RewardAnimatorTest, PaidIconsFlyToTheTargetAndTheFirstArrivalDrops) {
    public_::Item seeds;
    seeds.set_id(7);
    seeds.set_type(1);
    seeds.set_count(9);  // 3 models
    int models = 0;
    engine::Template::Register(RewardAnimator::kModelTemplatePrefix + std::to_string(protocol::ItemKeyOf(seeds)),
                               [&models](engine::GameObject&) { ++models; });
    auto* target = engine::GameObject::Create("Machine")->GetTransform();
    int done = 0;
    animator->FlyToTargetThenDrop(target, Coins(100), seeds, [&] {
        ++done;
        EXPECT_EQ(models, 3);  // the drop is started before the completion
    });
    Run(0.05f);
    EXPECT_EQ(animator->FlyingIcons(), 1);  // the rest follow 0.1 s apart
    Run(0.8f);  // the first icon has arrived, the later ones are still on their way
    EXPECT_EQ(done, 1);
    EXPECT_GT(animator->FlyingIcons(), 0);
    Run(3.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(models, 3);
    EXPECT_EQ(animator->FlyingIcons(), 0);
}

// Burst icons fly above the interface and come back to their order; every arrival, burst or
// single, plays its sound: coins softly, anything else at full volume.
TEST_F(RewardAnimatorTest, BurstIconsFlyOnTopAndEveryArrivalSounds) {
    auto& played = AudioController::Instance().played;
    played.clear();
    animator->FlyFromUi({100, 100, 0}, Coins(9), nullptr);  // 3 icons
    std::vector<engine::SpriteRenderer*> icons;
    for (int i = 0; i < animator->GetTransform()->ChildCount(); ++i)
        if (auto* r = animator->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<engine::SpriteRenderer>()) icons.push_back(r);
    ASSERT_EQ(icons.size(), 3u);
    for (auto* r : icons) EXPECT_EQ(r->sortingOrder, 100);
    Run(2.0f);
    for (auto* r : icons) EXPECT_EQ(r->sortingOrder, 0);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "CoinCollect");
    EXPECT_EQ(played[0].volume, 0.5f);

    public_::Item wood;
    wood.set_id(3);
    wood.set_type(2);
    int sorting = -1;
    animator->FlySingleFromWorld({}, protocol::ItemKeyOf(wood), [&] {}, [&] {
        for (int i = 0; i < animator->GetTransform()->ChildCount(); ++i)
            if (auto* r = animator->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<engine::SpriteRenderer>())
                sorting = std::max(sorting, r->sortingOrder);
    });
    Run(2.0f);
    EXPECT_EQ(sorting, 0);  // a single icon is not raised
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[3].name, "ItemDropPlop");
    EXPECT_EQ(played[3].volume, 1.0f);
}

// A burst icon waits unseen, pops out a little aside from its start (fading in, growing), holds
// there, then flies to its counter.
TEST_F(RewardAnimatorTest, BurstIconsPopOutAsideHoldThenFly) {
    const engine::Vector3 start{100, 100, 0};
    animator->FlyFromUi(start, Coins(1), nullptr);
    ASSERT_EQ(animator->GetTransform()->ChildCount(), 1);
    engine::Transform* icon = animator->GetTransform()->GetChild(0);
    auto* render = icon->GetGameObject()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(icon->LocalScale().x, 0.0f);
    EXPECT_EQ(render->color.a, 0.0f);
    Run(0.15f);  // popped out, holding
    const engine::Vector3 popped = icon->Position();
    EXPECT_EQ(icon->LocalScale().x, 1.0f);
    EXPECT_EQ(render->color.a, 1.0f);
    const float dx = std::fabs(popped.x - start.x), dy = std::fabs(popped.y - start.y);
    EXPECT_GE(dx, 0.2f - 0.1f);
    EXPECT_LE(dx, 1.2f + 0.1f);
    EXPECT_LE(dy, 0.5f + 0.1f);
    Run(0.1f);
    EXPECT_EQ(icon->Position().x, popped.x);  // still holding
    Run(0.5f);
    EXPECT_LT(icon->Position().magnitude(), popped.magnitude());  // on its way to the counter at zero
}

// Drops take their models from a pool by key and give them back when delivered; a staggered drop
// of a seafood item lays each model on its side (its body lowered), a burst shows it as made.
TEST_F(RewardAnimatorTest, DropsReuseTheirModelsAndLaySeafoodOnItsSide) {
    constexpr int32_t kFish = 1001 * 100 + 2;
    const auto savedRes = ConfigTables::Res;
    ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
    auto fish = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
    fish->tags = {"seafood"};
    ConfigTables::Res->assetsModel.Set(kFish, fish);
    int made = 0;
    engine::Template::Register(RewardAnimator::kModelTemplatePrefix + std::to_string(kFish), [&made](engine::GameObject& root) {
        ++made;
        engine::GameObject::Create("Body", root.GetTransform());
    });
    auto models = [&] {
        std::vector<engine::Transform*> out;
        for (int i = 0; i < animator->GetTransform()->ChildCount(); ++i)
            if (animator->GetTransform()->GetChild(i)->GetGameObject()->ActiveSelf()) out.push_back(animator->GetTransform()->GetChild(i));
        return out;
    };
    struct Case {
        bool burst;
        int madeAfter;      // models made in all, so far
        bool onItsSide;
    };
    const Case cases[] = {{false, 3, true}, {false, 3, true}, {true, 6, false}, {true, 6, false}};
    for (const Case& c : cases) {
        RewardFlyRequest drop;
        drop.Item = protocol::ItemFromKey(kFish, 9);  // 3 models
        drop.Burst = c.burst;
        drop.TargetKind = DropTarget::NpcWareHouse;  // no target: each model goes back 0.4 s after it rests
        animator->DropRewards(drop);
        EXPECT_EQ(made, c.madeAfter) << c.burst;
        const auto shown = models();
        ASSERT_EQ(shown.size(), 3u) << c.burst;
        for (engine::Transform* t : shown) {
            const bool side = engine::Quaternion::Angle(t->LocalRotation(), engine::Quaternion::Euler({0, -90, -40})) < 0.5f;
            EXPECT_EQ(side, c.onItsSide) << c.burst;
            EXPECT_EQ(t->GetChild(0)->LocalPosition().y, c.onItsSide ? -0.2f : 0.0f) << c.burst;
        }
        Run(2.5f);
        EXPECT_TRUE(models().empty()) << c.burst;  // all back in the pool
    }
    ConfigTables::Res = savedRes;
}

}  // namespace

namespace {

// With the client's collect icon, every flying icon is the kit's icon of the gained item, and the
// icons of a landed flight are handed out again by the next one (none made per flight).
TEST_F(RewardAnimatorTest, IconsAreTheKitsPooledIconsOfTheItem) {
    CollectItemTemplates::Register();
    CollectAnimHelper::Clear();
    auto icons = [this] {
        std::vector<DefaultCollectItem*> out;
        for (int i = 0; i < animator->GetTransform()->ChildCount(); ++i)
            if (auto* icon = animator->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<DefaultCollectItem>())
                out.push_back(icon);
        return out;
    };
    animator->FlyFromUi({100, 100, 0}, Coins(100), nullptr);
    ASSERT_EQ(icons().size(), 10u);
    for (auto* icon : icons()) {
        ASSERT_NE(icon->Request, nullptr);
        EXPECT_EQ(icon->Request->Key(), 101);
        EXPECT_EQ(icon->render, icon->GetGameObject()->GetComponent<engine::SpriteRenderer>());
        EXPECT_TRUE(icon->GetGameObject()->ActiveSelf());
    }
    Run(2.5f);
    EXPECT_EQ(animator->FlyingIcons(), 0);
    for (auto* icon : icons()) EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
    int done = 0;
    animator->FlyFromUi({100, 100, 0}, Coins(100), [&] { ++done; });
    EXPECT_EQ(icons().size(), 10u);
    Run(2.5f);
    EXPECT_EQ(done, 1);
    engine::DestroyImmediate(animator->GetGameObject());
    CollectAnimHelper::Clear();
}

}  // namespace

namespace {

// A coin counter that records its refreshes; it lands icons on its own position.
class CoinCounter : public ResourceCounterBase {
public:
    int shown = 0;
    int32_t key = 101;
    int32_t ResourceKey() const override { return key; }
    engine::Vector3 LandingPosition() override { return GetTransform()->Position(); }
    void CaptureTarget() override {}
    void AnimateToTarget() override {}
    void ShowOwnedNow() override { ++shown; }
    void ShowCount(int64_t) override {}
    void FinishAnimation() override {}
    void KillAnimation() override {}
};

// A single icon and the paid icons of a machine first show a hidden counter; a single icon follows
// its counter when it moves in flight; every arrival refreshes every counter of the key.
TEST_F(RewardAnimatorTest, CurvedFlightsShowTheirCounterFollowItAndRefreshEveryCounter) {
    CollectTargetRegistry::Clear();
    auto* older = engine::GameObject::Create("OlderCoins")->AddComponent<CoinCounter>();
    auto* counter = engine::GameObject::Create("Coins")->AddComponent<CoinCounter>();
    struct Case {
        const char* path;
        bool single;
    };
    for (const Case c : {Case{"single icon", true}, Case{"paid icons", false}}) {
        counter->GetGameObject()->SetActive(false);
        counter->GetTransform()->SetPosition({10, 0, 0});
        older->shown = counter->shown = 0;
        int done = 0;
        if (c.single) {
            animator->FlySingleFromWorld({}, 101, nullptr, [&] { ++done; });
        } else {
            auto* machine = engine::GameObject::Create("Machine")->GetTransform();
            animator->FlyToTargetThenDrop(machine, Coins(1), Coins(1), [&] { ++done; });
        }
        EXPECT_TRUE(counter->GetGameObject()->ActiveSelf()) << c.path;
        Run(0.3f);
        counter->GetTransform()->SetPosition({40, 20, 0});
        engine::Transform* icon = nullptr;
        for (int i = 0; i < animator->GetTransform()->ChildCount(); ++i)
            if (animator->GetTransform()->GetChild(i)->GetGameObject()->ActiveSelf()) icon = animator->GetTransform()->GetChild(i);
        ASSERT_NE(icon, nullptr) << c.path;
        Run(2.0f);
        EXPECT_EQ(done, 1) << c.path;
        EXPECT_GE(older->shown, 1) << c.path;
        EXPECT_GE(counter->shown, 1) << c.path;
        if (c.single) {
            EXPECT_FLOAT_EQ(icon->Position().x, 40.0f);
            EXPECT_FLOAT_EQ(icon->Position().y, 20.0f);
        }
    }
    engine::DestroyImmediate(counter->GetGameObject());
    engine::DestroyImmediate(older->GetGameObject());
    CollectTargetRegistry::Clear();
}

// With no counter of the key taking flights, icons land on its last listed counter (a hidden one
// shows first); only a key without counters goes to the reward bar's fallback.
TEST_F(RewardAnimatorTest, FlightsWithoutATakingCounterLandOnTheKeysLastCounter) {
    CollectTargetRegistry::Clear();
    auto* bar = engine::GameObject::Create("Bar")->AddComponent<CoinCounter>();
    CollectTargetRegistry::Remove(101, bar);  // registered as a coin counter when made
    bar->key = 0;                             // the fallback only
    bar->GetTransform()->SetPosition({-50, 0, 0});
    CollectTargetRegistry::SetFallback(bar);
    auto* older = engine::GameObject::Create("OlderCoins")->AddComponent<CoinCounter>();
    auto* counter = engine::GameObject::Create("Coins")->AddComponent<CoinCounter>();
    older->GetTransform()->SetPosition({20, 0, 0});
    counter->GetTransform()->SetPosition({10, 0, 0});
    counter->Deactivate();
    older->Deactivate();  // first in the list now: `counter` is the last
    EXPECT_EQ(CollectTargetRegistry::Find(101), bar);  // the collect manager's lookup is unchanged
    EXPECT_EQ(CollectTargetRegistry::Find(101, true), counter);
    EXPECT_EQ(CollectTargetRegistry::Find(201, true), bar);

    struct Case {
        const char* path;
        int32_t key;
        float landsAt;
    };
    for (const Case c : {Case{"burst to the last counter", 101, 10}, Case{"burst without counters", 201, -50},
                         Case{"single icon to the last counter", 101, 10}}) {
        const bool single = std::string(c.path).rfind("single", 0) == 0;
        if (single) {
            counter->GetGameObject()->SetActive(false);
            counter->Deactivate();
            older->Deactivate();
            animator->FlySingleFromWorld({}, c.key, nullptr, nullptr);
            EXPECT_TRUE(counter->GetGameObject()->ActiveSelf()) << c.path;
        } else {
            animator->FlyFromUi({100, 100, 0}, protocol::ItemFromKey(c.key, 1), nullptr);
        }
        Run(0.3f);
        engine::Transform* icon = nullptr;
        for (int i = 0; i < animator->GetTransform()->ChildCount(); ++i)
            if (animator->GetTransform()->GetChild(i)->GetGameObject()->ActiveSelf()) icon = animator->GetTransform()->GetChild(i);
        ASSERT_NE(icon, nullptr) << c.path;
        Run(2.0f);
        EXPECT_FLOAT_EQ(icon->Position().x, c.landsAt) << c.path;
        EXPECT_FLOAT_EQ(icon->Position().y, 0.0f) << c.path;
    }
    engine::DestroyImmediate(counter->GetGameObject());
    engine::DestroyImmediate(older->GetGameObject());
    engine::DestroyImmediate(bar->GetGameObject());
    CollectTargetRegistry::Clear();
}

}  // namespace
