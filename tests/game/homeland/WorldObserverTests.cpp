// Watchers of the world: which answers complete them, that completions arrive at the end of the
// frame, and that ObserveOnce releases its watcher (also when the completion throws).
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/homeland/HomelandFixture.h"
#include "engine/core/GameObject.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/survival/WorldObserverFactory.h"
#include "game/app/GameData.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

namespace homeland_test {
namespace {

constexpr int32_t kShop = 40, kTile = 7;

class WorldObserverTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        // A new user for each test, dropped again by Reset in TearDown, so nothing carries over
        // between tests.
        GameData::SetUser(std::make_shared<::Core::Model::Base::UserData>());
        auto* go = engine::GameObject::Create("Bus");
        auto* bus = go->AddComponent<EngineEventBus>();
        // Publish reaches the bus through EventBusObj::Instance(), so this component has to exist
        // and hold the bus before a test publishes.
        go->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        AddProfile(kShop, 7);
        AddElement(kShop, 1);
    }
    void TearDown() override {
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    // Announces an operation as if the server had answered it. The event carries a raw pointer to
    // a response that is freed when this returns, so a subscriber has to read what it needs during
    // the call. Completions run at the end of the frame and cannot look at the response any more.
    // An unlocked id of 0 adds no unlock entry.
    static void Publish(public_::ElementOperate b, int32_t id, int32_t unlocked = 0) {
        auto resp = std::make_shared<response::ElementOperateResp>();
        resp->set_behavior(b);
        resp->add_resplist()->set_id(id);
        if (unlocked) resp->add_unlockelementlist()->set_id(unlocked);
        EventBusObj::Instance()->MyEventBus.Get()->Bus()->Publish(EventAfterOperate{resp.get()});
    }
    // Counts the watchers the factory still holds. The bundle is reached through a static call and
    // not owned by the fixture, so a watcher left behind could show up in another test's count.
    size_t Live() { return WorldObserverFactory::GetObserverBundle().observers.size(); }
};

TEST_F(WorldObserverTest, OperationWatchersCompleteOnTheirOwnBehaviourAtTheEndOfTheFrame) {
    struct Case {
        ObserveKind kind;
        public_::ElementOperate other, own;
    } cases[] = {{ObserveKind::Take, public_::ElementOperateExchange, public_::ElementOperateTake},
                 {ObserveKind::Exchange, public_::ElementOperateTake, public_::ElementOperateExchange}};
    for (const auto& c : cases) {
        int done = 0;
        std::shared_ptr<WorldObserverFactory::WorldObserver> w;
        ASSERT_TRUE(WorldObserverFactory::Observe(c.kind, kShop, [&] { ++done; }, w));
        // Two near misses, the wrong behaviour on the right element and the right behaviour on the
        // wrong element. Both parts have to match.
        Publish(c.other, kShop);
        Publish(c.own, kShop + 1);
        Run(0.5f);
        EXPECT_EQ(done, 0);
        Publish(c.own, kShop);
        EXPECT_EQ(done, 0);  // delivered at the end of the frame
        Run(0.5f);
        EXPECT_EQ(done, 1);
        Publish(c.own, kShop);  // not released: again
        Run(0.5f);
        EXPECT_EQ(done, 2);
        // A watcher from Observe stays until it is handed back, unlike one from ObserveOnce, which
        // goes after its first completion.
        WorldObserverFactory::ReleaseObserver(w);
        EXPECT_EQ(Live(), 0u);
    }
}

TEST_F(WorldObserverTest, KindsWithoutAWatcherAndDoneStatesCompleteAtOnceOrAtTheFrameEnd) {
    int done = 0;
    WorldObserverFactory::ObserveOnce(ObserveKind::None, kShop, [&] { ++done; });
    EXPECT_EQ(done, 1);  // synchronously, nothing registered
    EXPECT_EQ(Live(), 0u);

    auto tile = std::make_shared<::Core::Model::WorldV2::LandTile::TileData>();
    tile->id = kTile;
    // The tile is in its unlocked state before the watch begins, so no later change would come to
    // complete it. Observe has to notice that itself, but still delivers at the end of the frame:
    // done stays 1 until Run.
    tile->state = 1;
    detail_->Data->tileMap.SetItem(kTile, tile);
    std::shared_ptr<WorldObserverFactory::WorldObserver> w;
    EXPECT_TRUE(WorldObserverFactory::Observe(ObserveKind::TileUnlock, kTile, [&] { ++done; }, w));
    EXPECT_EQ(done, 1);
    Run(0.5f);
    EXPECT_EQ(done, 2);
    WorldObserverFactory::ReleaseObserver(w);

    // No product configuration: complete at once (delivered at the frame's end), then released.
    WorldObserverFactory::ObserveOnce(ObserveKind::Product, kShop, [&] { ++done; });
    EXPECT_EQ(Live(), 1u);
    Run(0.5f);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(Live(), 0u);
}

TEST_F(WorldObserverTest, AnUpgradeCountsOnlyLevelsAboveTheFirstSeen) {
    auto e = detail_->Data->elementMap.Item(kShop);
    // Set before watching, so 3 is the level the watcher first sees and measures against.
    e->levelStage->lv.SetValue(3);
    int done = 0;
    WorldObserverFactory::ObserveOnce(ObserveKind::Upgrade, kShop, [&] { ++done; });
    // Falling to 2 and returning to 3 is a rise over the previous value but not over the first one
    // seen. Comparing with the previous level would complete here by mistake.
    e->levelStage->lv.SetValue(2);
    e->levelStage->lv.SetValue(3);
    Run(0.5f);
    EXPECT_EQ(done, 0);
    e->levelStage->lv.SetValue(4);
    Run(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Live(), 0u);
    e->levelStage->lv.SetValue(5);  // released: no more
    Run(0.5f);
    EXPECT_EQ(done, 1);
}

// A guide waiting on a balance is called back only once the element's holdings change: never inside
// ObserveOnce, where its retry would ask again at once.
TEST_F(WorldObserverTest, ABalanceWatcherWaitsForAnAnswerNamingItsElement) {
    int done = 0;
    WorldObserverFactory::ObserveOnce(ObserveKind::BalanceChange, kShop, [&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Live(), 1u);
    // An answer about the neighbouring element must not wake the watcher, which stays registered
    // for the loop below.
    Publish(public_::ElementOperateTake, kShop + 1);
    Run(0.5f);
    EXPECT_EQ(done, 0);
    // First pass: the once watcher and the kept one both complete, so done is 2. Second pass: the
    // once watcher has been released, so the new kept one alone brings it to 3. Both behaviours
    // count as a balance change.
    for (const auto behaviour : {public_::ElementOperateClaimIdleRwd, public_::ElementOperateTake}) {
        std::shared_ptr<WorldObserverFactory::WorldObserver> w;
        ASSERT_TRUE(WorldObserverFactory::Observe(ObserveKind::BalanceChange, kShop, [&] { ++done; }, w));
        Publish(behaviour, kShop);
        Run(0.5f);
        // Released in each pass; otherwise the first kept watcher would also answer the second
        // publish and make the total 4.
        WorldObserverFactory::ReleaseObserver(w);
    }
    EXPECT_EQ(done, 1 + 2);  // the once watcher on the first answer only, one per kept watcher
    EXPECT_EQ(Live(), 0u);
}

TEST_F(WorldObserverTest, AThrowingCompletionStillReleasesTheOnceWatcher) {
    // The exception is thrown at the end of the frame, inside Run, and must not get out of it. The
    // release has to happen whether or not the completion returns normally, or the watcher would
    // stay and run the failing step again on the next Take.
    WorldObserverFactory::ObserveOnce(ObserveKind::Take, kShop, [] { throw std::runtime_error("guide step failed"); });
    ASSERT_EQ(Live(), 1u);
    Publish(public_::ElementOperateTake, kShop);
    Run(0.5f);
    EXPECT_EQ(Live(), 0u);
}

}  // namespace
}  // namespace homeland_test
