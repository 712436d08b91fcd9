// The clan order tab over the activity records: chests claimed up to a reached stage, reward
// popups one at a time, refusals closing their chests, the empty tab, scrolling, the countdown,
// the exchange list and the clan ranking's settlement.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/activities/ActivityFixture.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "game/clanorder/ClanOrderSettlement.h"
#include "game/app/ConditionService.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideRunners.h"
#include "game/clanorder/ui/ClanOrderGuideDialog.h"
#include "engine/core/Log.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/ui/TapButton.h"
#include "model/Component.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/clanorder/ui/ClanOrderMainView.h"
#include "game/clanorder/ui/ClanOrderRewardAdapter.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/items/ui/RewardListDisplay.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/kit/ui/SpineAnimController.h"
#include "game/kit/ui/TabButtonHub.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "game/clanorder/ui/ClanOrderRank.h"
#include "game/app/RequestSender.h"

namespace {

using namespace activity_test;
using engine::GameObject;

// Three activities: the order itself, the member ranking, and an unrelated task activity whose
// replies the tab has to ignore.
const char* kOrderConfig = R"({"activityList": [
  {"baseConfig": {"templateType": 11, "actId": "order11", "rwdSource": "order_src"}},
  {"baseConfig": {"templateType": 10, "actId": "rank10", "rwdSource": "rank_src"}},
  {"baseConfig": {"templateType": 1, "actId": "task1", "rwdSource": "task_src"}}
]})";
// The keys are the task ids that Seed creates. Tasks of type 0 become exchange entries, and the
// one of type 3 carries the chests.
const char* kOrderDetail = R"({"taskDescMap": {"order11": {
  "1": {"taskType": 0, "icon": "icon_exchange_a"}, "2": {"taskType": 3, "icon": "icon_order"},
  "3": {"taskType": 0, "icon": "icon_exchange_b"}}}})";

// The dialog the reward list opens as; it records what it shows and closes when asked.
std::vector<std::shared_ptr<RewardListContext>>& Lists() {
    // A static list, because the dialogs are created from a template and have no way to reach the
    // fixture. SetUp empties it for each test.
    static std::vector<std::shared_ptr<RewardListContext>> lists;
    return lists;
}
// It does not close by itself. A test calls the recorded context's onCloseAction to play the
// player closing the list, which lets the next popup in.
class ListDialog : public DialogBase {
public:
    void ShowWithContext(std::shared_ptr<DialogContext> c) override {
        Lists().push_back(std::dynamic_pointer_cast<RewardListContext>(c));
    }
};

// Builds the clan order tab on a manual clock and fills it through the same activity sync that the
// game uses. Outgoing activity requests collect in the base fixture's sent list, while settlement
// requests, reward boxes and reward lists are caught by hooks, so a test can answer or close them
// one by one. Seed replaces the data, Open builds a new view on it, and Deliver feeds replies
// through the message router. Most of these hooks are static and have to be put back in TearDown.
class ClanOrderMainViewTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        ActivityConfigHandler::SetTables(
            protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", kOrderConfig),
            protocol::LoadDocument<Core::Model::Activity::ActivityDetailCfgBundle>("activity_detail_config", kOrderDetail));
        // Saved before the player is made, because the player brings its own manual clock and
        // TearDown has to put this one back.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameMessageRouter::Instance().Init();
        engine::Template::Register("Dialog/RewardListDisplayDialog", [](GameObject& root) { root.AddComponent<ListDialog>(); });
        Lists().clear();
        savedBox_ = ClanOrderMainView::ShowRewardBox;
        // The request is recorded and not sent; just its event name is kept.
        ClanOrderSettlement::Sender = [this](ws_proto::Req r) { settlements.push_back(r.sendmsgreq().event()); };
        // The closing callback is kept and not called, so the box counts as open until the test
        // runs the matching entry of boxClosers.
        ClanOrderMainView::ShowRewardBox = [this](const std::vector<public_::Item>&, const std::string& title,
                                                  std::function<void()> closed) {
            boxes.push_back(title);
            boxClosers.push_back(std::move(closed));
        };
        GameObject* centerObject = GameObject::Create("CountDowns");
        // The countdown texts and the key lookups in these tests go through the default center, so
        // one has to exist before a view opens.
        centerObject->AddComponent<CountDownCenter>();
        made.push_back(centerObject);
    }
    void TearDown() override {
        // The views go first, while the hooks, the clock and the player they may use are still
        // there.
        for (GameObject* go : made) engine::DestroyImmediate(go);
        ClanOrderSettlement::Sender = nullptr;
        ClanOrderMainView::ShowRewardBox = savedBox_;
        // This value lives in the global user data and would make the next test's view ask for a
        // settlement on opening. The checks cover a user without clan data.
        if (auto& data = GameData::User().guildData; data && data->guildOrder) data->guildOrder->canClaimPid.SetValue(0);
        player_.reset();
        engine::Time::SetClock(saved_);
        ActivityTest::TearDown();
    }
    // The order (task 2: thresholds 100, 200, ..., `claimed` of them claimed) and the member rank.
    void Seed(int64_t progress, int32_t claimed, int stages = 3, int64_t endTs = 5000 + 3600, int32_t roomClaimPid = 0) {
        // The end time defaults to 5000 + 3600 because the activity clock of these tests stands at
        // 5000, which leaves an hour.
        Entry order("order11", 1, 11);
        order.Times(1000, endTs);
        for (int32_t id : {1, 2, 3}) {
            auto* t = order.data.add_task();
            t->set_taskid(id);
            t->set_taskgroupid(100 + id);
            // Tasks 1 and 3 are the exchange tasks: one stage each, with the task id as the coin
            // count, so an entry can be told by its reward.
            if (id != 2) {
                auto* s = t->add_stageinfo();
                s->set_prog(1);
                *s->add_rewards() = Coin(id);
                continue;
            }
            t->set_curprog(progress);
            t->set_claimprog(claimed);
            for (int i = 1; i <= stages; ++i) {
                auto* s = t->add_stageinfo();
                s->set_prog(100 * i);
                // Status 2 is claimed, 1 is reached but unclaimed, 0 is not reached. With progress
                // 250 and one claimed, stages 100, 200 and 300 get 2, 1 and 0.
                s->set_status(i <= claimed ? 2 : (progress >= 100 * i ? 1 : 0));
                *s->add_rewards() = Coin(10 * i);
            }
        }
        // A claim pid of 0 means that no room reward is waiting; another value makes the tab claim
        // it on opening.
        Entry rank("rank10", 3, 10);
        rank.Room(1, roomClaimPid);
        ActivityMgr::HandleActivityCenterDataSync(Message({order, rank}));
    }
    void Open() {
        // The former view is taken off the made list before it is destroyed, or TearDown would
        // destroy it a second time.
        if (view) {
            made.erase(std::find(made.begin(), made.end(), view->GetGameObject()));
            engine::DestroyImmediate(view->GetGameObject());
        }
        GameObject* root = GameObject::Create("ClanOrderMainView");
        made.push_back(root);
        view = ClanOrderMainView::Build(*root);
        view->Init();
        // Init and OnSelect run in the order in which a tab is set up and then chosen. The frame
        // after them lets the list settle before cells are looked up.
        view->OnSelect();
        Tick();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) player_->Tick(1.0f / 60.0f);
    }
    // Searches just the visible cells by threshold, so a chest scrolled out of sight gives null.
    // The callers use the result at once, as cells belong to the view that Open replaces.
    ClanOrderMainRewardItem* Cell(int64_t threshold) const {
        for (auto* c : view->rewardAdapter->VisibleCells())
            if (c->Data.Stage.prog() == threshold) return c;
        return nullptr;
    }
    // Reads the clip on track 0. An empty string means that nothing is playing there.
    static std::string Clip(ClanOrderMainRewardItem* cell) {
        auto* entry = cell->spineAnimController->skeletonGraphic->Current(0);
        return entry ? entry->animation : std::string();
    }
    // The stages asked for by the task claims sent.
    std::vector<int32_t> Claims() const {
        // Other messages, such as the room reward's claim, are passed over. Repeated claims stay
        // in the list, in the order sent.
        std::vector<int32_t> out;
        for (const auto& r : sent) {
            request::ActivityClaimParamReq req;
            if (r.sendmsgreq().event() == "activity.claim" && req.ParseFromString(r.sendmsgreq().data()) &&
                req.claimtype() == public_::Claim_Task)
                out.push_back(req.taskclaim().taskstage());
        }
        return out;
    }
    // Code 1 is success, and a payload is attached only then. A refusal therefore carries no
    // activity id, whatever is passed in, and the tab has to match it to its own claim. The two
    // coin rewards are of the same kind and add up to 12.
    static ws_proto::GeneralMsgData Reply(const char* event, const std::string& actId, int32_t code = 1) {
        ws_proto::GeneralMsgData m;
        m.set_event(event);
        m.set_errcode(code);
        response::ActivityClaimResp resp;
        resp.set_actid(actId);
        *resp.add_rewards() = Coin(5);
        *resp.add_rewards() = Coin(7);
        if (code == 1) m.set_data(resp.SerializeAsString());
        return m;
    }
    static void Deliver(const ws_proto::GeneralMsgData& m) { GameMessageRouter::Instance().OnMessage(m); }

    std::shared_ptr<engine::IClock> saved_;
    decltype(ClanOrderMainView::ShowRewardBox) savedBox_;
    std::unique_ptr<engine::Player> player_;
    std::vector<GameObject*> made;
    ClanOrderMainView* view = nullptr;
    std::vector<std::string> settlements, boxes;
    std::vector<std::function<void()>> boxClosers;
};

TEST_F(ClanOrderMainViewTest, AChestClaimsEveryReachedStageAndOpensThoseChestsOnly) {
    struct Case {
        int64_t progress;
        int32_t claimed;
        int64_t click;
        std::vector<int32_t> claims;
        std::vector<int64_t> opened;
    };
    // A click on a chest that is not reached does nothing. A click on a reached one claims up to
    // the highest reached stage, whichever chest was tapped: with progress 350 and none claimed,
    // tapping 200 sends the single stage 3 and opens 100, 200 and 300. Even the claimed chest 100
    // works as a button for stage 2.
    const std::vector<Case> cases = {
        {250, 1, 300, {}, {}}, {250, 1, 200, {2}, {200}}, {250, 1, 100, {2}, {200}}, {350, 0, 200, {3}, {100, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " click " + std::to_string(c.click));
        sent.clear();
        Seed(c.progress, c.claimed);
        Open();
        ASSERT_EQ(view->rewardAdapter->VisibleCells().size(), 3u);
        Cell(c.click)->OnCellClick();
        EXPECT_EQ(Claims(), c.claims);
        for (int64_t t : {100, 200, 300}) {
            const bool open = std::find(c.opened.begin(), c.opened.end(), t) != c.opened.end();
            // The comparison is with the full name: a chest claimed earlier rests in "Open_Idle"
            // and does not count as opened by this click.
            EXPECT_EQ(Clip(Cell(t)) == "Open", open) << t;
            if (open) { EXPECT_FALSE(Cell(t)->effectRoot->ActiveSelf()) << t; }
        }
    }
    // The last chest hides its separator; a claimable one glows and loops.
    Seed(250, 1);
    Open();
    EXPECT_FALSE(Cell(300)->separatorRoot->ActiveSelf());
    EXPECT_TRUE(Cell(200)->separatorRoot->ActiveSelf());
    EXPECT_EQ(Clip(Cell(200)), "Idle");
    EXPECT_TRUE(Cell(200)->effectRoot->ActiveSelf());
    EXPECT_EQ(Clip(Cell(100)), "Open_Idle");
    EXPECT_EQ(Cell(200)->score->text, "200");
}

// Replies queue up, and the next one is handled after the popup before it has been closed. The
// chests open at the tap, ahead of any answer, so a refusal has to set them back from the task
// data.
TEST_F(ClanOrderMainViewTest, RewardsPopOneAtATimeAndARefusalClosesItsChests) {
    Seed(250, 1);
    Open();
    Cell(200)->OnCellClick();
    Cell(200)->OnCellClick();  // a quick second tap asks again; the server grants once
    EXPECT_EQ(Claims(), (std::vector<int32_t>{2, 2}));
    Deliver(Reply("game.activity.claim", "task1"));  // another activity's reply: nothing
    EXPECT_TRUE(Lists().empty());
    // The grant, the member ranking's room reward and the refusal of the second tap, together.
    Seed(250, 2);
    // The sync above already marks stage 2 as claimed, so when the refusal is handled later the
    // chest is redrawn as claimed and not as waiting.
    Deliver(Reply("game.activity.claim", "order11"));
    Deliver(Reply("game.activity.claim", "rank10"));
    Deliver(Reply("game.activity.claim", "", 62001));
    // Three replies have arrived but one list is open; the room reward and the refusal wait behind
    // it.
    ASSERT_EQ(Lists().size(), 1u);
    EXPECT_EQ(Lists()[0]->Title, engine::Localization::Get("ui_party_game_general_settle_title_reward"));
    ASSERT_EQ(Lists()[0]->Items.size(), 1u);  // equal items summed
    EXPECT_EQ(Lists()[0]->Items[0].count(), 12);
    EXPECT_TRUE(boxes.empty());
    // Closing the list brings up the room reward, which uses the reward box and not the list.
    Lists()[0]->onCloseAction();
    ASSERT_EQ(boxes, std::vector<std::string>{engine::Localization::Get("label_ui_title_contribution_reward")});
    // With the box closed the refusal is handled. It shows no popup, so the queue runs empty and
    // the number of lists stays at one.
    boxClosers[0]();
    EXPECT_EQ(view->Track().Queue().size(), 0u);
    EXPECT_EQ(Lists().size(), 1u);
    // This is the threshold of the last claimed stage, not the progress of 250.
    EXPECT_EQ(view->ClaimedProgress(), 200);
    EXPECT_EQ(Clip(Cell(200)), "Open_Idle");

    // A refusal alone: the chests opened for it show the task's stages again.
    Seed(350, 2);
    // The same view is set up again on the new data, so the boxes and lists counted so far stay
    // comparable.
    view->Init();
    view->OnSelect();
    Cell(300)->OnCellClick();
    // Already open, although no reply has come yet.
    EXPECT_EQ(Clip(Cell(300)), "Open");
    Deliver(Reply("game.activity.claim", "", 62001));
    // Progress 350 has reached stage 300 and it is still unclaimed, so the chest goes back to the
    // idle loop with its glow and can be tapped again.
    EXPECT_EQ(Clip(Cell(300)), "Idle");
    EXPECT_TRUE(Cell(300)->effectRoot->ActiveSelf());
    // The clan ranking's settlement: a reward box of its own; an undecodable one is dropped.
    ws_proto::GeneralMsgData bad;
    bad.set_event("game.guild.rank.settlement");
    // The code says success, so it is the payload that gets this message dropped: two 0xff bytes
    // are a number cut short, which protobuf cannot parse.
    bad.set_errcode(1);
    bad.set_data("\xff\xff");
    Deliver(bad);
    Deliver(Reply("game.guild.rank.settlement", "order11"));
    // The total of two is the contribution box from before plus this one, so the undecodable
    // message opened none.
    EXPECT_EQ(boxes.back(), engine::Localization::Get("label_ui_title_tournament_reward"));
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ClanOrderMainViewTest, WithoutAnOrderTheTabIsEmptyAndSendsNothing) {
    // The sync holds the member ranking alone, so the tab has a ranking activity but no order to
    // show.
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("rank10", 3, 10)}));
    Open();
    EXPECT_TRUE(view->Track().IsEmpty());
    EXPECT_TRUE(view->rewardAdapter->VisibleCells().empty());
    // Without a track there is no stage to claim: the call returns 0 and sends nothing.
    EXPECT_EQ(view->ClaimUpTo(100), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(view->countDown->text, engine::Localization::Get("ui_activity_common_function_time_finish"));
    // A successful reply that names the order is ignored too, since the tab holds no order it
    // could belong to.
    Deliver(Reply("game.activity.claim", "order11"));
    EXPECT_TRUE(Lists().empty());
}

TEST_F(ClanOrderMainViewTest, ScrollCountdownExchangeAndRoomReward) {
    struct Case {
        int32_t claimed;
        bool scrolled;
    };
    for (const Case& c : {Case{4, true}, Case{1, false}}) {
        SCOPED_TRACE(c.claimed);
        // Six stages make the list longer than its viewport. With four claimed it opens scrolled
        // so that the latest claimed chest, 400, is in sight; with one claimed it stays at the
        // start.
        Seed(450, c.claimed, 6);
        Open();
        EXPECT_EQ(view->rewardAdapter->ScrollOffset() > 0, c.scrolled);
        if (c.scrolled) { EXPECT_NE(Cell(400), nullptr); }
        // Scrolled to cell 3 of 6 the list is at its end: the right arrow hides, the left shows.
        EXPECT_EQ(view->rewardAdapter->leftPageTurnButtonView->ActiveSelf(), c.scrolled);
        EXPECT_EQ(view->rewardAdapter->rightPageTurnButtonView->ActiveSelf(), !c.scrolled);
    }
    EXPECT_EQ(view->scoreInfo->text, "450");
    // The end time 8600 less the current 5000 leaves 3600 seconds.
    EXPECT_EQ(view->countDown->text, TimeKit::TimeLeftFormat(3600));
    // Tasks 1 and 3 are listed; task 2 is left out because its type is not 0.
    ASSERT_EQ(view->ExchangeEntries().size(), 2u);
    EXPECT_EQ(view->items[0]->costIcon->sprite->name, "icon_exchange_a");
    EXPECT_EQ(view->items[1]->costIcon->sprite->name, "icon_exchange_b");
    // Seed gives each exchange task its own id as the reward count, so 3 shows that the second
    // slot holds task 3.
    EXPECT_EQ(view->items[1]->rewardItem->item.count(), 3);
    EXPECT_EQ(view->items[2]->costIcon->sprite, nullptr);  // a slot beyond the entries keeps what it had
    // At the end time: the finished text.
    Seed(450, 1, 3, 5000);
    // The end time equals the current time here, so an activity counts as finished at its last
    // second and not one later.
    Open();
    EXPECT_EQ(view->countDown->text, engine::Localization::Get("ui_activity_common_function_time_finish"));
    // A room reward waiting is claimed on opening.
    sent.clear();
    Seed(450, 1, 3, 8600, 7);
    Open();
    // Although 400 is reached and unclaimed, opening sends no chest claim; the one message is the
    // room reward's, addressed to the ranking activity and carrying the waiting pid.
    ASSERT_EQ(sent.size(), 1u);
    request::ActivityClaimParamReq room;
    ASSERT_TRUE(room.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(room.claimtype(), public_::Claim_Room);
    EXPECT_EQ(room.actid(), "rank10");
    EXPECT_EQ(room.pid(), 7);
}

TEST_F(ClanOrderMainViewTest, TheClanRankingSettlementIsAskedWhileAPeriodWaits) {
    // Both pointers must be set at this point; the base fixture's user data has to provide the
    // clan and its order.
    auto& order = *GameData::User().guildData->guildOrder;
    Seed(100, 0);
    Open();
    EXPECT_TRUE(settlements.empty());
    // The open view watches this value, so the request goes out within the call, without a tick.
    order.canClaimPid.SetValue(4);
    EXPECT_EQ(settlements, std::vector<std::string>{"guild.rank.settlement"});
    order.canClaimPid.SetValue(0);
    // Going back to 0 means that no period is waiting, and nothing more is asked.
    EXPECT_EQ(settlements.size(), 1u);
    // Opened while one waits: asked at once.
    order.canClaimPid.SetValue(5);
    // The old view has just asked for period 5 itself. Clearing the list leaves the one request
    // that the new view makes on opening.
    settlements.clear();
    Open();
    EXPECT_EQ(settlements, std::vector<std::string>{"guild.rank.settlement"});
}

// The dialog keeps its views between showings, so showing it again has to reset the chosen tab,
// the lit button and the visible content together.
TEST_F(ClanOrderMainViewTest, TheDialogOpensOnTheOrderTabEachTime) {
    Seed(250, 1);
    GameObject* root = GameObject::Create("ClanOrderMainDialog");
    made.push_back(root);
    ClanOrderMainDialog* dialog = ClanOrderMainDialog::Build(*root);
    auto context = std::make_shared<ClanOrderContext>();
    dialog->ShowWithContext(context);
    Tick();
    EXPECT_EQ(dialog->SelectedTab(), ClanOrderTab::OrderMain);
    EXPECT_EQ(dialog->tabButtonHub->SelectedIndex(), 0);
    EXPECT_EQ(dialog->orderView->scoreInfo->text, "250");
    // Choosing a tab from code has to move the button hub as well, and it hides the order view's
    // content.
    dialog->SelectTab(ClanOrderTab::Ranking);
    EXPECT_EQ(dialog->tabButtonHub->SelectedIndex(), 1);
    EXPECT_FALSE(dialog->orderView->GetGameObject()->GetComponent<TabContent>()->Shown());
    dialog->ShowWithContext(context);
    EXPECT_EQ(dialog->SelectedTab(), ClanOrderTab::OrderMain);
    EXPECT_TRUE(dialog->orderView->GetGameObject()->GetComponent<TabContent>()->Shown());
}

// The tab buttons: the ranking tab lists the clans (its first page asked for) and counts down the
// ranking period; its members' sub-tab asks for the member ranking; the order tab goes back,
// stopping the ranking's countdown.
TEST_F(ClanOrderMainViewTest, TheTabButtonsSwitchToTheRankingsAndBack) {
    Seed(250, 1);
    // The sender is a singleton with a queue of its own, so requests left from elsewhere are
    // dropped before counting.
    RequestSender::Instance().Reset();
    GameObject* root = GameObject::Create("ClanOrderMainDialog");
    made.push_back(root);
    ClanOrderMainDialog* dialog = ClanOrderMainDialog::Build(*root);
    dialog->ShowWithContext(std::make_shared<ClanOrderContext>());
    // Reads the sender's queue and keeps the two ranking events in the order they were asked for.
    // Earlier requests stay queued, so the expected lists grow from tap to tap.
    auto rankRequests = [] {
        std::vector<std::string> out;
        for (const auto& q : RequestSender::Instance().queue())
            if (q.sendmsgreq().event() == "guild.order.rank" || q.sendmsgreq().event() == "activity.rank")
                out.push_back(q.sendmsgreq().event());
        return out;
    };
    // The two tabs count down under different keys, so the keys tell which tab's countdown is
    // running.
    auto counting = [](const char* key) { return CountDownCenter::DefaultCenter()->HasCountDown(key); };
    // Opening on the order tab asks for no ranking; the lists are loaded when their tab is first
    // shown.
    EXPECT_TRUE(rankRequests().empty());
    ASSERT_TRUE(TapButton(root, "Tabs/RankingTab"));
    EXPECT_EQ(dialog->SelectedTab(), ClanOrderTab::Ranking);
    EXPECT_TRUE(dialog->rankView->GetGameObject()->GetComponent<TabContent>()->Shown());
    EXPECT_EQ(rankRequests(), std::vector<std::string>{"guild.order.rank"});
    EXPECT_TRUE(counting(ClanOrderRankView::kCountDownKey));
    // Leaving the order tab has to stop its countdown, or it would go on updating a hidden view.
    EXPECT_FALSE(counting("clan_order_task_count_down"));
    ASSERT_TRUE(TapButton(root, "Ranking/Tabs/MembersTab"));
    EXPECT_EQ(rankRequests(), (std::vector<std::string>{"guild.order.rank", "activity.rank"}));
    ASSERT_TRUE(TapButton(root, "Tabs/OrderTab"));
    EXPECT_EQ(dialog->SelectedTab(), ClanOrderTab::OrderMain);
    EXPECT_FALSE(counting(ClanOrderRankView::kCountDownKey));
    // Coming back starts the order's countdown again, as the tab is selected anew.
    EXPECT_TRUE(counting("clan_order_task_count_down"));
    RequestSender::Instance().Reset();
}

// Opening the dialog starts the clan order guide's first step while it is due, and the guide's
// dialog is the rules' template.
TEST_F(ClanOrderMainViewTest, OpeningTheDialogStartsTheGuideOnlyWhileItIsDue) {
    // It notes the step and calls both callbacks at once, so the guide does not hang waiting for
    // an answer. It writes through a pointer because the guide manager owns the runner.
    struct Recorder : IGuideRunner {
        std::vector<int32_t>* steps;
        explicit Recorder(std::vector<int32_t>* s) : steps(s) {}
        void RunStep(int32_t step, const GuideAction& done, const GuideAction& finished) override {
            steps->push_back(step);
            if (done) done();
            if (finished) finished();
        }
    };
    Seed(250, 1);
    std::vector<int32_t> steps;
    auto config = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
    // The guide needs a row in the module configuration, stored under its own id, besides the
    // definition that runs its steps.
    auto row = std::make_shared<::Core::Model::ModuleGuide::GuideConfig>();
    row->guideId = int32_t(GuideType::GuildOrder);
    config->guideCfg.Set(row->guideId, row);
    ModuleUnlock::ModuleGuideConfig = config;
    std::vector<std::unique_ptr<GuideDefinition>> rows;
    rows.push_back(std::make_unique<FixedGuideDefinition>(GuideType::GuildOrder, GuideLayer::UI, std::make_unique<Recorder>(&steps)));
    GuideManager::SetDefinitions(std::move(rows));

    GameObject* root = GameObject::Create("ClanOrderMainDialog");
    made.push_back(root);
    ClanOrderMainDialog* dialog = ClanOrderMainDialog::Build(*root);
    auto context = std::make_shared<ClanOrderContext>();
    dialog->ShowWithContext(context);
    // One showing starts one step, the first.
    EXPECT_EQ(steps, std::vector<int32_t>{1});
    // The state is stored under the same guide id; with it set, the second showing adds no step.
    GameData::User().moduleGuide->guideState.SetItem(row->guideId, 1);  // finished
    dialog->ShowWithContext(context);
    EXPECT_EQ(steps, std::vector<int32_t>{1});
    // The manager's runner holds the address of the local steps vector, so it has to be removed
    // before the test ends. The configuration is static and is reset as well.
    GuideManager::SetDefinitions({});
    ModuleUnlock::ModuleGuideConfig.reset();

    // The guide's step and the guide button both find the rules through the dialog pipeline.
    ClanOrderMainDialog::RegisterTemplate();
    // The rules ignore the queue, so they stay out of the stack: the pipeline counts what it loads.
    struct Counting : DefaultDialogPipeline {
        int rules = 0;
        // Counts after loading and by type, so a failed load or a different dialog does not count.
        DialogBase* LoadDialog(std::string_view name) override {
            DialogBase* dialog = DefaultDialogPipeline::LoadDialog(name);
            if (dynamic_cast<ClanOrderGuideDialog*>(dialog)) ++rules;
            return dialog;
        }
        int Rules() const { return rules; }
    };
    auto pipeline = std::make_shared<Counting>();
    // The pipeline has to be in place before the step runs or the button is tapped, because both
    // load their dialog through it.
    DialogUtil::Startup(pipeline);
    engine::LogCapture capture;
    int done = 0;
    // The runner reports the step as done and the guide as finished without waiting for the
    // player, so the counter is at 2 when the call returns.
    ClanOrderGuideRunner().RunStep(1, [&done] { ++done; }, [&done] { ++done; });
    EXPECT_EQ(done, 2);
    // The guide step may have loaded the rules already, so the tap is measured from here and has
    // to add exactly one.
    const int beforeTap = pipeline->Rules();
    ASSERT_TRUE(TapButton(root, "Guide"));
    EXPECT_FALSE(capture.Contains("no find dialog"));
    EXPECT_EQ(pipeline->Rules(), beforeTap + 1);
    // Shown once more directly, to get at the dialog object itself; it goes on the made list so
    // that TearDown destroys it.
    auto* rules = DialogUtil::ShowDialog<ClanOrderGuideDialog>(nullptr, DialogShowOption::ignoreQueue, ClanOrderMainDialog::kGuideDialog);
    ASSERT_TRUE(rules);
    made.push_back(rules->GetGameObject());
    EXPECT_EQ(rules->introContent.size(), 3u);
}

}  // namespace
