// The island's progress as the sandbox pushes it after a tile unlock: the client merges the
// pushed record into the player's island; when the points arrive the bar bound to it fills, hands
// out the reached reward once (the reward item's counters shown at once) and counts on in the
// next segment; the same push again changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/activities/ui/ActivityLandProgView.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Item.h"
#include "model/Operations.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/game/IslandProgress.h"

namespace {

using Core::Model::Base::UserData;

// A counter of the reward item, counting how often it was told to show the owned amount.
struct CounterProbe : IResourceCounter {
    // The one thing this probe records. The other overrides are inert: it offers no landing point,
    // and it answers true to IsActive and Accepts so that it presents itself as a counter in use.
    int refreshes = 0;
    void SetLandingPoint(std::optional<engine::Vector3>) override {}
    std::optional<engine::Vector3> GetLandingPoint() const override { return std::nullopt; }
    engine::Vector3 LandingPosition() override { return {}; }
    bool IsActive() const override { return true; }
    void SetIsActive(bool) override {}
    bool Accepts() const override { return true; }
    void CaptureTarget() override {}
    void RefreshNow() override { ++refreshes; }
};
using sandbox::HomelandScenario;
using sandbox::IslandProgress;
constexpr int32_t kLand = HomelandScenario::kLandId;

// Holds the two sides of the exchange in one process: server_ is the data the scenario works on,
// and GameData::User() is the client's. Nothing links them except the messages a test hands to the
// router itself, so it can look at the client before and after a push.
class IslandPushTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    // The clock in use is saved before the player is built on a manual one, so that TearDown can
    // put it back. Both sides are seeded with equal stock and equal progress, as a push of changes
    // makes sense only against a common starting point.
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        TimeKit::ResetHooks();
        // A fixed server time, so countdowns do not depend on when the test runs.
        TimeKit::SetupServerTimeGetter([] { return int64_t{10'000}; });
        GameMessageRouter::Instance().Init();
        CollectTargetRegistry::Clear();
        // Records the items of each presentation instead of showing them and ignores the other two
        // arguments. The lambda holds a pointer to this fixture, so TearDown has to take it out
        // again.
        RewardPresenter::SetPresenter([this](const std::vector<public_::Item>& items, const auto&, const auto&) { presented_.push_back(items); });
        engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
        // The server and the client start from the same record: the island at 99 of 100.
        const std::map<int32_t, int64_t> stock{{201, 100}, {301, 20}};
        scenario_.Seed(server_, stock);
        IslandProgress::Seed(server_, kLand, 0, -1, 99);
        GameData::SetUser(std::make_shared<UserData>());
        scenario_.Seed(GameData::User(), stock);
        IslandProgress::Seed(GameData::User(), kLand, 0, -1, 99);
        // Marks the land as current in the client's data alone; the server's side names the land
        // in the request instead.
        GameData::User().landPool->currentLandId.Set(3, kLand);
    }
    // Takes back the process-wide state that SetUp changed. The player goes first and the saved
    // clock returns last, so the player's manual clock is out of use by then.
    void TearDown() override {
        player_.reset();
        GameMessageRouter::Instance().Init();
        GameData::Reset();
        HomelandContext::Clear();
        CollectTargetRegistry::Clear();
        RewardPresenter::SetPresenter(nullptr);
        TimeKit::ResetHooks();
        engine::Time::SetClock(saved_);
    }
    // Wires by hand the parts a bar refers to, then calls Init, which needs them in place and
    // already shows the stored progress. The caller has to call Release on the bar when it is
    // done.
    ActivityLandProgView* MakeBar() {
        auto* go = engine::GameObject::Create("Prog");
        auto* v = go->AddComponent<ActivityLandProgView>();
        // Creates a named object under the bar's own transform, so that all parts belong to the
        // same tree.
        auto child = [go](const char* n) { return engine::GameObject::Create(n, go->GetTransform()); };
        v->slider = child("Slider")->AddComponent<WrappedSlider>();
        v->sliderProgText = child("ProgText")->AddComponent<engine::ui::Text>();
        v->countDownText = child("Time")->AddComponent<engine::ui::Text>();
        v->itemRect = child("Reward")->GetTransform();
        v->displayItem = RewardDisplayItem::Build(go->GetTransform(), "Item");
        v->boxDisplayItem = RewardDisplayItem::Build(go->GetTransform(), "Box");
        v->Init();
        return v;
    }
    // The server's answer to unlocking tile 2 of the homeland.
    std::vector<ws_proto::GeneralMsgData> UnlockTile() {
        // This changes server_ and returns the messages. The client's data stays at 99 points
        // until a test passes them to the router.
        request::ElementOperateReq op;
        op.set_behavior(public_::ElementOperateUnlockTile);
        op.set_operatefromid(106);
        op.set_landid(kLand);
        auto& tile = (*op.mutable_operatemap())[2];
        tile.set_eleid(2);
        (*tile.mutable_investmap())[201] = 20;  // the tile's cost
        request::ElementOperateBatchReq batch;
        *batch.add_batchlist() = op;
        return scenario_.Answer(server_, batch.SerializeAsString());
    }
    // Advances the player in steps of a hundredth of a second, with no real waiting. The small
    // margin absorbs the rounding of the summed floats: a hundred steps add up to slightly less
    // than 1, and without it Run(1.0f) would make a 101st tick.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) player_->Tick(0.01f);
    }
    // Returns the stored pointer itself, so a test can compare identity as well as values. A
    // missing activity land or a missing progress entry gives null.
    std::shared_ptr<Core::Model::WorldOperations::OperationsLandProgData> ClientProgress() const {
        const auto* land = GameData::User().operationsLand->activityLands.Find(IslandProgress::kIslandType);
        const auto* prog = land && *land ? (*land)->landProgress.Find(kLand) : nullptr;
        return prog ? *prog : nullptr;
    }

    HomelandScenario scenario_;
    UserData server_;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    // One entry per presentation, holding all the items shown in it; empty means the presenter was
    // never called.
    std::vector<std::vector<public_::Item>> presented_;
};

}  // namespace

TEST_F(IslandPushTest, TheClientMergesThePushedIslandRecordAndTheBarHandsOutTheRewardOnce) {
    CounterProbe coins;
    // The registry is given the address of a local, so the probe must be removed before this test
    // returns.
    CollectTargetRegistry::Register(IslandProgress::kRewardItem, &coins);
    ActivityLandProgView* bar = MakeBar();
    EXPECT_EQ(bar->sliderProgText->text, "99/100");
    // Kept to tell a merge from a replacement after the push. A new object with the right numbers
    // would still leave the bar bound to the old one.
    const auto before = ClientProgress();
    const auto out = UnlockTile();
    // Stops here if there is no message, since out[0] is read from now on.
    ASSERT_EQ(out.size(), 1u);
    ASSERT_FALSE(out[0].datachange().empty());

    GameMessageRouter::Instance().OnMessage(out[0]);
    auto prog = ClientProgress();
    ASSERT_TRUE(prog);
    EXPECT_EQ(prog, before) << "merged into the record the bar watches";
    // The tile adds one point: 99 + 1 = 100, just enough for the first of the three rewards. Its
    // claim state becomes 1 while the second stays at 0.
    EXPECT_EQ(prog->currentPg.Value(), 100);
    ASSERT_EQ(prog->progressReward.Count(), 3);
    EXPECT_EQ(prog->progressReward.AsVector()[0]->claimState.Value(), 1);
    EXPECT_EQ(prog->progressReward.AsVector()[1]->claimState.Value(), 0);
    const auto* granted = GameData::User().baseData->items.Find(IslandProgress::kRewardItem);
    ASSERT_TRUE(granted && *granted);
    EXPECT_EQ((*granted)->count, 50 + 20) << "the tile's reward and the 100 threshold's";
    // A full second passes without the point landing. The data already holds 100 points and the
    // reward, but the bar and the coin counter must go on showing the old state until
    // CaptureTarget.
    Run(1.0f);
    EXPECT_EQ(bar->sliderProgText->text, "99/100") << "the bar moves when the points arrive";
    EXPECT_EQ(coins.refreshes, 0);

    bar->CaptureTarget();  // the tile's point lands on the bar
    Run(2.0f);
    // The 100 points have filled the first segment, so the bar starts the next one with 100 - 100
    // = 0 of 150. The text counts within the segment, while currentPg keeps the running total.
    EXPECT_EQ(bar->sliderProgText->text, "0/150");
    EXPECT_EQ(coins.refreshes, 1);

    // The same push again: the record is what it was, nothing handed out twice.
    GameMessageRouter::Instance().OnMessage(out[0]);
    // The landing is repeated along with the push, so the bar gets every chance to pay out again.
    // A merge that added points would end at 101, and a second payout would raise refreshes to 2.
    bar->CaptureTarget();
    Run(2.0f);
    EXPECT_EQ(ClientProgress()->currentPg.Value(), 100);
    EXPECT_EQ(coins.refreshes, 1);
    EXPECT_EQ(bar->sliderProgText->text, "0/150");
    EXPECT_TRUE(presented_.empty()) << "a reward of coins is no box";
    bar->Release();
    // Goes before the probe leaves scope, and names the same item and address as the registration.
    CollectTargetRegistry::Remove(IslandProgress::kRewardItem, &coins);
}
