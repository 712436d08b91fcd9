/*
 * Tests the progress bar of an activity land, from its text and reward icon to the reward ladder
 * and box bubbles it opens. The fixture gives the current island three reward thresholds, and Make
 * builds a view on a chosen starting progress. The model's value and the picture move apart on
 * purpose: currentPg changes first, and Pulse or Receive then starts the fill, the pop and the
 * presentation of the reward, which Run plays frame by frame. Presented rewards are recorded
 * instead of shown. Dialog tests also start the dialog system themselves and destroy it at the
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/eventbus/EventRecords.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ModelAliases.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/app/GameData.h"
#include "game/activities/ui/ActivityLandProgView.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "game/items/BoxConfigs.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/activities/ui/ProgressRewardItem.h"
#include "game/activities/ui/RewardProgressPreviewDialog.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/activities/ui/ActivityLandRankDialog.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "tests/ui/TapButton.h"
#include "game/kit/ui/BubbleController.h"
#include "protocol/model/ItemKey.h"
#include "tests/game/activities/GuideStepRecorder.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/Operations.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "tests/game/BoxTable.h"

namespace {

using ::Core::Model::Component::Item::ProgressReward;
using ::Core::Model::WorldOperations::OperationsLandData;
using ::Core::Model::WorldOperations::OperationsLandProgData;
// Used as the current land, as the land's island and as the key of its progress. The view finds
// its thresholds only while these agree.
constexpr int32_t kIsland = 3001;

// The bubble layer with a treasure-box bubble template.
BubbleController* MakeBubbles() {
    // Bubbles are created from this registered template. Content and reward area are the same
    // rectangle here, as the tests look at the listed items and not at the layout.
    engine::Template::Register(BubbleController::kTreasureBoxPreviewBubble, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* rewards = engine::GameObject::Create("Rewards", root.GetTransform())->AddComponent<engine::ui::RectTransform>();
        auto* b = root.AddComponent<TreasureBoxPreviewBubble>();
        b->container = engine::Ref<engine::ui::RectTransform>(root.GetComponent<engine::ui::RectTransform>());
        b->content = engine::Ref<engine::ui::RectTransform>(rewards);
        b->rewardsRectTransform = engine::Ref<engine::ui::RectTransform>(rewards);
    });
    // The caller gets a live layer and destroys its object at the end of the test.
    auto* bubbles = engine::GameObject::Create("Bubbles");
    bubbles->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    bubbles->AddComponent<engine::ui::Canvas>();
    return bubbles->AddComponent<BubbleController>();
}

class ActivityLandProgViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        TimeKit::ResetHooks();
        TimeKit::SetupServerTimeGetter([this] { return now_; });
        GameData::SetUser(std::make_shared<::Core::Model::Base::UserData>());
        GameData::User().landPool->currentLandId.Set(3, kIsland);
        CollectTargetRegistry::Clear();
        // Each presentation adds one list of items, so the size of presented_ tells how often the
        // player was shown a reward.
        RewardPresenter::SetPresenter([this](const std::vector<public_::Item>& items, const auto&, const auto&) { presented_.push_back(items); });
        engine::GameObject::Create("Center")->AddComponent<CountDownCenter>();
        land_ = std::make_shared<OperationsLandData>();
        land_->startTime = 1'000;
        land_->endTime = 20'000;
        land_->islandId = {kIsland};
        prog_ = std::make_shared<OperationsLandProgData>();
        // 100: a coin, 250: a box of two items, 500: a coin.
        for (auto [target, type] : std::vector<std::pair<int32_t, int32_t>>{{100, 1}, {250, 5}, {500, 1}}) {
            // Each reward holds items of id 7 with a count of 2. The box reward gets the same item
            // twice, so it has two items. Item keys are type + 100 * id, which makes the coin 1 +
            // 100 * 7 = 701 and the box 5 + 100 * 7 = 705.
            auto r = std::make_shared<ProgressReward>();
            r->targetPg = target;
            auto item = std::make_shared<::Core::Model::Component::Item::Item>();
            item->id = 7;
            item->type = type;
            item->count = 2;
            r->reward.push_back(item);
            if (type == 5) r->reward.push_back(item);
            prog_->progressReward.Add(r);
        }
        land_->landProgress.Set(kIsland, prog_);
        GameData::User().operationsLand->activityLands.SetItem(1, land_);
    }
    void TearDown() override {
        player_.reset();
        GameData::Reset();
        // Some tests set a land detail in this global context; clearing it keeps it out of the
        // next test.
        HomelandContext::Clear();
        CollectTargetRegistry::Clear();
        RewardPresenter::SetPresenter(nullptr);
        TimeKit::ResetHooks();
        engine::Time::SetClock(saved_);
    }
    ActivityLandProgView* Make(int32_t progress) {
        // The starting progress is set without an event and before Init, so the view begins there
        // and does not treat it as points gained.
        prog_->currentPg.SetValueWithoutEvent(progress);
        auto* go = engine::GameObject::Create("Prog");
        auto* v = go->AddComponent<ActivityLandProgView>();
        v->scoreResType = 901;
        auto child = [go](const char* n) { return engine::GameObject::Create(n, go->GetTransform()); };
        v->slider = child("Slider")->AddComponent<WrappedSlider>();
        v->sliderProgText = child("ProgText")->AddComponent<engine::ui::Text>();
        v->countDownText = child("Time")->AddComponent<engine::ui::Text>();
        v->itemRect = child("Reward")->GetTransform();
        v->displayItem = RewardDisplayItem::Build(go->GetTransform(), "Item");
        v->boxDisplayItem = RewardDisplayItem::Build(go->GetTransform(), "Box");
        // Init comes last, once the parts are in place. Particles and the pop's curve are left
        // unset; the test that needs them adds them afterwards.
        v->Init();
        return v;
    }
    void Run(float seconds) {
        // The small margin keeps float rounding from adding a frame: Run(0.1f) makes ten ticks,
        // not eleven. The timing checks below depend on this.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) player_->Tick(0.01f);
    }

    int64_t now_ = 10'000;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<OperationsLandData> land_;
    std::shared_ptr<OperationsLandProgData> prog_;
    std::vector<std::vector<public_::Item>> presented_;
};

}  // namespace

TEST_F(ActivityLandProgViewTest, BarTextAndRewardBySegment) {
    struct Case {
        int32_t progress;
        const char* text;
        float value;
        bool item, box;
    };
    // Text and bar are relative to the current segment. At 180 the segment runs from 100 to 250,
    // so 180 - 100 = 80 of 150. A threshold that is reached counts as passed: 250 starts the next
    // segment at 0 of 500 - 250 = 250, with the coin as the next reward. From 500 on nothing is
    // left, so the text is Max and both icons are hidden.
    const Case cases[] = {
        {0, "0/100", 0.0f, true, false},
        {180, "80/150", 80.0f / 150, false, true},
        {250, "0/250", 0.0f, true, false},
        {500, "Max", 1.0f, false, false},
        {700, "Max", 1.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        auto* v = Make(c.progress);
        EXPECT_EQ(v->sliderProgText->text, c.text);
        EXPECT_FLOAT_EQ(v->slider->value(), c.value);
        EXPECT_EQ(v->displayItem->GetGameObject()->ActiveSelf(), c.item);
        EXPECT_EQ(v->boxDisplayItem->GetGameObject()->ActiveSelf(), c.box);
        // Detaches this view from the shared progress before the next case builds another.
        v->Release();
    }
}

TEST_F(ActivityLandProgViewTest, PointsCrossingAThresholdFillPopPresentAndCountOn) {
    auto* v = Make(180);
    // From 180 to 280 the points pass the box's threshold at 250, so the bar has to fill up, hand
    // out the box and go on to 280 - 250 = 30.
    prog_->currentPg.SetValue(280);
    EXPECT_EQ(v->sliderProgText->text, "80/150");  // moves only when the points arrive
    v->Pulse();
    // The fill takes (1 - 80/150) x 2.5 s, about 1.17 s. It is unfinished after 1.1 s and complete
    // after 1.2 s.
    Run(1.1f);
    EXPECT_NE(v->sliderProgText->text, "150/150");
    Run(0.1f);
    EXPECT_EQ(v->sliderProgText->text, "150/150");
    EXPECT_TRUE(presented_.empty());
    Run(0.5f);  // the icon's pop is over, its rising copy still rises
    // The bar has already moved on to the next segment, but the reward is held back until the
    // rising copy is gone.
    EXPECT_EQ(v->sliderProgText->text, "30/250");
    EXPECT_TRUE(v->RisingCopy());
    EXPECT_TRUE(presented_.empty());
    Run(0.4f);  // the copy has gone: the whole pop is over
    EXPECT_FALSE(v->RisingCopy());
    ASSERT_EQ(presented_.size(), 1u);
    EXPECT_EQ(presented_[0].size(), 2u);  // the box reward, all its items
    EXPECT_EQ(v->sliderProgText->text, "30/250");
    // Rewards count from 0, so index 2 is the coin at 500.
    EXPECT_EQ(v->RewardIndex(), 2);
    // Nothing more may follow: the same threshold must not be presented a second time.
    Run(3.0f);
    EXPECT_EQ(presented_.size(), 1u);
}

TEST_F(ActivityLandProgViewTest, ThresholdCrossedOnLocalTilesWaitsForTheServer) {
    auto land = std::make_shared<LandDetail>();
    land->Data = std::make_shared<homeland_model::LandDetailData>();
    // Only tiles 11 and 12 are in the land's tile map, both with state 1.
    for (int32_t id : {11, 12}) {
        auto tile = std::make_shared<::Core::Model::WorldV2::LandTile::TileData>();
        tile->id = id;
        tile->state = 1;
        land->Data->tileMap.SetItem(id, tile);
    }
    HomelandContext::LandDetail = land;
    auto* v = Make(99);
    auto resp = std::make_shared<response::ElementOperateResp>();
    resp->set_behavior(public_::ElementOperateUnlockTile);
    // Three ids are in the response but 13 is not in the map, so two points are added: 99 + 2 =
    // 101.
    for (int32_t id : {11, 12, 13}) resp->add_resplist()->set_id(id);  // 13 is still locked
    v->OnAfterOperate(EventAfterOperate{resp.get()});
    EXPECT_EQ(v->Progress(), 101);
    // The same tile ids come again under a behavior other than unlocking, so the progress must
    // stay at 101.
    resp->set_behavior(public_::ElementOperate(16));
    v->OnAfterOperate(EventAfterOperate{resp.get()});  // another operation
    EXPECT_EQ(v->Progress(), 101);
    v->Pulse();
    Run(1.0f);
    // The local 101 is past the threshold at 100, leaving 1 of the next 150, although currentPg
    // still holds 99.
    EXPECT_EQ(v->sliderProgText->text, "1/150");
    // The reward at index 0 is now pending: crossed locally, not yet confirmed by the model's
    // value.
    EXPECT_EQ(v->PendingReward(), 0);
    struct Counter : IResourceCounter {
        int refreshed = 0;
        void SetLandingPoint(std::optional<engine::Vector3>) override {}
        std::optional<engine::Vector3> GetLandingPoint() const override { return {}; }
        engine::Vector3 LandingPosition() override { return {}; }
        bool IsActive() const override { return true; }
        void SetIsActive(bool) override {}
        bool Accepts() const override { return true; }
        void CaptureTarget() override {}
        void RefreshNow() override { ++refreshed; }
    } counter;
    // Registered under the key of the first reward's coin, type 1 and id 7.
    CollectTargetRegistry::Register(1 + 100 * 7, &counter);
    EXPECT_EQ(counter.refreshed, 0);
    // The server's value reaches the threshold, which refreshes the coin's counter once and resets
    // the pending reward to -1.
    prog_->currentPg.SetValue(100);
    EXPECT_EQ(counter.refreshed, 1);
    EXPECT_EQ(v->PendingReward(), -1);
    // The server catches up with the local 101. No reward is pending any more, so there is no
    // second refresh.
    prog_->currentPg.SetValue(101);
    EXPECT_EQ(counter.refreshed, 1);
    // The counter is a local object, so the registry must drop its pointer before the test
    // returns.
    CollectTargetRegistry::Remove(1 + 100 * 7, &counter);
}

TEST_F(ActivityLandProgViewTest, PastTheLastThresholdNothingMoves) {
    // The last threshold is 500, so both 520 and 600 lie beyond it and the points have no segment
    // to fill.
    auto* v = Make(520);
    prog_->currentPg.SetValue(600);
    v->Pulse();
    Run(1.0f);
    EXPECT_EQ(v->sliderProgText->text, "Max");
    EXPECT_FLOAT_EQ(v->slider->value(), 1.0f);
    EXPECT_TRUE(presented_.empty());
}

TEST_F(ActivityLandProgViewTest, CountDownEndedOrOpenEnded) {
    // The clock stands exactly on the end time, which already counts as ended.
    now_ = 20'000;
    auto* ended = Make(180);
    EXPECT_EQ(ended->countDownText->text, engine::Localization::Get("ui_activity_common_function_time_finish"));
    EXPECT_EQ(ended->CountDownKey(), "activity_land_prog_3001");
    EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(ended->CountDownKey()));
    // Views of the same island share a countdown key, so each is released before the next is made.
    ended->Release();
    land_->endTime = -1;
    auto* open = Make(180);
    EXPECT_EQ(open->countDownText->text, "");
    EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(open->CountDownKey()));
    open->Release();
    // The end moves to 3 hours after now_, which stands at 20'000 since the start of the test.
    land_->endTime = 20'000 + 3 * 3600;
    auto* running = Make(180);
    EXPECT_EQ(running->countDownText->text, TimeKit::TimeLeftFormat(3 * 3600));
    EXPECT_TRUE(CountDownCenter::DefaultCenter()->HasCountDown(running->CountDownKey()));
    running->Release();
    EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(running->CountDownKey()));
}

TEST_F(ActivityLandProgViewTest, ThresholdsOutOfOrderKeepTheBarInRange) {
    // The thresholds now read 100, 50, 500, so a segment can have a negative length. Whatever
    // segment is picked for 80, the bar must stay between 0 and 1.
    prog_->progressReward.AsVector()[1]->targetPg = 50;  // below the first
    auto* v = Make(80);
    EXPECT_GE(v->slider->value(), 0.0f);
    EXPECT_LE(v->slider->value(), 1.0f);
}

TEST_F(ActivityLandProgViewTest, RewardLadderMarksTheCurrentRowAndScrollsToIt) {
    // The dialog system is global. It is reset and started here, and destroyed at the end of the
    // test.
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    struct Case {
        int32_t progress;
        const char* text;
        int32_t currentRow, scrolledTo;  // list rows, the last reward first
    };
    // Rows run opposite to the rewards: row 0 is reward 2 and row 2 is reward 0. At 180 the next
    // reward is 1, which is row 1; at 0 it is reward 0, which is row 2.
    const Case cases[] = {
        {180, "80/150", 1, 1},
        {0, "0/100", 2, 2},
        {500, "Max", 0, 2},  // all reached: the top row is current, the list shows the last row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        auto* view = Make(c.progress);
        view->OnButtonShowPreviewDialog();
        ASSERT_FALSE(DialogUtil::Stack().empty());
        auto* d = dynamic_cast<RewardProgressPreviewDialog*>(DialogUtil::Stack().back());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->sliderText->text, c.text);
        ASSERT_EQ(d->Models().size(), 3u);
        EXPECT_EQ(d->Models()[0].Index, 2);
        // Exactly one row may carry the mark, so the others are checked for its absence too.
        for (size_t i = 0; i < d->Models().size(); ++i) EXPECT_EQ(d->Models()[i].IsCurrent, static_cast<int32_t>(i) == c.currentRow);
        EXPECT_EQ(d->ScrolledTo(), c.scrolledTo);
        // From now_ at 10'000 to the end at 20'000.
        EXPECT_EQ(d->countDown->text, TimeKit::TimeLeftFormat(10'000));
        EXPECT_TRUE(CountDownCenter::DefaultCenter()->HasCountDown(RewardProgressPreviewDialog::kCountDownKey));
        d->Close();
        // The countdown is checked one frame after Close.
        player_->Tick(0.01f);
        EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(RewardProgressPreviewDialog::kCountDownKey));
        view->Release();
    }
    DialogUtil::Destroy();
}

TEST_F(ActivityLandProgViewTest, TheLadderStartsItsGuideOffersItsRulesAndBubblesABoxRowsContents) {
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    ActivityDialogTemplates::Install();
    // Records the guide steps that opening the ladder starts.
    GuideStepRecorder guide(GuideType::ActivityLandReward);
    public_::Item coin = protocol::ItemFromKey(1 + 100 * 3, 10), gem = protocol::ItemFromKey(1 + 100 * 4, 4);
    // Configures box 705 with a coin and a gem. The table is held by pointer so that it can be
    // taken away in the middle of the test.
    auto boxes = std::make_unique<ScopedBoxTable>(std::vector<TestBox>{{5 + 100 * 7, {coin, gem}, 8801}});
    auto* controller = MakeBubbles();
    engine::GameObject* bubbles = controller->GetGameObject();

    auto* view = Make(180);
    view->OnButtonShowPreviewDialog();
    auto* d = dynamic_cast<RewardProgressPreviewDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(d);
    EXPECT_EQ(guide.steps, std::vector<int32_t>{1});
    player_->Tick(0.02f);

    // Index 1 is the reward at 250, the only one made of boxes.
    ProgressRewardItem* boxRow = nullptr;
    for (auto* row : d->GetGameObject()->GetComponentsInChildren<ProgressRewardItem>())
        if (row->Model().Index == 1) boxRow = row;
    ASSERT_TRUE(boxRow);
    EXPECT_TRUE(boxRow->boxRoot->ActiveSelf());
    // The row hands this on to the bubble as its offset.
    boxRow->tipsDiff = {0, 2};
    boxRow->OnCellClick();
    ASSERT_EQ(BubbleController::Instance(), controller);
    // The bubble is looked up under the box image because it is attached to the box that was
    // tapped.
    auto* bubble = boxRow->boxImage->GetGameObject()->GetComponentInChildren<TreasureBoxPreviewBubble>(true);
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->IsShowing);
    EXPECT_EQ(bubble->offset, engine::Vector2(0, 2));
    EXPECT_EQ(bubble->GetTransform()->Parent(), boxRow->boxImage->GetTransform());
    ASSERT_EQ(bubble->RewardItems().size(), 4u) << "the row's two boxes, each opened into its two items";
    // The contents keep the order of the box table: first the coin with id 3, then the gem with
    // count 4.
    EXPECT_EQ(bubble->RewardItems()[0]->Item().id(), 3);
    EXPECT_EQ(bubble->RewardItems()[1]->Item().count(), 4);
    // A second tap on the same row closes the bubble again.
    boxRow->OnCellClick();
    EXPECT_FALSE(bubble->IsShowing);

    // A box nobody configured: nothing in the bubble, warned.
    boxes.reset();
    // The capture starts after the table is gone, so the warning must come from the tap that
    // follows.
    engine::LogCapture capture;
    boxRow->OnCellClick();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "unknown box"));
    EXPECT_FALSE(bubble->IsShowing);

    // The rules open over the ladder, which stays visible.
    d->OnButtonIntro();
    // The ladder stays on the stack below the rules; it is not replaced.
    ASSERT_EQ(DialogUtil::Stack().size(), 2u);
    auto* rules = dynamic_cast<ActivityGuideDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->GetGameObject()->Name(), "Dialog/" + std::string(RewardProgressPreviewDialog::kGuideDialog) + "(Clone)");
    EXPECT_TRUE(d->GetGameObject()->ActiveInHierarchy());
    view->Release();
    engine::DestroyImmediate(bubbles);
    DialogUtil::Destroy();
}

// The pop's rising copy of the reward icon: made 30 above it at scale 0 as the pop starts (the
// item particle with it), grown by the authored curve, risen by 50 while fading out, then gone.
TEST_F(ActivityLandProgViewTest, ThePopsRisingCopyGrowsRisesFadesAndGoes) {
    auto* v = Make(180);
    // Builds a particle effect under the view, so that IsPlaying can be asked for each of the two
    // separately.
    auto particle = [v](const char* name) {
        auto* go = engine::GameObject::Create(name, v->GetGameObject()->GetTransform());
        auto* ui = go->AddComponent<engine::ui::UIParticle>();
        ui->particles = engine::Ref<engine::ParticleSystem>(go->AddComponent<engine::ParticleSystem>());
        return ui;
    };
    engine::ui::UIParticle* score = particle("ScoreParticle");
    engine::ui::UIParticle* item = particle("ItemParticle");
    v->scoreParticle = engine::Ref<engine::ui::UIParticle>(score);
    v->itemParticle = engine::Ref<engine::ui::UIParticle>(item);
    // A quadratic curve instead of a straight line: half way through the growth the scale is 0.5 x
    // 0.5 = 0.25, which shows that the curve is really applied.
    v->itemAnimCurve = [](float t) { return t * t; };
    v->itemRect->SetLocalPosition({5, 10, 0});
    // As before, 280 passes the box's threshold at 250, which is what sets off the pop.
    prog_->currentPg.SetValue(280);
    v->Receive(nullptr);
    // The score particle belongs to the arrival of points and plays at once. The item particle has
    // to wait for the pop.
    EXPECT_TRUE(score->IsPlaying());
    EXPECT_FALSE(item->IsPlaying());
    Run(1.17f);  // the fill to the threshold, (1 - 80/150) x 2.5 s, and the frame the pop starts in
    engine::GameObject* copy = v->RisingCopy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(item->IsPlaying());
    EXPECT_EQ(copy->GetTransform()->Parent(), v->itemRect->Parent());
    EXPECT_FLOAT_EQ(copy->GetTransform()->LocalPosition().x, 5.0f);
    // The icon stands at y 10, and the copy starts 30 above it.
    EXPECT_FLOAT_EQ(copy->GetTransform()->LocalPosition().y, 40.0f);
    EXPECT_LT(copy->GetTransform()->LocalScale().x, 0.1f);
    Run(0.1f);
    EXPECT_NEAR(copy->GetTransform()->LocalScale().x, 0.25f, 0.12f) << "half way by the curve";
    Run(0.1f);
    // 0.2 s after the pop began the growth is over.
    EXPECT_NEAR(copy->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(copy->GetTransform()->LocalPosition().y, 40.0f, 1e-3f) << "waits before it rises";
    Run(0.37f);  // the wait and half the rise
    // The rise leads from 40 to 90 while alpha falls from 1. The bounds are wide, as the check
    // needs the copy on its way and not an exact spot.
    const float y = copy->GetTransform()->LocalPosition().y, alpha = copy->GetComponent<engine::ui::CanvasGroup>()->alpha;
    EXPECT_GT(y, 50.0f);
    EXPECT_LT(y, 80.0f);
    EXPECT_LT(alpha, 0.95f);
    EXPECT_GT(alpha, 0.3f);
    Run(0.3f);
    EXPECT_EQ(v->RisingCopy(), nullptr);
    // One view in the tree: the copy took no second progress view with it.
    EXPECT_EQ(v->itemRect->Parent()->GetGameObject()->GetComponentsInChildren<ActivityLandProgView>(true).size(), 1u);
    v->Release();
}

// The bar's box preview: the current reward's box contents at the box, offset by the authored x
// and y; an unconfigured box shows nothing, warned.
TEST_F(ActivityLandProgViewTest, TheBoxPreviewListsTheCurrentBoxsContents) {
    BubbleController* controller = MakeBubbles();
    public_::Item coin = protocol::ItemFromKey(1 + 100 * 3, 10), gem = protocol::ItemFromKey(1 + 100 * 4, 4);
    // The same box is configured twice, with one item and then with two, to show which row is
    // used.
    auto boxes = std::make_unique<ScopedBoxTable>(std::vector<TestBox>{{5 + 100 * 7, {gem}, 8800}, {5 + 100 * 7, {coin, gem}, 8801}});
    auto* v = Make(180);  // the 250 reward: a box
    // The bubble's offset has two components, so the 9 in z is dropped.
    v->boxTipOffset = {0.5f, 2, 9};
    v->OnPreviewTreasureBox();
    auto* bubble = v->boxDisplayItem->GetGameObject()->GetComponentInChildren<TreasureBoxPreviewBubble>(true);
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->IsShowing);
    EXPECT_EQ(bubble->offset, engine::Vector2(0.5f, 2));
    // The reward holds two boxes, but here the contents of one are listed: 2 items, where the
    // ladder's row shows 4.
    ASSERT_EQ(bubble->RewardItems().size(), 2u) << "the last configuration of the box";
    EXPECT_EQ(bubble->RewardItems()[0]->Item().id(), 3);
    // The second call toggles the open bubble off.
    v->OnPreviewTreasureBox();
    EXPECT_FALSE(bubble->IsShowing);

    boxes.reset();
    engine::LogCapture capture;
    v->OnPreviewTreasureBox();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "unknown box"));
    EXPECT_FALSE(bubble->IsShowing);
    v->Release();
    engine::DestroyImmediate(controller->GetGameObject());
}

// The bar the player meets: the packaged home screen carries it. On the activity land it shows
// the island's progress, its box button the box's contents and a tap on the bar the reward ladder;
// the rank badge beside it opens the rank dialog. On another land the bar stays hidden.
TEST_F(ActivityLandProgViewTest, TheActivityLandsHomeScreenCarriesTheBarAndItsButtons) {
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    BubbleController* controller = MakeBubbles();
    public_::Item coin = protocol::ItemFromKey(1 + 100 * 3, 10), gem = protocol::ItemFromKey(1 + 100 * 4, 4);
    auto boxes = std::make_unique<ScopedBoxTable>(std::vector<TestBox>{{5 + 100 * 7, {coin, gem}, 8801}});
    // Set before the screen exists, so the bar starts from it in Init.
    prog_->currentPg.SetValueWithoutEvent(180);  // the 250 reward: a box
    // The homeland pass comes first and opens no dialog or bubble, so the activity pass starts
    // from an empty stack.
    for (int32_t landType : {static_cast<int32_t>(LandType::Homeland), static_cast<int32_t>(LandType::Activity)}) {
        SCOPED_TRACE(landType);
        // The land type has to be in place before Init, which decides whether the bar is shown.
        HomelandContext::LandDetail->LandType = landType;
        CoreGameCanvas* canvas = HomeCanvasTemplates::Create();
        ASSERT_TRUE(canvas);
        auto* bar = canvas->GetComponentInChildren<ActivityLandProgView>(true);
        ASSERT_TRUE(bar && bar->slider && bar->sliderProgText && bar->displayItem && bar->boxDisplayItem && bar->countDownText &&
                    bar->iconRect && bar->itemRect);
        canvas->Init();
        const bool activity = landType == static_cast<int32_t>(LandType::Activity);
        EXPECT_EQ(bar->GetGameObject()->ActiveSelf(), activity);
        auto* pass = canvas->GetComponentInChildren<ActivityLandBpEntry>(true);
        ASSERT_TRUE(pass);
        EXPECT_EQ(pass->GetGameObject()->ActiveInHierarchy(), activity) << "the island pass's entry rides on the bar";
        // Being a child of the bar is not enough: the pass entry must also be listed among the
        // canvas's entities.
        EXPECT_TRUE(std::any_of(canvas->uiEntities.begin(), canvas->uiEntities.end(), [pass](const auto& e) { return e.Get() == pass; }));
        if (activity) {
            EXPECT_EQ(bar->sliderProgText->text, "80/150");
            EXPECT_EQ(bar->countDownText->text, TimeKit::TimeLeftFormat(10'000));
            ASSERT_TRUE(TapButton(bar->GetGameObject(), "Reward/Box"));
            auto* bubble = bar->boxDisplayItem->GetGameObject()->GetComponentInChildren<TreasureBoxPreviewBubble>(true);
            ASSERT_TRUE(bubble);
            EXPECT_TRUE(bubble->IsShowing);
            EXPECT_EQ(bubble->RewardItems().size(), 2u);
            EXPECT_EQ(bubble->offset, engine::Vector2(0, 90)) << "the authored box tip offset";
            // An empty path taps the bar's own object, which opens the ladder.
            ASSERT_TRUE(TapButton(bar->GetGameObject(), ""));
            ASSERT_FALSE(DialogUtil::Stack().empty());
            auto* ladder = dynamic_cast<RewardProgressPreviewDialog*>(DialogUtil::Stack().back());
            ASSERT_TRUE(ladder);
            EXPECT_EQ(ladder->sliderText->text, "80/150");
            auto* badge = canvas->GetComponentInChildren<ActivityLandRankEntry>(true);
            ASSERT_TRUE(badge && badge->rankText);
            // No rank has been set on the land, so the badge shows the dash.
            EXPECT_EQ(badge->rankText->text, "-");
            ASSERT_TRUE(TapButton(badge->GetGameObject(), ""));
            EXPECT_TRUE(dynamic_cast<ActivityLandRankDialog*>(DialogUtil::Stack().back()));
            // Closes the ladder and the rank dialog before the screen they were opened from is
            // released.
            DialogUtil::CloseAll();
        } else {
            // The bar is hidden on this land, so a tap on it must not go through.
            EXPECT_FALSE(TapButton(bar->GetGameObject(), ""));
        }
        canvas->Release();
        engine::DestroyImmediate(canvas->GetGameObject());
        // One frame between the passes, after the old screen is gone and before the next one is
        // made.
        player_->Tick(0.01f);
    }
    engine::DestroyImmediate(controller->GetGameObject());
    DialogUtil::Destroy();
}
