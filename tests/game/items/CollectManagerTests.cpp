/*
 * These tests play requests through the collect manager, which sends icons flying to the newest
 * active counter of an item's key, tells counters and callbacks as they land, and can merge and
 * chain requests in a queue. They also cover the icon variants, the pool of 3D models and the
 * typed adapters. Counters, pools and the manager are shared by the whole program, so the
 * manager's fixture clears the first two around each test. Counters have to exist before a request
 * is played. Time moves only when a test ticks its player, so whatever is checked before the first
 * tick happened within the call itself.
 */
#include "game/items/CollectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "game/items/BaseCollectItem.h"
#include "game/items/BaseCollectItem3d.h"
#include "game/kit/ViewCameraManager.h"
#include "engine/render/Camera.h"
#include <cmath>
#include "game/items/CollectItemVariants.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/kit/BaseEffect.h"
#include "game/items/ResourceCounterBase.h"
#include "game/survival/TypedCollect.h"

namespace {

// A counter that records what the manager asks of it; its display catches up at once.
class Counter : public ResourceCounterBase {
public:
    // Has to be set before the counter's object is activated; Make takes care of that.
    int32_t key = 0;
    int received = 0, pulses = 0, captures = 0;
    int32_t ResourceKey() const override { return key; }
    // A landing point set on the counter wins; otherwise a fixed spot stands in for it.
    engine::Vector3 LandingPosition() override { return landingPoint.value_or(engine::Vector3(0, 10, 0)); }
    void CaptureTarget() override { ++captures; }
    // Reports the end of the count animation at once, so that callbacks waiting for the display
    // need no extra frames.
    void AnimateToTarget() override { OnCountAnimationDone(); }
    void ShowOwnedNow() override {}
    void ShowCount(int64_t) override {}
    void FinishAnimation() override {}
    void KillAnimation() override {}
    // Counts the call and then passes it on, because the base class still has to run the callback
    // once the display has caught up.
    void Receive(std::function<void()> caughtUp) override {
        ++received;
        ResourceCounterBase::Receive(std::move(caughtUp));
    }
    void OnPieceArrived() override { ++pulses; }
};

// Takes a key apart as id * 100 + type: 201 becomes id 2 and type 1.
public_::Item Item(int32_t key, int64_t count) {
    public_::Item i;
    i.set_type(key % 100);
    i.set_id(key / 100);
    i.set_count(count);
    return i;
}

class CollectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CollectTargetRegistry::Clear();
        CollectAnimHelper::Clear();
        // Icons for coins and wood; stars have none.
        for (const char* name : {"CollectItem/CollectItem_101", "CollectItem/CollectItem_201"})
            engine::Template::Register(name, [](engine::GameObject& root) { root.AddComponent<BaseCollectItem>(); });
    }
    void TearDown() override {
        CollectTargetRegistry::Clear();
        CollectAnimHelper::Clear();
    }
    // The object stays inactive until the key is set, so that nothing done on activation sees the
    // key 0. Between two counters of one key, the one made later is the newer.
    Counter* Make(int32_t key) {
        auto* go = engine::GameObject::Create("Counter");
        go->SetActive(false);
        auto* c = go->AddComponent<Counter>();
        c->key = key;
        go->SetActive(true);
        return c;
    }
    // Steps at 60 frames a second. Adding 0.5 before the cast rounds to the nearest frame, so 0.45
    // s is 27 frames even if the float product falls just short of it.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) player_.Tick(1.0f / 60);
    }
    engine::Player player_{std::make_shared<engine::ManualClock>()};
    CollectManager& manager = CollectManager::Instance();
};

TEST_F(CollectManagerTest, IconCountsFollowTheSquareRoot) {
    DefaultCollector collector;
    struct Case {
        int64_t count;
        int32_t icons;
    };
    // The icon count is the rounded square root, kept between 1 and 15. The cases pair up around
    // the steps: 6 gives 2.45 and so 2, 7 gives 2.65 and so 3, 210 gives 14.49 and so 14, 211
    // gives 14.53 and so 15.
    for (const Case c : {Case{0, 1}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {12, 3}, {13, 4}, {20, 4}, {21, 5}, {30, 5},
                         {210, 14}, {211, 15}, {1'000'000, 15}})
        EXPECT_EQ(collector.ItemCount(c.count), c.icons) << c.count;
    LinearCountCollector linear;
    // One icon per unit, within the same limits of 1 and 15.
    EXPECT_EQ(linear.ItemCount(0), 1);
    EXPECT_EQ(linear.ItemCount(9), 9);
    EXPECT_EQ(linear.ItemCount(40), 15);
}

TEST_F(CollectManagerTest, TheNewerCounterReceivesAndTheOlderPulses) {
    Counter* older = Make(101);
    Counter* newer = Make(101);
    int arrived = 0, all = 0, updated = 0;
    auto request = CollectRequest::Create(Item(101, 5));  // 2 icons
    request->Callbacks->OnItemArrived = [&](int32_t, bool) { ++arrived; };
    request->Callbacks->OnAllArrived = [&] { ++all; };
    request->Callbacks->OnTargetUpdated = [&] { ++updated; };
    manager.Play(request);
    EXPECT_EQ(older->pulses, 1);  // at dispatch
    // Checked before any time has passed: the newer counter fixes its target when the request is
    // dispatched, not when the icons land.
    EXPECT_EQ(newer->captures, 1);
    Run(1.0f);
    EXPECT_EQ(arrived, 2);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(updated, 1);
    // The amount is received once for the whole request, while the pulses come with each icon.
    EXPECT_EQ(newer->received, 1);
    EXPECT_EQ(newer->pulses, 2);  // one per icon
    EXPECT_EQ(older->received, 0);

    // Deactivated, the newer one gives way to the older.
    CollectManager::DeactivateTarget(101, newer);
    manager.Collect(Item(101, 1));
    // A count of 1 flies as a single icon. The older counter now receives it, and the newer one
    // keeps the 1 from before.
    Run(1.0f);
    EXPECT_EQ(older->received, 1);
    EXPECT_EQ(newer->received, 1);
    EXPECT_EQ(manager.FindTarget(101), older);
}

TEST_F(CollectManagerTest, TheQueueMergesByKeyAndPlaysHalfASecondApart) {
    Counter* coin = Make(101);
    Counter* wood = Make(201);
    // Wood is queued first, yet coin starts first below. The two coin requests become one of 5 + 7
    // = 12.
    manager.EnqueueAll({CollectRequest::Create(Item(201, 10)), CollectRequest::Create(Item(101, 5)),
                        CollectRequest::Create(Item(101, 7))});
    ASSERT_EQ(manager.QueuedCount(), 2u);
    EXPECT_EQ(manager.FindQueued(101)->Item.count(), 12);
    bool done = false;
    const auto [started, positive] = manager.PlayQueued([&] { done = true; });
    EXPECT_TRUE(started);
    EXPECT_TRUE(positive);
    EXPECT_FALSE(manager.IsQueued(101));
    EXPECT_EQ(coin->captures, 1);  // Coin at once
    EXPECT_EQ(wood->captures, 0);
    // 0.45 s and then 0.55 s in total enclose the half second between two queued requests.
    Run(0.45f);
    EXPECT_EQ(wood->captures, 0);
    Run(0.1f);
    EXPECT_EQ(wood->captures, 1);  // Wood at 0.5 s
    Run(1.0f);
    // The square root of 12 is 3.46 and that of 10 is 3.16, so both requests fly three icons.
    EXPECT_EQ(coin->pulses, 3);  // 3 icons of 12
    EXPECT_EQ(wood->pulses, 3);  // 3 icons of 10
    EXPECT_TRUE(done);

    bool empty = false;
    // An empty queue reports that nothing started but still runs the callback, so a caller waiting
    // for it does not hang.
    EXPECT_EQ(manager.PlayQueued([&] { empty = true; }), std::make_pair(false, false));
    EXPECT_TRUE(empty);
}

// Without icon views the request still ends (a chained queue would otherwise never finish).
TEST_F(CollectManagerTest, MissingViewsAndTargetsStillEndTheRequest) {
    // SetUp registers no icon template for 301, so there is nothing to fly. The counter still
    // pulses, and both callbacks run without a single tick.
    Counter* star = Make(301);
    int all = 0, updated = 0;
    auto request = CollectRequest::Create(Item(301, 9));
    request->Callbacks->OnAllArrived = [&] { ++all; };
    request->Callbacks->OnTargetUpdated = [&] { ++updated; };
    manager.Play(request);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(star->pulses, 1);

    // No counter and no default target: nothing flies, both callbacks at once.
    all = updated = 0;
    // Wood does have an icon template; what it lacks here is a counter to fly to.
    auto wood = CollectRequest::Create(Item(201, 4));
    wood->Callbacks->OnAllArrived = [&] { ++all; };
    wood->Callbacks->OnTargetUpdated = [&] { ++updated; };
    manager.Play(wood);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(updated, 1);
    EXPECT_STREQ(KnownItemName(201), "Wood");
    // An unknown key gives an empty string and not null.
    EXPECT_STREQ(KnownItemName(777), "");

    // A count below 1 updates the target at once.
    Counter* coin = Make(101);
    all = 0;
    // No frame is run afterwards, so the counter receives and the callback fires inside the call
    // itself.
    manager.Collect(Item(101, 0), std::nullopt, [&] { ++all; });
    EXPECT_EQ(all, 1);
    EXPECT_EQ(coin->received, 1);
}

TEST_F(CollectManagerTest, BurstsStaggerThenLandOnTheirEnd) {
    struct Case {
        int32_t index;
        float delay;
    };
    // The delay does not simply grow with the index: 0 to 2 wait 0.1 s per step, while the cases
    // from 3 on match index / 30. Index 3 therefore starts together with index 1.
    for (const Case c : {Case{0, 0.0f}, {1, 0.1f}, {2, 0.2f}, {3, 0.1f}, {4, 0.1333f}, {5, 0.1667f}})
        EXPECT_NEAR(BaseCollectItem::BurstDelay(c.index), c.delay, 1e-3f) << c.index;

    auto* first = engine::GameObject::Create("Icon0")->AddComponent<BaseCollectItem>();
    auto* third = engine::GameObject::Create("Icon2")->AddComponent<BaseCollectItem>();
    bool firstLanded = false, thirdLanded = false;
    const engine::Vector3 end(4, 5, 0);
    first->BurstFly({0, 0, 0}, end, 0, [&] { firstLanded = true; });
    third->BurstFly({0, 0, 0}, end, 2, [&] { thirdLanded = true; });
    // Fade-in 0.1 s, hold 0.267 s, flight 0.767 s: the first lands at 1.13 s, the third 0.2 s later.
    Run(1.1f);
    EXPECT_FALSE(firstLanded);
    Run(0.1f);
    EXPECT_TRUE(firstLanded);
    EXPECT_FALSE(thirdLanded);
    EXPECT_EQ(first->GetTransform()->Position(), end);
    Run(0.2f);
    EXPECT_TRUE(thirdLanded);
    EXPECT_FALSE(third->GetGameObject()->ActiveSelf());  // finished
}

}  // namespace

namespace {

class CollectItemVariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        loop_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void TearDown() override {
        // The player goes first, while the console is still off, so that its tear-down stays quiet
        // too.
        loop_.reset();
        engine::Log::SetConsole(true);
    }
    // The object is activated only when its renderer and sorting order are in place, because the
    // icon takes its base order from them.
    template <class T>
    T* Icon(int32_t order = 5) {
        auto* go = engine::GameObject::Create("Icon");
        go->SetActive(false);
        auto* icon = go->AddComponent<T>();
        icon->render = go->AddComponent<engine::SpriteRenderer>();
        icon->render->sortingOrder = order;
        go->SetActive(true);
        return icon;
    }
    static std::shared_ptr<CollectRequest> Coins() {
        public_::Item item;
        item.set_id(1);
        item.set_type(1);
        item.set_count(3);
        return CollectRequest::Create(item);
    }
    std::unique_ptr<engine::Player> loop_;
};

TEST_F(CollectItemVariantTest, TheDefaultIconShowsTheItemAndLandsSmallerInFrontWhenAsked) {
    auto* icon = Icon<DefaultCollectItem>();
    icon->Setup(Coins());
    ASSERT_NE(icon->render->sprite, nullptr);
    // The sprite name contains the item key, here id 1 and type 1, so 101.
    EXPECT_EQ(icon->render->sprite->name, "icon_101_0");
    icon->Fly([] { return engine::Vector3{0, 0, 0}; }, [] { return engine::Vector3{0, 5, 0}; }, 0, std::nullopt, {});
    // No frame has run since Fly, so the smaller scale is set by the call itself.
    EXPECT_FLOAT_EQ(icon->GetTransform()->LocalScale().x, 0.7f);
    EXPECT_EQ(icon->baseSortingOrder, 5);
    icon->SetInFront(true);
    // In front means 100 above the base order: 5 + 100 = 105. The base is kept apart from the
    // current order, so a repeated call does not reach 205 and turning it off restores 5.
    EXPECT_EQ(icon->render->sortingOrder, 105);
    icon->SetInFront(true);  // from the base, not stacked
    EXPECT_EQ(icon->render->sortingOrder, 105);
    icon->SetInFront(false);
    EXPECT_EQ(icon->render->sortingOrder, 5);
}

TEST_F(CollectItemVariantTest, TheStarTrailsItsEffectAndLeavesItWhereItLands) {
    // Has to be registered before Setup, which attaches the trail. The particles sit on a child
    // below the effect's root.
    engine::Template::Register(CollectItemStar::kTrailEffect, [](engine::GameObject& root) {
        root.AddComponent<BaseEffect>();
        engine::GameObject::Create("Sparks", root.GetTransform())->AddComponent<engine::ParticleSystem>();
    });
    auto* star = Icon<CollectItemStar>();
    star->Setup(Coins());
    ASSERT_TRUE(star->trail);
    EXPECT_EQ(star->trail->GetTransform()->Parent(), star->GetTransform());
    star->GetTransform()->SetPosition({4, 2, 0});
    star->Finish();
    // The trail is detached before the star is switched off. As a child it would vanish with the
    // star; on its own it stays visible where the star landed, at x = 4.
    EXPECT_EQ(star->trail->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR(star->trail->GetTransform()->Position().x, 4, 1e-4f);
    EXPECT_FALSE(star->GetGameObject()->ActiveSelf());
}

}  // namespace

namespace {

// The 3D models of a key: a missing model template logs and is looked up again; a model handed
// back is the next one given, turned to the game camera's flattened forward direction.
TEST_F(CollectManagerTest, ModelsArePooledPerKeyAndFaceTheCameraWhenShownAgain) {
    auto* cameras = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    auto* camera = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
    const engine::Vector3 view{1, -1, 1};  // looking down at 45 degrees
    camera->GetTransform()->SetRotation(engine::Quaternion::LookRotation(view));
    cameras->Register(CameraTag::Game, camera);
    const int32_t key = 987654;  // no asset record: the model name is "model_quest"
    {
        // The capture lives only in this block, so it covers the one lookup that is meant to log
        // an error.
        engine::LogCapture log;
        EXPECT_EQ(CollectAnimHelper::Get3dItem(key), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "id = 987654"));
    }
    engine::Template::Register("model_quest", [](engine::GameObject& root) { root.AddComponent<BaseCollectItem3d>(); });
    BaseCollectItem3d* first = CollectAnimHelper::Get3dItem(key);
    ASSERT_NE(first, nullptr);  // looked up again
    EXPECT_TRUE(first->FaceCamera);
    BaseCollectItem3d* second = CollectAnimHelper::Get3dItem(key);
    // The first model was not handed back, so the pool cannot offer it and a second one is
    // created.
    EXPECT_NE(second, first);
    CollectAnimHelper::Recycle3d(first, key);
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
    // A model returned under the wrong key is left alone and stays active, instead of turning up
    // later among another key's models.
    CollectAnimHelper::Recycle3d(second, 111);  // not that key's pool: nothing
    EXPECT_TRUE(second->GetGameObject()->ActiveSelf());
    BaseCollectItem3d* again = CollectAnimHelper::Get3dItem(key);
    // The returned model is reused before a new one is made.
    EXPECT_EQ(again, first);
    const engine::Vector3 forward = again->GetTransform()->Forward();
    // The view (1, -1, 1) without its height is (1, 0, 1), of length 1.414, so x and z are each
    // 0.707, the square root of 0.5. The model stays upright although the camera looks down.
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
    engine::DestroyImmediate(cameras->GetGameObject());
}

}  // namespace

namespace {

// A kind of request carrying more, and adapters that record what they were handed.
struct TaggedRequest : CollectRequest {
    int32_t tag = 0;
};
// Records each request the typed hook is handed, null included, and by default stops it there.
class TaggedHandler : public TypedCollectHandler<TaggedRequest> {
public:
    std::vector<const TaggedRequest*> handed;
    bool passOn = false;

protected:
    bool PlayTyped(const std::shared_ptr<TaggedRequest>& request, ICollectTargetUpdater* target) override {
        handed.push_back(request.get());
        // With passOn off the right side is not evaluated, so the base class starts no flight and
        // Play returns false.
        return passOn && TypedCollectHandler::PlayTyped(request, target);
    }
};
class TaggedItem : public TypedCollectItem<TaggedRequest> {
public:
    std::vector<int32_t> tags;  // -1: handed none

protected:
    void SetupTyped(const std::shared_ptr<TaggedRequest>& request) override { tags.push_back(request ? request->tag : -1); }
};

// Built by hand because Create returns the plain kind of request. The callbacks object therefore
// has to be supplied here as well.
std::shared_ptr<TaggedRequest> Tagged(int32_t key, int32_t tag) {
    auto r = std::make_shared<TaggedRequest>();
    r->Item = Item(key, 1);
    r->Callbacks = std::make_shared<CollectCallbacks>();
    r->tag = tag;
    return r;
}

TEST_F(CollectManagerTest, TypedAdaptersHandOnTheirKindAndNoneForAnother) {
    Counter* coin = Make(101);
    TaggedHandler handler;
    const auto tagged = Tagged(101, 7);
    // A request of another kind still reaches the typed hook, but as null.
    EXPECT_FALSE(handler.Play(CollectRequest::Create(Item(101, 1)), coin));
    EXPECT_FALSE(handler.Play(tagged, coin));
    ASSERT_EQ(handler.handed.size(), 2u);
    EXPECT_EQ(handler.handed[0], nullptr);
    // The same object arrives and not a copy, so the adapter sees the fields of its own kind.
    EXPECT_EQ(handler.handed[1], tagged.get());
    EXPECT_EQ(coin->captures, 0);

    // By default the request flies as any other; another kind flies nowhere.
    handler.passOn = true;
    // Even when passed on, the null that stands for another kind makes the base return false and
    // leaves the counter untouched.
    EXPECT_FALSE(handler.Play(CollectRequest::Create(Item(101, 1)), coin));
    EXPECT_EQ(coin->captures, 0);
    EXPECT_TRUE(handler.Play(Tagged(101, 8), coin));
    EXPECT_EQ(coin->captures, 1);
    Run(1.0f);
    EXPECT_EQ(coin->received, 1);

    auto* item = engine::GameObject::Create("Icon")->AddComponent<TaggedItem>();
    const auto plain = CollectRequest::Create(Item(101, 1));
    item->Setup(plain);
    item->Setup(tagged);
    EXPECT_EQ(item->tags, (std::vector<int32_t>{-1, 7}));
    EXPECT_EQ(item->Request, tagged);  // the request is kept whatever its kind
}

}  // namespace
