// A room activity's rank dialog on the activity records: its buttons and list size by period
// and reward, the claim's period id by activity kind, the rank replies it shows or leaves out,
// the rows' texts and reward boxes, and the list without network.
#include "engine/core/Player.h"
#include "game/activities/ActivityEntranceUpdater.h"
#include "game/items/CollectTargetRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/net/Reachability.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIShiny.h"
#include "game/activities/ActivitiesEntrance.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "engine/core/Scene.h"
#include "tests/ui/TapButton.h"
#include "game/rooms/ui/ActivityRoomRewardClaim.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "engine/ui/EventTrigger.h"
#include "game/kit/AudioController.h"
#include "game/app/GameMessageRouter.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ui/ActivityLandSeasonEndDialog.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/items/BoxConfigs.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "protocol/model/ItemKey.h"
#include "game/activities/ui/ActivityRankDialog.h"
#include "proto/game/request.pb.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "tests/game/activities/ActivityFixture.h"
#include "tests/game/activities/GuideStepRecorder.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/game/BoxTable.h"

namespace activity_test {
namespace {

using Core::Model::Activity::LocalActivityData;

// Builds a record directly, without going through a message merge, so that a test can combine
// period, join time, state and reward freely. The defaults are period 3 and claim period 0, which
// means no reward waits. The room object is always created, while the basic data is expected to
// exist already.
std::shared_ptr<LocalActivityData> Room(const char* actId, int32_t type, int64_t start, int64_t end, int64_t join, int32_t state,
                                        int32_t pid = 3, int32_t claimPid = 0) {
    auto d = std::make_shared<LocalActivityData>();
    d->BasicData->ActId = actId;
    d->BasicData->TemplateType = type;
    d->BasicData->Pid.SetValue(pid);
    d->BasicData->StartTs.SetValue(start);
    d->BasicData->EndTs.SetValue(end);
    d->RoomData = std::make_shared<Core::Model::Activity::LocalActivityRoomData>();
    d->RoomData->JoinTs.SetValue(join);
    d->RoomData->ActivityRoomState = static_cast<public_::ActivityRoomState>(state);
    d->RoomData->ClaimPid.SetValue(claimPid);
    return d;
}

// Runs the rank dialogs on a manual clock: time moves when a test calls Tick, so animations and
// deferred closing happen at known moments. Open shows a dialog on a given record, and the
// messages it sends are read back from the fixture's sent list. Clock, network state and dialog
// domain are global, so TearDown has to put them back for the next test.
class ActivityRankDialogTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // The clock in use is remembered before the player is built on its own manual clock, so
        // that TearDown can restore it.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        ActivityRankDialog::RegisterTemplates();
        GameMessageRouter::Instance().Init();
    }
    void TearDown() override {
        DialogUtil::Destroy();
        GameMessageRouter::Instance().Init();
        // The player goes first, after the dialogs and before the old clock returns, so nothing
        // driven by the manual clock is left running when the clock changes.
        player_.reset();
        engine::Time::SetClock(saved_);
        // One test cuts the network off; setting it reachable again here keeps that from leaking
        // into later tests.
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ActivityTest::TearDown();
    }
    // The dialog is asked for by name through the base type and then cast, because the name
    // decides which concrete class is built. The result is null when no rank dialog comes up. One
    // frame of 0.02 s runs before the return, which timing tests must add to their own time.
    ActivityRankDialog* Open(std::shared_ptr<LocalActivityData> record, const char* dialog = "BellRoundupActivityRankDialog") {
        auto context = std::make_shared<ActivityRankContext>();
        context->Activity = std::move(record);
        auto* d = dynamic_cast<ActivityRankDialog*>(DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kStack, dialog));
        player_->Tick(0.02f);
        return d;
    }
    // Counts over the whole sent list, so the number grows through a test unless the list is
    // cleared.
    int RankRequests() const {
        int n = 0;
        for (const auto& r : sent) n += r.sendmsgreq().event() == "activity.rank";
        return n;
    }
    // Builds a serialized rank reply as the router would deliver it. Zero entries give an empty
    // ranking, which the dialog treats as a case of its own, and the player's own row has rank 7,
    // outside the five entries used at most.
    static ws_proto::GeneralMsgData RankReply(const char* actId, int entries, bool withSelf) {
        response::ActivityRankResp resp;
        resp.set_actid(actId);
        // The entries are added from the worst rank to the best, so a list that shows rank 1 first
        // must have sorted them.
        for (int r = entries; r >= 1; --r) {
            auto* e = resp.add_rankinfo();
            e->set_rank(r);
            e->set_nickname("P" + std::to_string(r));
        }
        if (withSelf) resp.mutable_self()->set_rank(7);
        ws_proto::GeneralMsgData m;
        m.set_event("activity.rank");
        m.set_data(resp.SerializeAsString());
        return m;
    }
    // Reads the button's own active flag, not that of its parents, so it tells what the dialog set
    // and not whether the button can be seen on screen.
    static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b->GetGameObject()->ActiveSelf(); }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

// With a button shown the list is shorter. Both layouts give y + height / 2 = 198 (-191 + 389 and
// -107 + 305), so for a centred pivot the top edge stays put and the list grows downwards by 168
// when neither button is needed.
TEST_F(ActivityRankDialogTest, ButtonsAndListSizeByPeriodAndReward) {
    struct Case {
        const char* what;
        int32_t type;
        int64_t end, join;
        int32_t state, claimPid;
        bool claim, cont;
        float y, height;
    };
    // now is 5000
    const Case cases[] = {
        {"in the period", 4, 9000, 1500, 1, 0, false, false, -191, 778},
        {"after, reward waiting", 4, 4000, 1500, 1, 2, true, false, -107, 610},
        {"after, nothing waiting", 4, 4000, 1500, 1, 0, false, true, -107, 610},
        {"ladybug finished", 2, 4000, 1500, 2, 0, true, false, -107, 610},
        {"not joined this period", 4, 9000, 0, 0, 0, false, true, -107, 610},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The period starts at 1000 throughout; the end of 4000 or 9000 places the present before
        // or after its close. The finished ladybug case has claim period 0 and still offers the
        // claim, because its reward follows from the state.
        auto* d = Open(Room("bell4", c.type, 1000, c.end, c.join, c.state, 3, c.claimPid));
        ASSERT_TRUE(d);
        EXPECT_EQ(Shown(d->claimBtn), c.claim);
        EXPECT_EQ(Shown(d->continueBtn), c.cont);
        EXPECT_FLOAT_EQ(d->rankListRect->anchoredPosition.y, c.y);
        EXPECT_FLOAT_EQ(d->rankListRect->sizeDelta.y, c.height);
        // Closing needs a frame to complete, so one is run before the next case opens its own
        // dialog.
        DialogUtil::CloseAll();
        player_->Tick(0.02f);
    }
}

// The record holds period 3 and claim period 9, two different numbers, so the request shows which
// one was used: type 2 claims with the period itself, type 4 with the claim period.
TEST_F(ActivityRankDialogTest, ClaimCarriesThePeriodIdTheKindNames) {
    struct Case {
        int32_t type;
        int32_t state;
        int32_t expectedPid;
    };
    for (const Case& c : {Case{2, 2, 3}, Case{4, 1, 9}}) {
        sent.clear();
        // Both cases use the same dialog class, which means that the choice of the period id must
        // come from the record's type and not from the dialog.
        auto* d = Open(Room("bell4", c.type, 1000, 4000, 1500, c.state, 3, 9), "LadybugBlitzActivityRankDialog");
        ASSERT_TRUE(d->claimBtn->Click());
        std::vector<request::ActivityClaimParamReq> claims;
        for (const auto& r : sent) {
            request::ActivityClaimParamReq q;
            // Opening the dialog also sends a rank request, so the list is filtered by event
            // first; the payload is parsed only when the event matches.
            if (r.sendmsgreq().event() == "activity.claim" && q.ParseFromString(r.sendmsgreq().data())) claims.push_back(q);
        }
        ASSERT_EQ(claims.size(), 1u) << c.type;
        EXPECT_EQ(claims[0].claimtype(), public_::Claim_Room);
        EXPECT_EQ(claims[0].pid(), c.expectedPid) << c.type;
        player_->Tick(0.02f);
        EXPECT_TRUE(DialogUtil::Stack().empty());  // closed after the claim
    }
    // Nothing waits: nothing sent, the dialog stays.
    sent.clear();
    auto* d = Open(Room("bell4", 4, 1000, 4000, 1500, 1, 3, 0));
    // The handler is called directly, because with claim period 0 the claim button is hidden and a
    // player could not tap it.
    d->OnClaim();
    for (const auto& r : sent) EXPECT_NE(r.sendmsgreq().event(), "activity.claim");
    EXPECT_FALSE(DialogUtil::Stack().empty());
}

// Showing starts the activity's own module guide at step 1, and only that one.
TEST_F(ActivityRankDialogTest, ShowingStartsTheActivitysModuleGuide) {
    // The due guide is the one the recorder waits for. An empty step list means that opening the
    // dialog did not start it, which covers both another activity's guide and a type that has
    // none.
    struct Case {
        const char* dialog;
        int32_t type;
        GuideType due;
        std::vector<int32_t> steps;
    };
    const Case cases[] = {
        {"LadybugBlitzActivityRankDialog", 2, GuideType::LadybugBlitz, {1}},
        {"BellRoundupActivityRankDialog", 4, GuideType::BellRoundup, {1}},
        {"FeatherShotActivityRankDialog", 6, GuideType::FeatherShot, {1}},
        {"BellRoundupActivityRankDialog", 4, GuideType::LadybugBlitz, {}},  // another activity's guide
        {"BellRoundupActivityRankDialog", 7, GuideType::LadybugBlitz, {}},  // a type without a guide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog + std::string(" ") + std::to_string(c.type));
        // The recorder has to exist before the dialog opens, since the guide starts on showing.
        // Being local to the loop, it begins each case with no steps.
        GuideStepRecorder guide(c.due);
        ASSERT_TRUE(Open(Room("bell4", c.type, 1000, 9000, 1500, 1), c.dialog));
        EXPECT_EQ(guide.steps, c.steps);
    }
}

// Both buttons' shines sweep from 0 to 1 in 1.5 s (the default out-quad ease), rest 2 s and start
// over, for the dialog's life.
TEST_F(ActivityRankDialogTest, TheClaimAndContinueShinesSweepRestAndRestart) {
    auto* d = Open(Room("bell4", 4, 1000, 9000, 1500, 1));
    ASSERT_TRUE(d && d->claimShine && d->continueShine);
    // Advances in steps of 0.01 s. The small slack in the condition keeps float rounding from
    // adding one step too many, which would shift the later samples.
    auto run = [this](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) player_->Tick(0.01f);
    };
    struct Sample {
        float after;  // seconds since the previous sample
        float factor, tolerance;
    };
    // With the 0.02 s of Open the samples fall at 0.77, 1.57, 3.47, 3.97 and 5.47 s. A cycle lasts
    // 3.5 s. At 0.77 s the ease gives 1 - (1 - 0.513)^2, about 0.76; at 3.97 s the second sweep is
    // 0.47 s old and gives about 0.53. The other three samples fall into the rests, where the
    // factor stays at 1.
    const Sample samples[] = {{0.75f, 0.75f, 0.05f}, {0.8f, 1.0f, 0.0f}, {1.9f, 1.0f, 0.0f}, {0.5f, 0.52f, 0.05f}, {1.5f, 1.0f, 0.0f}};
    float elapsed = 0.02f;
    for (const Sample& s : samples) {
        run(s.after);
        elapsed += s.after;
        SCOPED_TRACE(elapsed);
        EXPECT_NEAR(d->claimShine->effectFactor, s.factor, s.tolerance + 1e-4f);
        EXPECT_NEAR(d->continueShine->effectFactor, s.factor, s.tolerance + 1e-4f);
    }
    // The sequences are held by shared pointers, so they can still be asked after the dialog is
    // gone; the dialog pointer itself must not be used after the tick below.
    const engine::tween::SequencePtr claim = d->claimShineSequence, cont = d->continueShineSequence;
    ASSERT_TRUE(claim && claim->IsActive() && cont && cont->IsActive());
    d->Close();
    player_->Tick(0.02f);
    EXPECT_FALSE(claim->IsActive()) << "ends with the dialog";
    EXPECT_FALSE(cont->IsActive());
}

TEST_F(ActivityRankDialogTest, RankRepliesShownSortedOrLeftOut) {
    auto* d = Open(Room("bell4", 4, 1000, 9000, 1500, 1));
    auto* list = d->rankList.Get();
    // Opening alone asks for the ranking once.
    EXPECT_EQ(RankRequests(), 1);
    engine::LogCapture log;
    // The reply's activity id is compared with the dialog's own, so a late answer for another
    // activity leaves the list empty.
    d->OnRankResp(RankReply("bell4b", 5, true));  // another activity's
    EXPECT_EQ(list->GetCount(), 0);
    ws_proto::GeneralMsgData bad;
    // These bytes do not parse as a rank reply. The dialog logs this and stays usable, as the next
    // reply shows.
    bad.set_data("\xff\xff");
    d->OnRankResp(bad);
    EXPECT_TRUE(log.Contains("activityRankResp = null"));
    d->OnRankResp(RankReply("bell4", 5, true));
    ASSERT_EQ(list->GetCount(), 5);
    // The reply listed ranks 5 down to 1, so rank 1 in front proves the sorting.
    EXPECT_EQ(list->GetItem(0)->Rank, 1);
    EXPECT_EQ(list->GetItem(4)->Rank, 5);
    EXPECT_TRUE(list->selfActivityRankInfoItem->GetGameObject()->ActiveSelf());
    EXPECT_EQ(list->selfActivityRankInfoItem->rankText->text, "7");

    // The reply does carry the player's own row, but with no entries that row is hidden too. The
    // continue button appears although the activity is still running, a state that otherwise shows
    // neither button.
    d->OnRankResp(RankReply("bell4", 0, true));  // no ranking: continue only
    EXPECT_TRUE(log.Contains("DataId = bell4"));
    EXPECT_TRUE(Shown(d->continueBtn));
    EXPECT_FALSE(Shown(d->claimBtn));
    EXPECT_FALSE(list->selfActivityRankInfoItem->GetGameObject()->ActiveSelf());
}

TEST_F(ActivityRankDialogTest, PullsAndTheStateWithoutNetwork) {
    auto* d = Open(Room("bell4", 4, 1000, 9000, 1500, 1));
    auto* list = d->rankList.Get();
    d->OnRankResp(RankReply("bell4", 3, true));
    // Position 1 is the start of the list. Letting go at 0.6 is ordinary scrolling and must not
    // ask again, while 1.02 is a pull beyond the start and requests a fresh ranking.
    list->scrollPosition = 0.6;  // short of the start
    list->EndDrag();
    EXPECT_EQ(RankRequests(), 1);
    list->scrollPosition = 1.02;
    list->EndDrag();
    EXPECT_EQ(RankRequests(), 2);

    // The list is still at 1.02, so the next release would ask again if there were a network.
    // Instead the request count stays at 2, the three rows are dropped and the network panel takes
    // their place.
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    list->EndDrag();
    EXPECT_EQ(RankRequests(), 2);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_TRUE(list->netWorkStatePanel->ActiveSelf());
    EXPECT_FALSE(list->clockPanelNode->ActiveSelf());
    EXPECT_TRUE(Shown(d->continueBtn));  // in the period, yet without network only continue
    EXPECT_FALSE(Shown(d->claimBtn));
}

TEST_F(ActivityRankDialogTest, RowTextsAndRewardBoxes) {
    // One row serves all cases, as in a recycling list, so each Init has to undo what the previous
    // one showed: the badge, the rank text and the box.
    auto* row = ActivityRankInfoItem::Build(nullptr, "Row");
    struct Case {
        const char* act;
        int32_t rank;
        const char* name;
        const char* shownName;
        const char* rankText;  // empty: the badge
        bool box;
    };
    const Case cases[] = {
        {"bell4", 0, "ThirteenChars", "ThirteenChars", "label_ui_unranked", false},  // no band holds rank 0
        {"bell4", 4, "FourteenChars!", "FourteenChars...", "4", true},
        {"bell4", 2, "", "Player", "", true},
        {"bell4b", 2, "A", "A", "", false},  // no rank rewards configured
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        ActivityRankRecord r;
        r.ActId = c.act;
        r.Rank = c.rank;
        r.Nickname = c.name;
        row->Init(r);
        EXPECT_EQ(row->nameText->text, c.shownName);
        // An empty expected text marks the ranks with a badge; picture and text exclude each
        // other, so one flag checks both.
        const bool badge = std::string(c.rankText).empty();
        EXPECT_EQ(row->rankImage->GetGameObject()->ActiveSelf(), badge);
        EXPECT_EQ(row->rankText->GetGameObject()->ActiveSelf(), !badge);
        if (badge) EXPECT_EQ(row->rankImage->sprite->name, "rank_badge_" + std::to_string(c.rank));
        else EXPECT_EQ(row->rankText->text, c.rankText);
        EXPECT_EQ(row->boxBtn->GetGameObject()->ActiveSelf(), c.box);
    }
}

// The row's score by its count mode, the score icon, the box picture of a configured box, the box
// tap's bubble of the opened rewards at the authored offset, and the cell tap's player dialog.
TEST_F(ActivityRankDialogTest, RowScoreBoxPictureAndTaps) {
    auto* row = ActivityRankInfoItem::Build(nullptr, "Row");
    // The row is given a score picture of its own here, so that Init has a target for the icon of
    // the score item.
    row->scoreImage = engine::Ref<engine::ui::Image>(engine::GameObject::Create("ScoreIcon", row->GetTransform())->AddComponent<engine::ui::Image>());
    struct Case {
        int64_t score;
        CountTextMode mode;
        const char* text;
    };
    // The same 12345 is shortened to 12.3K in one mode and written out behind an x in the other,
    // while 800 lies below a thousand and stays as it is.
    for (const Case& c : {Case{800, CountTextMode::MinFormat, "800"}, Case{12345, CountTextMode::MinFormat, "12.3K"},
                          Case{12345, CountTextMode::MulNoFormat, "x12345"}}) {
        row->scoreCountMode = c.mode;
        ActivityRankRecord r;
        r.Score = c.score;
        r.ScoreItemKey = 41;
        row->Init(r);
        EXPECT_EQ(row->scoreText->text, c.text) << c.score;
    }
    // The icon's name is derived from the score item key 41, set on the record above.
    EXPECT_EQ(row->scoreImage->sprite->name, "icon_41_0");

    // The second argument is the count, and the bubble must show this 4 further down.
    const public_::Item gem = protocol::ItemFromKey(1 + 100 * 4, 4);
    // The table is held by a pointer so that it can be removed in the middle of the test, once the
    // bubble has been checked. The number 8801 is the box picture and comes back in the sprite
    // name below.
    auto boxes = std::make_unique<ScopedBoxTable>(std::vector<TestBox>{{protocol::ItemKeyOf(1, 1), {gem}, 8801}});  // the band's coin is a box here
    auto* bubbles = engine::GameObject::Create("Bubbles");
    bubbles->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    bubbles->AddComponent<engine::ui::Canvas>();
    // Container is the root itself, while content and the rewards area share one child, the
    // smallest layout the bubble can work with here.
    engine::Template::Register(BubbleController::kTreasureBoxPreviewBubble, [](engine::GameObject& root) {
        auto* rewards = engine::GameObject::Create("Rewards", root.GetTransform())->AddComponent<engine::ui::RectTransform>();
        auto* b = root.AddComponent<TreasureBoxPreviewBubble>();
        b->container = engine::Ref<engine::ui::RectTransform>(root.AddComponent<engine::ui::RectTransform>());
        b->content = b->rewardsRectTransform = engine::Ref<engine::ui::RectTransform>(rewards);
    });
    // The controller is added last, when its rectangle, its canvas and the bubble template are
    // already in place.
    bubbles->AddComponent<BubbleController>();
    ActivityRankRecord r;
    r.ActId = "bell4";
    r.Rank = 2;
    r.UserId = "u7";
    int clicked = 0;
    // The comparison adds 1 only if the callback receives the record that was shown, so the count
    // checks the argument as well as the call.
    r.OnClick = [&clicked](const ActivityRankRecord& shown) { clicked += shown.UserId == "u7"; };
    // The offset is set before Init and must reach the bubble unchanged when the box is tapped.
    row->tipsDiff = {0, 3};
    row->Init(r);
    EXPECT_EQ(row->boxImage->sprite->name, "icon_8801_0");
    // The band's single coin counts as a box in this table, so it has been opened into its one
    // content.
    ASSERT_EQ(row->boxItems.size(), 1u);
    ASSERT_TRUE(row->boxBtn->Click());
    // The bubble is placed below the tapped button, so it is searched for there; the argument
    // includes inactive objects, and IsShowing then tells whether it is really up.
    auto* bubble = row->boxBtn->GetGameObject()->GetComponentInChildren<TreasureBoxPreviewBubble>(true);
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->IsShowing);
    EXPECT_EQ(bubble->offset, engine::Vector2(0, 3));
    ASSERT_EQ(bubble->RewardItems().size(), 1u);
    EXPECT_EQ(bubble->RewardItems()[0]->Item().count(), 4);
    boxes.reset();

    std::vector<std::string> opened;
    // Stands in for the player info dialog and records the user id it was opened with, or a
    // question mark when the context has another type. The list sits behind a static function
    // because a local class cannot have static data members.
    struct Info : DialogBase {
        std::vector<std::string>* opened = nullptr;
        void ShowWithContext(std::shared_ptr<DialogContext> c) override {
            auto info = std::dynamic_pointer_cast<PlayerInfoContext>(c);
            if (Opened()) Opened()->push_back(info ? info->UserId : "?");
        }
        static std::vector<std::string>*& Opened() {
            static std::vector<std::string>* list = nullptr;
            return list;
        }
    };
    Info::Opened() = &opened;
    // Registered under the name the row itself uses, so a tap on the cell builds this recorder.
    engine::Template::Register(std::string("Dialog/") + ActivityRankInfoItem::kInfoDialog,
                               [](engine::GameObject& root) { root.AddComponent<Info>(); });
    // One tap has two effects: the record's own callback runs and the player dialog opens for the
    // same user.
    row->OnClickCell();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(opened, std::vector<std::string>{"u7"});
    // The static pointer outlives this test while the vector does not, so it is cleared before the
    // vector goes away.
    Info::Opened() = nullptr;
}

// The entrance on the main screen and the join dialog, on the fixture's dialog names (feather:
// join and rank dialogs; bell: a rank dialog only).
class ActivityEntranceTest : public ActivityRankDialogTest {
protected:
    void SetUp() override {
        ActivityRankDialogTest::SetUp();
        ActivityJoinDialog::RegisterTemplate("FeatherJoinDialog");
        engine::Template::Register("Dialog/FeatherRankDialog", &ActivityRankDialog::Build<FeatherShotActivityRankDialog>);
        engine::Template::Register("Dialog/BellRankDialog", &ActivityRankDialog::Build<BellRoundupActivityRankDialog>);
        // Without any texts a label shows its key, and the expectations below compare against
        // keys.
        engine::Localization::Clear();
    }
    // Gives an empty string for an empty stack, so that nothing opened can be written as a plain
    // case value.
    std::string Top() {
        return DialogUtil::Stack().empty() ? "" : DialogUtil::Stack().back()->GetGameObject()->Name();
    }
};

// The state of the room, and not the join time, decides between start and countdown: the join time
// is 1500 in each case. For the joined case 3725 s remain, which is 1 h 2 min 5 s and is shown
// without the seconds.
TEST_F(ActivityEntranceTest, LabelAndTapByState) {
    struct Case {
        const char* what;
        int32_t type;
        int64_t end;
        int32_t state, claimPid;
        const char* label;
        const char* opens;
    };
    // now is 5000
    const Case cases[] = {
        {"ended with a reward", 6, 4000, 1, 2, "ui_activity_common_button_open", "Dialog/FeatherRankDialog(Clone)"},
        {"joined", 6, 5000 + 3725, 1, 0, "1h 2m", "Dialog/FeatherRankDialog(Clone)"},
        {"not joined", 6, 9000, 0, 0, "ui_activity_common_button_start", "Dialog/FeatherJoinDialog(Clone)"},
        {"not joined, no join dialog", 4, 9000, 0, 0, "ui_activity_common_button_start", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = ActivityEntranceView::Build(nullptr);
        view->Init(static_cast<ActivityEntranceView::ActivityType>(c.type), Room("a", c.type, 1000, c.end, 1500, c.state, 3, c.claimPid));
        player_->Tick(0.02f);
        EXPECT_EQ(view->activityStateText->text, c.label);
        // The result of the tap is not checked, because in the last case it rightly opens nothing:
        // that activity has no join dialog in the fixture's table.
        view->button->Click();
        EXPECT_EQ(Top(), c.opens);
        DialogUtil::CloseAll();
        player_->Tick(0.02f);
    }
}

// The state label is the current language's text of its key, and follows a change of language
// at the next refresh.
TEST_F(ActivityEntranceTest, StateLabelInTheCurrentLanguage) {
    engine::Localization::SetText("en", "ui_activity_common_button_start", "Start");
    engine::Localization::SetText("fr", "ui_activity_common_button_start", "Commencer");
    engine::Localization::SetLanguage("en");
    auto* view = ActivityEntranceView::Build(nullptr);
    view->Init(static_cast<ActivityEntranceView::ActivityType>(6), Room("a", 6, 1000, 9000, 1500, 0, 3, 0));
    player_->Tick(0.02f);
    EXPECT_EQ(view->activityStateText->text, "Start");
    engine::Localization::SetLanguage("fr");
    for (int i = 0; i < 60; ++i) player_->Tick(0.02f);
    EXPECT_EQ(view->activityStateText->text, "Commencer");
    engine::Localization::SetLanguage("de");  // no table: the key
    for (int i = 0; i < 60; ++i) player_->Tick(0.02f);
    EXPECT_EQ(view->activityStateText->text, "ui_activity_common_button_start");
    // The texts are global, and other tests expect to read bare keys.
    engine::Localization::Clear();
}

TEST_F(ActivityEntranceTest, AppearsOnlyOnTheFirstInitAndMissingPicturesAreLogged) {
    engine::LogCapture log;
    auto* view = ActivityEntranceView::Build(nullptr);
    auto record = Room("a", 6, 1000, 9000, 0, 0);
    view->Init(ActivityEntranceView::ActivityType::FeatherShot, record);
    // Init sets the scale to 0 at once and the appear animation brings it to 1; the 30 frames
    // below give it 0.6 s.
    EXPECT_FLOAT_EQ(view->GetGameObject()->GetTransform()->LocalScale().x, 0);
    for (int i = 0; i < 30; ++i) player_->Tick(0.02f);
    EXPECT_FLOAT_EQ(view->GetGameObject()->GetTransform()->LocalScale().x, 1);
    // The packaged entrance has pictures for its type.
    ASSERT_TRUE(view->bgImage->sprite && view->iconImage->sprite && view->stateBgImage->sprite);
    EXPECT_EQ(view->bgImage->sprite->name, "activity_entrance_6_bg");
    EXPECT_EQ(view->iconImage->sprite->name, "activity_entrance_6_icon");
    EXPECT_EQ(view->stateBgImage->sprite->name, "activity_entrance_6_state_bg");
    EXPECT_FALSE(log.Contains("ActivityType ="));
    // A type without pictures: logged, the pictures kept.
    view->infoDict.Remove(ActivityEntranceView::ActivityType::FeatherShot);
    view->Init(ActivityEntranceView::ActivityType::FeatherShot, record);
    EXPECT_EQ(view->Appears(), 1);
    EXPECT_FLOAT_EQ(view->GetGameObject()->GetTransform()->LocalScale().x, 1);
    EXPECT_TRUE(log.Contains("ActivityType = 6"));
    EXPECT_EQ(view->bgImage->sprite->name, "activity_entrance_6_bg");
    // Init has run twice by now. Had it added the tap handler each time, these taps would open
    // more than one dialog.
    view->button->Click();
    view->button->Click();  // the handler is added once: one dialog
    EXPECT_EQ(DialogUtil::Stack().size(), 1u);
}

// Score of the view's own activity: a punch to 1.1 and back, and the score effect at the marked
// point under the view; another activity's score changes nothing.
TEST_F(ActivityEntranceTest, OwnScorePunchesAndPlaysTheEffectAtItsPoint) {
    auto* view = ActivityEntranceView::Build(nullptr);
    auto* point = engine::GameObject::Create("EffectPos", view->GetGameObject()->GetTransform())->GetTransform();
    // The point is a child of the view, so with the view at the origin and at scale 1 its world
    // position is the same (12, -8) that the effect must report.
    point->SetLocalPosition({12, -8, 0});
    view->effectPos = engine::Ref<engine::Transform>(point);
    view->Init(ActivityEntranceView::ActivityType::FeatherShot, Room("a", 6, 1000, 9000, 1500, 1));
    // The appear animates the same scale that is tested below, so 0.6 s pass first; otherwise the
    // check for scale 1 would catch it halfway.
    for (int i = 0; i < 30; ++i) player_->Tick(0.02f);  // the appear is over
    engine::EffectJournal::Clear();
    DynamicOutputChange other;
    other.ActivityType = ActivityEntranceView::ActivityType::BellRoundup;
    bus.Publish(other);
    player_->Tick(0.1f);
    EXPECT_TRUE(engine::EffectJournal::Entries().empty());
    EXPECT_FLOAT_EQ(view->GetGameObject()->GetTransform()->LocalScale().x, 1);
    DynamicOutputChange own;
    own.ActivityType = ActivityEntranceView::ActivityType::FeatherShot;
    // No frame passes between publishing and the check, so the effect has to start inside the
    // event handler, before the punch has begun to enlarge the view.
    bus.Publish(own);
    ASSERT_EQ(engine::EffectJournal::Entries().size(), 1u);
    EXPECT_EQ(engine::EffectJournal::Entries()[0].name, "UI_Icon_Start");
    EXPECT_FLOAT_EQ(engine::EffectJournal::Entries()[0].position.x, 12);
    EXPECT_FLOAT_EQ(engine::EffectJournal::Entries()[0].position.y, -8);
    // 15 frames are 0.3 s: the punch reaches its peak of 1.1 then and is back at 1.0 after another
    // 0.3 s.
    for (int i = 0; i < 15; ++i) player_->Tick(0.02f);
    EXPECT_NEAR(view->GetGameObject()->GetTransform()->LocalScale().x, 1.1f, 0.01f);
    for (int i = 0; i < 15; ++i) player_->Tick(0.02f);
    EXPECT_NEAR(view->GetGameObject()->GetTransform()->LocalScale().x, 1.0f, 0.01f);
}

// The row the player meets: the packaged home screen holds it in its top panel; opening the
// screen makes the entrances of the open activities, and a later opening adds its own.
TEST_F(ActivityEntranceTest, TheHomeScreenOpensItsRowOfEntrances) {
    now = 5000;
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("bell4", 1, 4).Times(1000, 9000).Room(2)}));
    CoreGameCanvas* canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* row = canvas->GetComponentInChildren<ActivitiesEntrance>(true);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetTransform()->Parent()->GetGameObject()->Name(), "Up");
    EXPECT_EQ(row->entranceViews.Count(), 0) << "nothing before the screen opens";
    canvas->Init();
    using Type = ActivityEntranceView::ActivityType;
    ASSERT_EQ(row->entranceViews.Count(), 1);
    ASSERT_TRUE(row->entranceViews.Find(Type::BellRoundup));
    // Its counter follows the activity's scoring resource, shown at zero, and takes the flying scores.
    ActivityEntranceView* bell = row->entranceViews.Find(Type::BellRoundup)->Get();
    ASSERT_TRUE(bell && bell->resourceCounter);
    EXPECT_EQ(bell->resourceCounter->ResourceKey(), 41);
    EXPECT_TRUE(bell->resourceCounter->GetGameObject()->ActiveSelf());
    EXPECT_EQ(bell->resourceCounter->currencyText->text, "0");
    // The cast makes both sides the same interface pointer, because the address of a base class
    // can differ from that of the whole object. The registry entry is what lets scores fly to this
    // counter.
    EXPECT_EQ(CollectTargetRegistry::Find(41), static_cast<IResourceCounter*>(bell->resourceCounter));
    // The row is already listening, so this message alone has to add the second entrance, without
    // another Init of the screen.
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("feather6", 1, 6).Times(1000, 9000).Room(1)}, "game.activity.center.change"));
    ASSERT_EQ(row->entranceViews.Count(), 2);
    ActivityEntranceView* feather = row->entranceViews.Find(Type::FeatherShot)->Get();
    ASSERT_TRUE(feather);
    EXPECT_TRUE(feather->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(feather->GetTransform()->Parent(), row->GetTransform());
    // Releasing the screen must also release the row it contains, before the objects are
    // destroyed.
    canvas->Release();
    EXPECT_FALSE(row->Initialized());
    engine::DestroyImmediate(canvas->GetGameObject());
}

// The row of entrances: one per open room activity with a dialog configuration; a closed one is
// hidden and kept, and when it opens again the same view comes back first; one that stayed open
// keeps its place.
TEST_F(ActivityEntranceTest, TheEntranceRowMakesHidesAndReusesViews) {
    now = 5000;
    // Four activities give two entrances: task1 has no room data and type 9 has no dialogs
    // configured.
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("bell4", 1, 4).Times(1000, 9000).Room(2),
                                                       Entry("task1", 1, 1).Times(1000, 0),
                                                       Entry("nine", 1, 9).Times(1000, 9000).Room(1),
                                                       Entry("feather6", 1, 6).Times(1000, 9000).Room(1)}));
    auto* row = engine::GameObject::Create("Entrances")->AddComponent<ActivitiesEntrance>();
    row->Init();
    using Type = ActivityEntranceView::ActivityType;
    ASSERT_EQ(row->entranceViews.Count(), 2) << "no room data, or no dialogs: no entrance";
    ActivityEntranceView* bell = row->entranceViews.Find(Type::BellRoundup)->Get();
    ActivityEntranceView* feather = row->entranceViews.Find(Type::FeatherShot)->Get();
    ASSERT_TRUE(bell && feather);
    EXPECT_EQ(row->GetTransform()->ChildCount(), 2);
    EXPECT_EQ(bell->GetTransform()->GetSiblingIndex(), 0);
    EXPECT_EQ(feather->activityData, ActivityMgr::GetActivityDataById("feather6"));

    // Publishes the change event directly and leaves the records alone, so the row is seen to
    // follow the entrance state in the event. The record in it matches the type, since a view is
    // bound to it.
    auto change = [&](Type type, ActivityEntranceState state) {
        ActivityChange c;
        c.Type = type;
        c.EntranceState = state;
        c.LocalActivityData = ActivityMgr::GetActivityDataById(type == Type::FeatherShot ? "feather6" : "bell4");
        bus.Publish(c);
    };
    change(Type::FeatherShot, ActivityEntranceState::Close);
    EXPECT_FALSE(feather->GetGameObject()->ActiveSelf());
    change(Type::FeatherShot, ActivityEntranceState::Open);
    // The same pointer must come back, which proves that closing hid the view instead of
    // destroying it.
    EXPECT_EQ(row->entranceViews.Find(Type::FeatherShot)->Get(), feather);
    EXPECT_TRUE(feather->GetGameObject()->ActiveSelf());
    EXPECT_EQ(feather->GetTransform()->GetSiblingIndex(), 0) << "back first";
    // Coming back from hidden does not count as a first appearance, so the count stays at 1.
    EXPECT_EQ(feather->Appears(), 1);
    change(Type::BellRoundup, ActivityEntranceState::Open);  // stayed open: keeps its place
    // Bell moved from place 0 to 1 merely because feather was put in front. An open event for a
    // view that is already open must not move it forward again.
    EXPECT_EQ(bell->GetTransform()->GetSiblingIndex(), 1);
    EXPECT_EQ(row->GetTransform()->ChildCount(), 2);

    row->Release();
    // After the release the event reaches nobody: had the row still listened, the view would be
    // hidden now.
    change(Type::BellRoundup, ActivityEntranceState::Close);
    EXPECT_TRUE(bell->GetGameObject()->ActiveSelf()) << "released: no longer listening";
}

// No server reply is delivered in this test, so the rank dialog must open on the tap itself and
// not wait for an answer.
TEST_F(ActivityEntranceTest, JoinSendsAndOpensTheRankDialogAtOnce) {
    auto record = Room("feather6", 6, 1000, 9000, 0, 0);
    auto context = std::make_shared<ActivityJoinContext>();
    context->Activity = record;
    auto* join = DialogUtil::ShowDialog<ActivityJoinDialog>(context, DialogShowOption::kStack, "FeatherJoinDialog");
    ASSERT_TRUE(join);
    // 9000 - 5000 leaves 4000 s, which is 1 h 6 min 40 s, shown without the seconds.
    EXPECT_EQ(join->countDown->text, "1h 6m");
    ASSERT_TRUE(join->joinBtn->Click());
    // The order matters: the join has to go out before the ranking is asked for, and the checks
    // below read the two messages by position.
    ASSERT_EQ(sent.size(), 2u);  // the join, then the rank dialog's ranking
    request::ActivityJoinReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(sent[0].sendmsgreq().event(), "activity.join");
    EXPECT_EQ(req.actid(), "feather6");
    EXPECT_EQ(req.templatetype(), 6);
    EXPECT_EQ(sent[1].sendmsgreq().event(), "activity.rank");
    player_->Tick(0.02f);
    EXPECT_EQ(Top(), "Dialog/FeatherRankDialog(Clone)");
    // One dialog on the stack means that the join dialog closed itself when the rank dialog took
    // its place.
    EXPECT_EQ(DialogUtil::Stack().size(), 1u);

    DialogUtil::CloseAll();
    // The same context object is used again with a record that ended at 4000, so the countdown
    // gives way to the finished text.
    context->Activity = Room("feather6", 6, 1000, 4000, 0, 0);  // ended
    join = DialogUtil::ShowDialog<ActivityJoinDialog>(context, DialogShowOption::kStack, "FeatherJoinDialog");
    EXPECT_EQ(join->countDown->text, "ui_activity_common_function_time_finish");
}

// The guide: seven steps on the default timing, closed by a tap on the mask once all are in.
// The packaged dialog table with only the templates the start-up hands in: from the home
// screen's entrance to the join dialog and on to the rank dialog, by taps.
class PackagedRoomDialogsTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // Drops the fixture's dialog table so that the packaged one is used; it must happen before
        // an entrance looks up its dialogs.
        ActivitiesDialogConfig::SetInstance(nullptr);
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    }
    void TearDown() override {
        DialogUtil::Destroy();
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    std::string Top() { return DialogUtil::Stack().empty() ? "" : DialogUtil::Stack().back()->GetGameObject()->Name(); }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

// State 0 leads through the join dialog to the rank dialog, while state 1 means already joined and
// opens the rank dialog directly. The names come from the packaged table, so a renamed or
// unregistered dialog fails here.
TEST_F(PackagedRoomDialogsTest, EntranceTapsOpenTheConfiguredJoinAndRankDialogs) {
    const struct {
        int32_t type, state;
        const char* first;   // what the entrance's tap opens
        const char* second;  // what the join dialog's join opens ("": no join dialog)
    } cases[] = {
        {6, 0, "Dialog/ActivityJoinDialog_6(Clone)", "Dialog/FeatherShotActivityRankDialog(Clone)"},
        {4, 0, "Dialog/ActivityJoinDialog_4(Clone)", "Dialog/BellRoundupActivityRankDialog(Clone)"},
        {2, 0, "Dialog/ActivityJoinDialog_2(Clone)", "Dialog/LadybugBlitzActivityRankDialog(Clone)"},
        {6, 1, "Dialog/FeatherShotActivityRankDialog(Clone)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        sent.clear();
        auto* view = ActivityEntranceView::Build(nullptr);
        view->Init(static_cast<ActivityEntranceView::ActivityType>(c.type), Room("act", c.type, 1000, 9000, 0, c.state));
        ASSERT_TRUE(TapButton(view->GetGameObject(), ""));
        player_->Tick(0.02f);
        ASSERT_EQ(Top(), c.first);
        if (*c.second) {
            ASSERT_TRUE(TapButton(DialogUtil::Stack().back()->GetGameObject(), "Join"));
            player_->Tick(0.02f);
            EXPECT_EQ(Top(), c.second);
            // The join dialog must be gone after its tap, which leaves the rank dialog alone on
            // the stack.
            EXPECT_EQ(DialogUtil::Stack().size(), 1u);
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent[0].sendmsgreq().event(), "activity.join");
        }
        DialogUtil::CloseAll();
        player_->Tick(0.02f);
        // The view is destroyed at once, so it cannot react while the next case runs.
        engine::DestroyImmediate(view->GetGameObject());
    }
}

// Tests of the guides and the season end dialog, whose steps are timed to the millisecond. At
// moves the clock to a point counted from the last reset of elapsed, and TapMask closes a guide
// the way a player would.
class ActivityGuideTest : public ActivityRankDialogTest {
protected:
    void SetUp() override {
        ActivityRankDialogTest::SetUp();
        AudioController::Instance().played.clear();
        engine::Template::Register("Dialog/LadybugBlitzActivityGuideDialog", [](engine::GameObject& root) {
            ActivityGuideDialog::Build(root, root.AddComponent<LadybugBlitzActivityGuideDialog>());
        });
        engine::Template::Register("Dialog/TwoPictureGuide", [](engine::GameObject& root) {
            auto* d = root.AddComponent<ActivityGuideDialog>();
            ActivityGuideDialog::Build(root, d);
            // The last picture is removed and the mask reference cleared, so the guide has to get
            // through its steps with parts missing.
            d->introContent.pop_back();
            d->maskImage = {};
        });
    }
    // Guides are shown past the queue and do not join the dialog stack, so the pointer returned
    // here is the way to reach them.
    ActivityGuideDialog* OpenGuide(const char* name) {
        return dynamic_cast<ActivityGuideDialog*>(
            DialogUtil::ShowDialog<DialogBase>(std::make_shared<ActivityGuideContext>(), DialogShowOption::ignoreQueue, name));
    }
    // Runs in steps of 1 ms up to the given time and does nothing if that time has already passed.
    // The slack of half a step keeps rounding errors in the sum from adding or losing a frame.
    void At(double t) {
        while (elapsed + 0.0005 < t) {
            player_->Tick(0.001f);
            elapsed += 0.001;
        }
    }
    // Sends the tap through the mask's event trigger. Without a mask or a trigger it does nothing,
    // so it can also be used for the guide that has no mask.
    static void TapMask(ActivityGuideDialog* d) {
        engine::ui::PointerEventData e;
        if (auto* trigger = d->maskImage ? d->maskImage->GetGameObject()->GetComponent<engine::ui::EventTrigger>() : nullptr)
            trigger->OnPointerClick(e);
    }
    double elapsed = 0;
};

TEST_F(ActivityGuideTest, StepsOnTheirTimesAndATapClosesOnlyAfterTheLast) {
    auto* d = OpenGuide("LadybugBlitzActivityGuideDialog");
    ASSERT_TRUE(d);
    // The reference turns false once the dialog is destroyed, whereas the raw pointer would then
    // be left dangling.
    engine::Ref<ActivityGuideDialog> guide(d);
    // Each start time is checked 4 ms before and 4 ms after, so a step that shifts by more than
    // that fails.
    const double steps[] = {0, 0.45, 0.6, 0.75, 0.9, 1.05, 1.5};
    for (int i = 0; i < 7; ++i) {
        At(steps[i] + 0.004);
        EXPECT_EQ(d->Step(), i + 1) << steps[i];
        if (i + 1 < 7) {
            At(steps[i + 1] - 0.004);
            EXPECT_EQ(d->Step(), i + 1) << steps[i + 1];
        }
    }
    EXPECT_TRUE(d->title->ActiveSelf());
    EXPECT_TRUE(d->continueText->ActiveSelf());
    for (auto& intro : d->introContent) EXPECT_TRUE(intro->ActiveSelf());
    // The last step has begun at 1.5 s, but a tap at 1.6 s is still ignored, without a sound. At
    // 1.66 s the same tap closes the guide.
    At(1.6);
    TapMask(d);
    player_->Tick(0.001f);
    EXPECT_TRUE(guide);
    EXPECT_TRUE(AudioController::Instance().played.empty());
    At(1.66);
    TapMask(d);
    player_->Tick(0.001f);
    EXPECT_FALSE(guide);
    ASSERT_EQ(AudioController::Instance().played.size(), 1u);
    EXPECT_EQ(AudioController::Instance().played[0].name, "SFX_Pop_Bubble_Single_3");
}

TEST_F(ActivityGuideTest, MissingPicturesAreSkippedAndNoMaskNoTapClose) {
    auto* d = OpenGuide("TwoPictureGuide");
    ASSERT_TRUE(d);
    engine::Ref<ActivityGuideDialog> guide(d);
    At(2);
    // The step count still reaches 7 and closing is allowed: a missing picture skips its own
    // display but not its turn.
    EXPECT_EQ(d->Step(), 7);
    EXPECT_TRUE(d->CanClose());
    EXPECT_TRUE(d->introContent[1]->ActiveSelf());
    TapMask(d);  // no mask: nothing to tap
    player_->Tick(0.001f);
    EXPECT_TRUE(guide);
    EXPECT_TRUE(AudioController::Instance().played.empty());
}

// The rank dialog's guide button opens the activity's packaged guide, which a tap closes once all is in.
TEST_F(ActivityGuideTest, TheRankDialogsGuideButtonOpensTheActivitysGuide) {
    ActivitiesDialogConfig::SetInstance(nullptr);  // the packaged dialog table
    const struct {
        int32_t type;
        const char* rank;
        const char* guide;  // "" when the activity names no guide
    } cases[] = {
        {4, "BellRoundupActivityRankDialog", "Dialog/ActivityGuideDialog_4(Clone)"},
        {6, "FeatherShotActivityRankDialog", "Dialog/ActivityGuideDialog_6(Clone)"},
        {2, "LadybugBlitzActivityRankDialog", ""},
    };
    for (const auto& c : cases) {
        DialogUtil::CloseAll();
        player_->Tick(0.02f);
        AudioController::Instance().played.clear();
        auto* rank = Open(Room("act", c.type, 1000, 9000, 1500, 1), c.rank);
        ASSERT_TRUE(rank) << c.rank;
        ASSERT_TRUE(TapButton(rank->GetGameObject(), "Guide")) << c.rank;
        player_->Tick(0.02f);
        EXPECT_EQ(DialogUtil::Stack().size(), 1u) << "the guide stays out of the stack";
        ActivityGuideDialog* guide = nullptr;
        // The guide is not on the stack, so it is looked for among the root objects of the scene.
        for (auto* g : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (auto* d = g->GetComponent<ActivityGuideDialog>()) guide = d;
        if (!*c.guide) {
            EXPECT_FALSE(guide) << c.rank;
            continue;
        }
        ASSERT_TRUE(guide) << c.rank;
        EXPECT_EQ(guide->GetGameObject()->Name(), c.guide);
        engine::Ref<ActivityGuideDialog> alive(guide);
        // Time counts from this guide on; without the reset At would think 1.7 s had already
        // passed in the second case and run no frames.
        elapsed = 0;
        At(1.7);
        EXPECT_EQ(guide->Step(), 7);
        TapMask(guide);
        player_->Tick(0.001f);
        EXPECT_FALSE(alive) << c.guide;
        // Closing the guide must leave the rank dialog below it open and on top of the stack.
        EXPECT_EQ(DialogUtil::Stack().back(), rank);
        player_->Tick(0.02f);
    }
    // The fixture's table is put back, because the packaged one was set globally.
    ActivitiesDialogConfig::SetInstance(ActivitiesDialogConfig::FromJson(kDialogs));
}

TEST_F(ActivityGuideTest, SeasonEndRankBadgeContinueAndRewards) {
    engine::Template::Register("Dialog/ActivityLandSeasonEndDialog", &ActivityLandSeasonEndDialog::Build);
    std::vector<public_::Item> shown;
    // Takes the place of the reward display and keeps the items, so the test can see when the
    // rewards are handed over and which ones.
    RewardPresenter::SetPresenter([&](const std::vector<public_::Item>& items, const auto&, const std::string&) { shown = items; });
    struct Case {
        int32_t rank;
        const char* badge;
        const char* text;
    };
    // Rank 2 has its own badge, 7 falls back to the plain one. Zero and negative ranks get the
    // plain badge too, and their number is written without an ordinal ending.
    for (const Case& c : {Case{7, "ActivityLand_Rank_0", "7th"}, Case{2, "ActivityLand_Rank_2", "2nd"}, Case{0, "ActivityLand_Rank_0", "0"},
                          Case{-1, "ActivityLand_Rank_0", "-1"}}) {
        auto context = std::make_shared<ActivitySeasonEndContext>();
        context->Claim.set_rank(c.rank);
        *context->Claim.add_rewards() = Coin(300);
        auto* d = DialogUtil::ShowDialog<ActivityLandSeasonEndDialog>(context, DialogShowOption::kStack, "ActivityLandSeasonEndDialog");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->stageItem->stageIcon->sprite->name, c.badge) << c.rank;
        EXPECT_EQ(d->stageItem->scoreText->text, c.text) << c.rank;
        // Badge and text are all the other ranks are opened for; the button's timing is followed
        // once, on rank 7.
        if (c.rank != 7) {
            d->Close();
            player_->Tick(0.01f);
            continue;
        }
        elapsed = 0;
        // The button wakes up at about 1.8 s. Just before that a click must be refused, and just
        // after it the click hands over the rewards, not earlier.
        At(1.78);
        EXPECT_FALSE(d->continueButton->interactable);
        EXPECT_FALSE(d->continueButton->Click());
        At(1.82);
        EXPECT_TRUE(d->continueButton->interactable);
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(d->continueButton->Click());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].count(), 300);
        shown.clear();
        player_->Tick(0.01f);
    }
    // The presenter holds a reference to the local list, so it has to be removed before the test
    // returns.
    RewardPresenter::SetPresenter(nullptr);
}

// The island's room reward claimed when a land game starts: the record kept, one claim per
// game, the season end shown by the reply of that activity only.
TEST_F(ActivityRankDialogTest, RoomRewardClaimOnEnteringTheLandGame) {
    // Collects the period ids of the claims sent so far, which shows both how many there were and
    // what they claimed.
    auto claimPids = [this] {
        std::vector<int32_t> pids;
        for (const auto& r : sent) {
            request::ActivityClaimParamReq q;
            if (r.sendmsgreq().event() == "activity.claim" && q.ParseFromString(r.sendmsgreq().data())) pids.push_back(q.pid());
        }
        return pids;
    };
    auto record = Room("island12", 12, 1000, 4000, 1500, 1);
    // The record is stored under its id in the manager's own data, where the claim looks for it.
    ActivityMgr::Data().ActDataDict.Set("island12", record);
    {
        ActivityRoomRewardClaim none;
        none.Start();
        // The first try uses up the game's one claim even though there is nothing to claim. The
        // reward that turns up afterwards has to wait for the next game.
        none.TryClaim();  // RoomClaimPid 0: nothing
        record->RoomData->RoomClaimPid.SetValue(5);
        none.TryClaim();  // later in the same game: still nothing
        EXPECT_TRUE(claimPids().empty());
    }
    // A new object stands for a new game and may claim again. Two tries still send a single
    // request, with room claim period 5.
    ActivityRoomRewardClaim claimer;
    claimer.Start();
    claimer.TryClaim();
    claimer.TryClaim();
    EXPECT_EQ(claimPids(), std::vector<int32_t>{5});
    auto reply = [](const char* actId) {
        response::ActivityClaimResp resp;
        resp.set_actid(actId);
        resp.set_rank(2);
        ws_proto::GeneralMsgData m;
        m.set_event("game.activity.claim");
        m.set_data(resp.SerializeAsString());
        return m;
    };
    // A reply for another activity must neither open the dialog nor clear the claim that is still
    // pending.
    GameMessageRouter::Instance().OnMessage(reply("bell4"));
    EXPECT_TRUE(DialogUtil::Stack().empty());
    EXPECT_EQ(claimer.PendingActId(), "island12");
    GameMessageRouter::Instance().OnMessage(reply("island12"));
    ASSERT_EQ(DialogUtil::Stack().size(), 1u);
    auto* end = dynamic_cast<ActivityLandSeasonEndDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->stageItem->scoreText->text, "2nd");
    // The matching reply ends the wait, so the claimer is no longer bound even before Stop is
    // called.
    EXPECT_FALSE(claimer.Bound());
    claimer.Stop();
    GameMessageRouter::Instance().OnMessage(reply("island12"));  // no longer listening
    EXPECT_EQ(DialogUtil::Stack().size(), 1u);
}

TEST_F(ActivityRankDialogTest, ClosingRunsTheContextsCloseActionOnce) {
    int closed = 0;
    auto context = std::make_shared<ActivityRankContext>();
    context->Activity = Room("bell4", 4, 1000, 9000, 1500, 1);
    // The action counts its calls, so a second run would show as 2.
    context->OnClosed = [&closed] { ++closed; };
    auto* d = dynamic_cast<ActivityRankDialog*>(
        DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kStack, "BellRoundupActivityRankDialog"));
    ASSERT_NE(d, nullptr);
    player_->Tick(0.02f);
    d->Close();
    // The second call comes before the frame that completes the closing, while the dialog object
    // still exists; it must not run the action again.
    d->Close();
    player_->Tick(0.02f);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace activity_test

