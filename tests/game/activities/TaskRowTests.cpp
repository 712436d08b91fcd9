// The task activity's rows and tasks app on the activity records: the four looks, the claim
// request and the flight of the claimed stage's rewards, a recycled row, and the rows the app
// builds.
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/activities/ui/TaskInfoItem.h"
#include "game/activities/ui/TaskProgressTip.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/AudioController.h"
#include "game/activities/ui/ActiveTaskDialog.h"
#include "proto/game/request.pb.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "tests/game/activities/ActivityFixture.h"

namespace activity_test {
namespace {

// Runs task rows, the row building of the tasks dialog and the progress banner against small
// in-memory tables. TaskRowTest installs the tables, a player on a manual clock and a recorder for
// flown rewards. Row tests push records through ActivityMgr with Sync, take a row from BuildRows
// and read its widgets back. TaskTipTest keeps that setup but publishes progress events straight
// on the bus and then steps the clock. Static hooks and singletons are shared between tests, so
// SetUp and TearDown have to reset them.
const char* kTaskConfig = R"({"activityList": [
  {"baseConfig": {"templateType": 1, "actId": "task1"},
   "taskInfo": {"allTaskMap": {
       "1": {"id": 1, "stageRwd": [{"prog": 10, "rewards": [{"id": 1, "type": 1, "count": 5}]},
                                   {"prog": 20, "rewards": [{"id": 1, "type": 1, "count": 10}]},
                                   {"prog": 30, "rewards": [{"id": 1, "type": 1, "count": 15}, {"id": 2, "type": 1, "count": 1}]}]},
       "2": {"id": 2, "stageRwd": [{"prog": 100, "rewards": [{"id": 3, "type": 1, "count": 7}]}]},
       "3": {"id": 3, "stageRwd": []},
       "4": {"id": 4, "stageRwd": [{"prog": 10}]}}}}]})";

// Task 4 has a stage in the config above but no entry here, which makes it the case of a task
// without detail. Task 3 is the reverse: detail, but an empty stage list.
const char* kTaskDetail = R"({"taskDescMap": {"task1": {
  "1": {"taskType": 1, "icon": "icon_a", "desc": 1}, "2": {"taskType": 2, "icon": "icon_b", "desc": 1},
  "3": {"taskType": 3, "icon": "icon_c", "desc": 1}}}})";

// A copy of the two compared values, so that nothing refers to the item after the hook returns.
struct Flight {
    int32_t id;
    int64_t count;
};

class TaskRowTest : public ActivityTest {
protected:
    // The base setup runs first. The tables must be in place before a test syncs records, because
    // rows take their stage totals from them.
    void SetUp() override {
        ActivityTest::SetUp();
        ActivityConfigHandler::SetTables(
            protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", kTaskConfig),
            protocol::LoadDocument<Core::Model::Activity::ActivityDetailCfgBundle>("activity_detail_config", kTaskDetail));
        // Taken before the player is built on its own manual clock, so that TearDown puts back the
        // clock that was current before the test.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        TaskInfoItem::RegisterTemplate();
        // FlyReward is a static hook and the lambda captures this fixture, so TearDown has to
        // clear it before the fixture dies.
        TaskInfoItem::FlyReward = [this](engine::Vector3, const public_::Item& item) { flights.push_back({item.id(), item.count()}); };
        // The controller is a singleton. Without the clear, sounds of an earlier test would be
        // counted by the checks on the size of this list.
        AudioController::Instance().played.clear();
        engine::Localization::Clear();
    }
    void TearDown() override {
        TaskInfoItem::FlyReward = nullptr;
        // The player goes before the clock is restored and before the base teardown, the reverse
        // of the order of construction.
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    // Delivers one activity record as a server message. The default event is the full sync; tests
    // pass the change event for later updates.
    void Sync(Entry entry, const char* event = "game.activity.center.sync") {
        ActivityMgr::HandleActivityCenterDataSync(Message({std::move(entry)}, event));
    }
    static Entry Tasks() { return Entry("task1", 1, 1).Times(0, 90000); }
    // Works only after SetUp has registered the row template. The row is blank until a test calls
    // Init on it.
    TaskInfoItem* NewRow() {
        auto* go = engine::Instantiate(TaskInfoItem::kTemplate);
        return go->GetComponent<TaskInfoItem>();
    }
    // The row of a task as the app builds it.
    static TaskRow RowOf(int32_t taskId) {
        // TaskData is tested first because a row may carry no task, as the collapsed row does.
        for (const auto& r : ActiveTaskDialog::BuildRows())
            if (r.TaskData && r.TaskData->TaskId.Value() == taskId) return r;
        // ADD_FAILURE records the failure without leaving the function, so an empty row is still
        // returned. The ASSERT macros cannot be used here because the function returns a value.
        ADD_FAILURE() << "no row of task " << taskId;
        return {};
    }
    // Decodes the recorded requests and keeps the claims. A claim whose payload does not parse is
    // dropped, so it shows up as a wrong count in the caller.
    std::vector<request::ActivityClaimParamReq> Claims() {
        std::vector<request::ActivityClaimParamReq> out;
        for (const auto& r : sent) {
            request::ActivityClaimParamReq c;
            if (r.sendmsgreq().event() == "activity.claim" && c.ParseFromString(r.sendmsgreq().data())) out.push_back(c);
        }
        return out;
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    std::vector<Flight> flights;
};

// The number shown is held to the last stage: 150 of task 2 reads 100/100. A claimed row shows the
// full total as well, so task 1 at 20 with two stages claimed reads 30/30.
TEST_F(TaskRowTest, LooksByProgressAndClaimedStages) {
    struct Case {
        int32_t task;
        int64_t progress, claimed;
        TaskRowStyle style;
        const char* text;
        bool claimShown, claimedShown, shiny;
    };
    const Case cases[] = {
        {2, 0, 0, TaskRowStyle::InProgress, "0/100", false, false, false},
        {2, 40, 0, TaskRowStyle::InProgress, "40/100", false, false, false},
        {2, 150, 0, TaskRowStyle::Claimable, "100/100", true, false, true},
        {2, 150, 1, TaskRowStyle::Claimed, "100/100", false, true, false},
        {1, 20, 2, TaskRowStyle::Claimed, "30/30", false, true, false},  // every reached stage claimed
        {1, 30, 2, TaskRowStyle::Claimable, "30/30", true, false, true},
    };
    for (const auto& c : cases) {
        // Drops the records of the previous case, so that each case starts from its own sync
        // alone.
        ActivityMgr::BindData(nullptr);
        // The second task keeps the list from collapsing. If the only task were claimed, BuildRows
        // would give the single all-claimed row and RowOf would find no row for the task.
        Sync(Tasks().Task(c.task, c.progress, c.claimed).Task(c.task == 1 ? 2 : 1, 0, 0));  // one unclaimed beside
        auto* row = NewRow();
        row->Init(RowOf(c.task), 0);
        SCOPED_TRACE(std::to_string(c.task) + " at " + std::to_string(c.progress) + " claimed " + std::to_string(c.claimed));
        EXPECT_EQ(row->Style(), c.style);
        EXPECT_EQ(row->progressValue->text, c.text);
        EXPECT_EQ(row->claim->ActiveSelf(), c.claimShown);
        EXPECT_EQ(row->claimed->ActiveSelf(), c.claimedShown);
        EXPECT_EQ(row->uiShiny->ActiveSelf(), c.shiny);
        EXPECT_FALSE(row->finishIcon->ActiveSelf());
    }
    // This row has no TaskData, so Init must take the all-claimed branch without reading a task.
    TaskRow done;
    done.IsAllClaimedRow = true;
    auto* row = NewRow();
    row->Init(done, 0);
    EXPECT_EQ(row->Style(), TaskRowStyle::AllClaimed);
    EXPECT_TRUE(row->finishIcon->ActiveSelf());
    EXPECT_FALSE(row->taskType->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(row->claim->ActiveSelf());
}

TEST_F(TaskRowTest, ProgressPastTheLastStageShowsItAndBecomesClaimable) {
    Sync(Tasks().Task(2, 40, 0));
    auto* row = NewRow();
    row->Init(RowOf(2), 0);
    // Init is not called again: the new text and look must come from what the row listens to since
    // its first Init.
    Sync(Tasks().Task(2, 150, 0), "game.activity.center.change");
    EXPECT_EQ(row->progressValue->text, "100/100");
    EXPECT_EQ(row->Style(), TaskRowStyle::Claimable);
    // The target is a count of stages, starting at 1, not an index. Task 2 has one stage, so
    // reaching 100 gives 1.
    EXPECT_EQ(row->ClaimTarget(), 1);
}

TEST_F(TaskRowTest, TapBelowTheLastStageSendsAndPlaysNothing) {
    // 25 passes the stages at 10 and 20, yet the row is not claimable: a claim waits for the last
    // stage, at 30.
    Sync(Tasks().Task(1, 25, 0));
    auto* row = NewRow();
    row->Init(RowOf(1), 0);
    EXPECT_FALSE(row->claimButton->Click());  // the claim button is hidden in progress
    // Calls the handler directly, past the hidden button, to show that Claim itself refuses as
    // well.
    row->Claim();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(AudioController::Instance().played.empty());
}

TEST_F(TaskRowTest, ClaimSendsTheReachedStageAndOnlyItsResultFliesTheRewardsOnce) {
    Sync(Tasks().Task(1, 30, 0));
    auto* row = NewRow();
    row->Init(RowOf(1), 0);
    ASSERT_TRUE(row->claimButton->Click());
    const auto claims = Claims();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].claimtype(), public_::Claim_Task);
    // Pins the number sent on the wire, so that renumbering the enum fails here even though the
    // name still matches.
    EXPECT_EQ(static_cast<int>(claims[0].claimtype()), 1);
    EXPECT_EQ(claims[0].actid(), "task1");
    EXPECT_EQ(claims[0].taskclaim().taskid(), 1);
    // One request names the highest reached stage, 3, and so covers stages 1 to 3 together.
    EXPECT_EQ(claims[0].taskclaim().taskstage(), 3);
    // The sound belongs to the tap: it has played before any result arrives.
    ASSERT_EQ(AudioController::Instance().played.size(), 1u);
    EXPECT_EQ(AudioController::Instance().played[0].name, "task_claim");

    // Results of another activity, task or stage count change nothing.
    struct Other {
        const char* act;
        int32_t task;
        int64_t now;
    };
    // The awaited result is task1, task 1, stage 3. The first two events differ in the activity or
    // the task, the last two in a stage below the one claimed.
    for (const Other& o : {Other{"bell4", 1, 3}, Other{"task1", 2, 3}, Other{"task1", 1, 2}, Other{"task1", 1, 0}}) {
        TaskRewardProgChange e;
        e.ActID = o.act;
        e.TaskID = o.task;
        e.Now = o.now;
        bus.Publish(e);
    }
    EXPECT_TRUE(flights.empty());
    EXPECT_EQ(row->Style(), TaskRowStyle::Claimable);

    // The record now has 3 stages claimed, which matches the pending claim and releases the
    // rewards.
    Sync(Tasks().Task(1, 30, 3), "game.activity.center.change");
    ASSERT_EQ(flights.size(), 2u);  // the third stage's two items
    // The rewards of the stage at 30 fly, 15 of item 1 and then item 2. The 5 and 10 of the lower
    // stages do not.
    EXPECT_EQ(flights[0].count, 15);
    EXPECT_EQ(flights[1].id, 2);
    EXPECT_EQ(row->Style(), TaskRowStyle::Claimed);
    Sync(Tasks().Task(1, 30, 3), "game.activity.center.change");  // the same state again
    EXPECT_EQ(flights.size(), 2u);
}

// A recycled row shows its new task only: the former task's progress no longer rewrites it.
TEST_F(TaskRowTest, RebindingStopsListeningToTheFormerTask) {
    Sync(Tasks().Task(1, 5, 0).Task(2, 40, 0));
    auto* row = NewRow();
    row->Init(RowOf(1), 0);
    row->Init(RowOf(2), 0);
    // Only task 1 moves. A subscription left over from the first Init would turn the text into
    // 30/30.
    Sync(Tasks().Task(1, 30, 0).Task(2, 40, 0), "game.activity.center.change");
    EXPECT_EQ(row->progressValue->text, "40/100");
    EXPECT_EQ(row->Style(), TaskRowStyle::InProgress);
    // Now task 2 moves, which shows that the second Init did subscribe and that the row is not
    // simply deaf.
    Sync(Tasks().Task(1, 30, 0).Task(2, 60, 0), "game.activity.center.change");
    EXPECT_EQ(row->progressValue->text, "60/100");
}

TEST_F(TaskRowTest, AppRowsFollowTheTaskOrderAndCollapseWhenAllAreClaimed) {
    {
        // Scoped, so that this capture ends before the next one starts.
        engine::LogCapture log;
        EXPECT_TRUE(ActiveTaskDialog::BuildRows().empty());
        EXPECT_TRUE(log.Contains("activities == null"));
    }
    engine::LogCapture log;
    // Task 3 has no stages (warned, no row), task 4 no detail.
    Sync(Tasks().Task(2, 0, 0).Task(3, 0, 0).Task(1, 10, 1).Task(4, 10, 0));
    auto rows = ActiveTaskDialog::BuildRows();
    ASSERT_EQ(rows.size(), 2u);
    // The rows keep the order of the synced record, 2 before 1, not the order of the ids.
    EXPECT_EQ(rows[0].TaskData->TaskId.Value(), 2);
    EXPECT_EQ(rows[1].TaskData->TaskId.Value(), 1);
    EXPECT_TRUE(log.Contains("task 3 has no stages"));

    // Tasks 1 and 2 are fully claimed. Task 4 still has an unclaimed stage, but as it gets no row
    // it does not hold back the collapse.
    Sync(Tasks().Task(2, 100, 1).Task(3, 0, 0).Task(1, 30, 3).Task(4, 10, 0), "game.activity.center.change");
    rows = ActiveTaskDialog::BuildRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].IsAllClaimedRow);
}

TEST_F(TaskRowTest, TimeLeftIsClampedToZeroAfterTheEnd) {
    // SetUp cleared the texts, so the label has to be set before RefreshText formats it.
    engine::Localization::SetText("en", "label_ui_refresh_in", "Refresh in {0}");
    struct Case {
        int64_t remaining;
        const char* text;
    };
    // 11100 s is 3 h (10800) plus 300 s, or 5 min; 59 s rounds down to 0 min. The last value is
    // held to the largest 32-bit integer, 2147483647 s, which is 596523 h and 847 s, or 14 min.
    for (const Case& c : {Case{11100, "Refresh in 3h 5min"}, Case{59, "Refresh in 0h 0min"}, Case{-3600, "Refresh in 0h 0min"},
                          Case{int64_t{1} << 40, "Refresh in 596523h 14min"}})
        EXPECT_EQ(ActiveTaskDialog::RefreshText(c.remaining), c.text) << c.remaining;
}

// The progress banner on the manual clock (frames of 1/100 s).
class TaskTipTest : public TaskRowTest {
protected:
    // The base setup comes first because it supplies the tables and the clock. The banner hears
    // changes only after Init.
    void SetUp() override {
        TaskRowTest::SetUp();
        tip = TaskProgressTip::Build(nullptr);
        tip->Init();
    }
    void Change(int32_t task, int64_t before, int64_t now, const char* act = "task1") {
        TaskProgChange e;
        e.ActID = act;
        e.TaskID = task;
        e.Before = before;
        e.Now = now;
        bus.Publish(e);
    }
    // Runs the clock to `t` seconds after the test's first change, in frames of 2 ms (a tween
    // made in a frame starts in the next one).
    void At(double t) {
        // The half-frame margin absorbs rounding in the summed time, so At(0.302) runs exactly 151
        // frames. Time only moves forward: an earlier t runs no frame.
        while (elapsed + 0.001 < t) {
            player_->Tick(0.002f);
            elapsed += 0.002;
        }
    }
    float Y() const { return engine::ui::RectTransform::Of(tip->GetGameObject())->anchoredPosition.y; }
    bool Shown() const { return tip->GetGameObject()->ActiveSelf(); }

    TaskProgressTip* tip = nullptr;
    double elapsed = 0;
};

TEST_F(TaskTipTest, DropsInSlidesHoldsAndLiftsOut) {
    Change(1, 0, 10);
    EXPECT_TRUE(Shown());
    // The banner starts at 250, overshoots its resting place to about -70 and settles near -20.
    EXPECT_FLOAT_EQ(Y(), 250);
    EXPECT_EQ(tip->progressText->text, "0/30");
    At(0.302);
    EXPECT_NEAR(Y(), -70, 2);
    At(0.61);
    EXPECT_NEAR(Y(), -20, 0.5);
    EXPECT_EQ(tip->State(), TaskTipState::Slide);
    At(1.09);
    EXPECT_EQ(tip->progressText->text, "0/30");
    // The number and the slider reach the new value about half a second after the slide begins,
    // hence the checks on both sides of 1.1 s.
    At(1.11);
    EXPECT_EQ(tip->progressText->text, "10/30");
    EXPECT_NEAR(tip->progressSlider->value(), 10.0 / 30, 1e-4);
    At(2.09);
    EXPECT_EQ(tip->State(), TaskTipState::Slide);  // held
    At(2.12);
    EXPECT_EQ(tip->State(), TaskTipState::Hide);
    At(2.72);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tip->State(), TaskTipState::None);
    EXPECT_FALSE(tip->checkImage->ActiveSelf());
    // Progress 10 reaches the first stage, but only filling the last one brings the check mark and
    // the sound.
    EXPECT_TRUE(AudioController::Instance().played.empty());
}

TEST_F(TaskTipTest, TwoChangesDuringTheDropInSlideOnceToTheLater) {
    Change(1, 0, 10);
    At(0.1);
    // Same task, still dropping in: the values are replaced and the drop goes on. The times below
    // match those of a single change.
    Change(1, 10, 20);
    EXPECT_EQ(tip->State(), TaskTipState::Show);
    At(0.61);
    EXPECT_EQ(tip->State(), TaskTipState::Slide);
    EXPECT_EQ(tip->progressText->text, "10/30");  // the slide starts from the later change
    At(1.12);
    EXPECT_EQ(tip->progressText->text, "20/30");
    At(2.12);
    EXPECT_EQ(tip->State(), TaskTipState::Hide);  // one slide and one hold
}

TEST_F(TaskTipTest, AnotherTaskCutsTheBanner) {
    Change(1, 0, 10);
    At(0.8);
    ASSERT_EQ(tip->State(), TaskTipState::Slide);
    // A different task does not wait for the slide to end: the banner restarts from the top with
    // the new task's old value, 10 of 100.
    Change(2, 10, 40);
    EXPECT_EQ(tip->CurrentTaskId(), 2);
    EXPECT_EQ(tip->State(), TaskTipState::Show);
    EXPECT_FLOAT_EQ(Y(), 250);
    EXPECT_EQ(tip->progressText->text, "10/100");
}

TEST_F(TaskTipTest, AFillTurnsGreenAfterTheFirstSquashAndShinesOnce) {
    // 20 to 30 fills the last stage of task 1. The background swap and the check mark come
    // together at about 1.25 s.
    Change(1, 20, 30);
    At(1.24);
    EXPECT_FALSE(tip->checkImage->ActiveSelf());
    EXPECT_EQ(tip->bgImage->sprite, tip->white);
    At(1.26);
    EXPECT_TRUE(tip->checkImage->ActiveSelf());
    EXPECT_EQ(tip->bgImage->sprite, tip->green);
    At(1.5);
    EXPECT_TRUE(tip->uiShiny->ActiveSelf());
    At(2.27);
    EXPECT_FALSE(tip->uiShiny->ActiveSelf());
    EXPECT_FLOAT_EQ(tip->shinyFactor, 1.0f);
    // A filling change stays longer: the banner leaves at about 3.85 s, against 2.72 s at the
    // latest for a partial one.
    At(3.84);
    EXPECT_TRUE(Shown());
    At(3.86);
    EXPECT_FALSE(Shown());
    ASSERT_EQ(AudioController::Instance().played.size(), 1u);
    EXPECT_EQ(AudioController::Instance().played[0].name, "task_complete");
}

TEST_F(TaskTipTest, ChangesItCannotShowAreIgnored) {
    engine::LogCapture log;
    Change(1, 0, 10, "bell4");  // no such task activity
    Change(9, 0, 10);           // no such task
    Change(4, 0, 5);            // no detail
    // The last stage of task 1 ends at 30, so 31 is refused outright and not cut down to 30.
    Change(1, 20, 31);          // past the last stage
    Change(3, 0, 1);            // no stages
    EXPECT_FALSE(Shown());
    // -1 means that no task was ever taken on, a stronger check than the banner being hidden.
    EXPECT_EQ(tip->CurrentTaskId(), -1);
    EXPECT_TRUE(log.Contains("task 3 has no stages"));
}

// The banner the player meets: the packaged home screen carries it at its top, hidden, and
// opening the screen lets it follow the task records; closing the screen stops it.
TEST_F(TaskRowTest, TheHomeScreenCarriesTheBannerAndShowsItOnProgress) {
    CoreGameCanvas* canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    // The argument includes inactive objects; the banner starts hidden and would not be found
    // without it.
    auto* tip = canvas->GetComponentInChildren<TaskProgressTip>(true);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->GetTransform()->Parent(), canvas->uiRoot->GetTransform());
    ASSERT_TRUE(tip->type && tip->progressSlider && tip->progressText && tip->bgImage && tip->checkImage && tip->uiShiny);
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf());
    auto change = [this](int64_t before, int64_t now) {
        TaskProgChange e;
        e.ActID = "task1";
        e.TaskID = 1;
        e.Before = before;
        e.Now = now;
        bus.Publish(e);
    };
    change(0, 10);
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf()) << "not before the screen opens";
    canvas->Init();
    change(0, 10);
    EXPECT_TRUE(tip->GetGameObject()->ActiveSelf());
    EXPECT_EQ(tip->progressText->text, "0/30");
    ASSERT_TRUE(tip->bgImage->sprite);
    EXPECT_EQ(tip->bgImage->sprite->name, TaskProgressTip::kWhiteSprite);
    // 1500 frames of 2 ms are 3 s, longer than the whole run of a partial change.
    for (int i = 0; i < 1500; ++i) player_->Tick(0.002f);  // dropped in, slid, held, lifted out
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf());
    canvas->Release();
    change(10, 20);
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf());
    // The fixture does not hold the canvas, so the test destroys it itself, after Release has
    // stopped the banner.
    engine::DestroyImmediate(canvas->GetGameObject());
}

}  // namespace
}  // namespace activity_test
