// The arena's small widgets, the line-up and match selection dialogs from their packaged
// templates, and the refresh that the request sender gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/RedDotService.h"
#include "game/animals/AnimalListItemData.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/ConfigTables.h"
#include "game/arena/ArenaState.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/items/ResAcqDistribution.h"
#include "game/arena/ui/ArenaEntry.h"
#include "game/arena/ui/ArenaLayoutDialog.h"
#include "game/arena/ui/ArenaMatchSelectionDialog.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/arena/ui/ArenaWidgets.h"
#include "game/kit/ui/SocialWidgets.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/Resource.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/ArenaServer.h"
#include "ui/dialogs/DialogUtil.h"

using sandbox::game::ArenaServer;

namespace {

// The server time at the start of each test. Season ends and recovery times are offsets from it,
// and Run moves the server time on together with the game clock.
constexpr int64_t kNow = 1'700'000'000;

// Gives each test a logged-in player, three arena stages, a hand-driven clock and a countdown
// center. Much of the code under test works on process-wide singletons, so a change there has to
// be put back, here or by the test itself.
class ArenaSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        ArenaState::Reset();
        ArenaBattleService::Reset();
        RequestSender::Instance().Reset();
        RedDotService::Instance().Reset();
        TipManager::Reset();
        GameMessageRouter::Instance().Init();
        // The router needs its target before the login pushes are delivered below, as this is the
        // user record they are applied to.
        GameMessageRouter::Instance().SetTarget(GameData::UserPtr());
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        server.FillUser(GameData::User());
        for (const auto& m : server.LoginPushes()) GameMessageRouter::Instance().OnMessage(m);
        ServerClock::Instance().SetServerTime(kNow);
        TimeKit::SetupServerTimeGetter(&ServerClock::Now);
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
        auto stages = std::make_shared<Core::Model::Arena::ArenaCfgBundle>();
        for (auto [start, end] : std::initializer_list<std::pair<int, int>>{{0, 100}, {100, 300}, {300, -1}}) {
            auto stage = std::make_shared<Core::Model::Arena::ArenaStage>();
            stage->start = start;
            stage->end = end;
            stage->stage = int32_t(stages->arenaStage.size()) + 1;
            stage->iconAsset = "Icon_Arena_Stage_" + std::to_string(stage->stage);
            stages->arenaStage.push_back(stage);
        }
        ArenaState::SetConfig(stages);
        engine::Localization::SetText("en", ArenaTicketDisplayItem::kRecoveryText, "Next in {0}");
        engine::Localization::SetText("en", ArenaCareerView::kFinishedText, "Finished");
        engine::Localization::SetText("en", ArenaCareerView::kWeekText, "Week of {0}");
        centerObject = engine::GameObject::Create("CountDowns");
        centerObject->AddComponent<CountDownCenter>();
    }
    // Dialogs go first, while the countdown center and the game data they were opened on still
    // exist. The player is destroyed before the clock that SetUp saved is set again.
    void TearDown() override {
        DialogUtil::Destroy();
        engine::DestroyImmediate(centerObject);
        ItemStorageSet::Player() = ItemStorageSet();
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        GameMessageRouter::Instance().SetTarget(nullptr);
        ServerClock::Instance().Reset();
        ArenaState::Reset();
        ArenaBattleService::Reset();
        GameData::Reset();
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Moves the game on in small steps, so that tweens, countdowns and re-sends pass through
    // intermediate frames instead of one jump: Run(8.5) is 85 ticks of 0.1. The 1e-6 keeps a sum
    // that falls a hair short of the target from adding an extra tick.
    void Run(double seconds, float step = 0.1f) {
        for (double t = 0; t < seconds - 1e-6; t += step) player_->Tick(step);
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> events;
        for (const auto& req : RequestSender::Instance().queue()) events.push_back(req.sendmsgreq().event());
        return events;
    }
    static void SetTickets(int64_t n) {
        auto item = std::make_shared<Core::Model::Component::Item::Item>();
        item->id = 46;
        item->type = 1;
        item->count = n;
        GameData::User().baseData->items.SetItem(ArenaState::kTicketKey, item);
    }
    static engine::ui::Text* Label(const char* name, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        go->AddComponent<engine::ui::RectTransform>();
        return go->AddComponent<engine::ui::Text>();
    }
    // Looks up a component by its path under root, such as "Ticket/Count", so a renamed template
    // object breaks these tests. A path that names no object gives null.
    template <class T>
    static T* Find(engine::GameObject* root, const char* path) {
        engine::Transform* t = root->GetTransform()->Find(path);
        return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
    }

    ArenaServer server;
    engine::GameObject* centerObject = nullptr;
    std::shared_ptr<engine::IClock> saved_;
    // Reset by hand in TearDown, because member destructors run only after TearDown, when the
    // saved clock is already back.
    std::unique_ptr<engine::Player> player_;
};

// The bar is (score - start) / (end - start) in the stage of the new score. For 150 to 240 in
// [100, 300) that is 50 / 200 = 0.25 at the start and 140 / 200 = 0.7 at the end. From 10 to -5
// the bar is empty at once, although 10 alone would give 0.1, because the new score decides the
// stage.
TEST_F(ArenaSelectionTest, AnimateChangeCountsInTheNewStage) {
    struct Case {
        int32_t from, to;
        float startBar;  // at once
        float endBar;
        const char* endText;
    };
    // Into the top stage the bar is full at once; inside a stage it runs from where it stands and
    // ends on the new score (240 is 0.7 of [100, 300), a float just below it); no stage: empty.
    for (const Case& c : {Case{290, 315, 1.f, 1.f, "315"}, Case{150, 240, 0.25f, 0.7f, "240"}, Case{20, 99, 0.2f, 0.99f, "99"},
                          Case{10, -5, 0.f, 0.f, "-5"}}) {
        SCOPED_TRACE(c.to);
        ArenaStageItem item;
        const auto change = ArenaScoreChange::Between(c.from, c.to);
        item.ShowChangeStart(change, true);
        auto sequence = item.AnimateChange(change);
        ASSERT_TRUE(sequence);
        EXPECT_NEAR(sequence->Duration(), ArenaStageItem::kChangeDuration, 1e-6);
        EXPECT_NEAR(item.sliderValue, c.startBar, 1e-5);
        Run(0.5);
        EXPECT_FALSE(sequence->IsActive());
        EXPECT_NEAR(item.sliderValue, c.endBar, 1e-5);
        EXPECT_EQ(item.sliderText, c.endText);  // the bare number, never "{0}/{1}"
    }
    // The top stage's count passes the scores between.
    ArenaStageItem item;
    auto change = ArenaScoreChange::Between(290, 315);
    item.AnimateChange(change);
    std::vector<std::string> seen;
    // Thirty ticks of 1/60 are half a second, enough for the whole change. Only a text that
    // differs from the last one is kept, so seen holds the values the count passed through, not
    // one entry per frame.
    for (int i = 0; i < 30; ++i) {
        player_->Tick(1.f / 60);
        if (!item.sliderText.empty() && (seen.empty() || seen.back() != item.sliderText)) seen.push_back(item.sliderText);
    }
    EXPECT_EQ(item.sliderValue, 1.f);
    EXPECT_GT(seen.size(), 5u);
    EXPECT_EQ(seen.back(), "315");
    // Compared as numbers, since as text "99" would sort after "100". Equal neighbours were not
    // stored, so sorted here means that the count rises at each step.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return std::stoi(a) < std::stoi(b); }));
}

// One widget goes through all the states, and each block starts from what the previous one left
// behind, so their order matters.
TEST_F(ArenaSelectionTest, TicketCounterCountsDownOnlyBelowTheLimit) {
    ArenaState::ArenaInfo().ticketLimitCnt = 5;
    auto* go = engine::GameObject::Create("Tickets");
    auto* tickets = go->AddComponent<ArenaTicketDisplayItem>();
    tickets->ticketCountText = Label("Count", go->GetTransform());
    tickets->ticketRecoverTimeText = Label("Recover", go->GetTransform());
    auto* center = CountDownCenter::DefaultCenter();
    ASSERT_NE(center, nullptr);

    SetTickets(5);
    tickets->RefreshAll();
    ArenaState::ArenaData().ticketRecoverTime.SetValue(kNow + 90);  // heard, but hidden at the limit
    EXPECT_EQ(tickets->ticketCountText->text, "5/5");
    EXPECT_FALSE(tickets->ticketRecoverTimeText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(center->HasCountDown(tickets->countDownKey));

    SetTickets(3);  // the storages tell it
    EXPECT_EQ(tickets->ticketCountText->text, "3/5");
    EXPECT_TRUE(tickets->ticketRecoverTimeText->GetGameObject()->ActiveSelf());
    tickets->RefreshAll();
    EXPECT_TRUE(center->HasCountDown(tickets->countDownKey));
    // The recovery time set while the label was hidden counts now. No tick has run yet, so the
    // server time is still kNow and the full 90 seconds show.
    EXPECT_EQ(tickets->ticketRecoverTimeText->text, "Next in " + TimeKit::TimeLeftFormat(90));
    Run(91, 0.5f);
    EXPECT_FALSE(tickets->ticketRecoverTimeText->GetGameObject()->ActiveSelf());  // 0 hides it

    // A recovery time already passed reads as 0, never a negative time.
    tickets->ticketRecoverTimeText->GetGameObject()->SetActive(true);
    ArenaState::ArenaData().ticketRecoverTime.SetValue(kNow - 30);
    EXPECT_FALSE(tickets->ticketRecoverTimeText->GetGameObject()->ActiveSelf());

    // The arena's sync redraws it with the server's limit.
    ArenaState::ArenaInfo().ticketLimitCnt = 6;
    tickets->RefreshAll();
    EXPECT_EQ(tickets->ticketCountText->text, "3/6");
    // Counted so that a login without the sync message cannot slip through the loop with nothing
    // tested.
    int syncs = 0;
    for (const auto& m : server.LoginPushes())
        if (m.event() == ArenaState::kSyncEvent) {
            GameMessageRouter::Instance().OnMessage(m);
            ++syncs;
        }
    ASSERT_EQ(syncs, 1);
    EXPECT_EQ(tickets->ticketCountText->text, "3/" + std::to_string(ArenaServer::kTicketLimit));

    // The key is written out below because tickets points to a destroyed component from here on.
    // Destroying it has to remove its countdown and its listeners; a listener left behind would
    // run on the dead component when SetTickets fires.
    engine::DestroyImmediate(go);
    EXPECT_FALSE(center->HasCountDown("ArenaTicketCountDown"));
    SetTickets(2);  // no listener left behind
}

// Banners with the same end time join one countdown under a fixed key, so the center holds one
// timer with two listeners. A different end time restarts that timer.
TEST_F(ArenaSelectionTest, CareerBannersShareOneCountdownUntilTheEndChanges) {
    auto banner = [this](const char* name) {
        auto* go = engine::GameObject::Create(name);
        auto* view = go->AddComponent<ArenaCareerView>();
        view->careerIcon = go->AddComponent<engine::ui::Image>();
        view->careerNameText = Label("Name", go->GetTransform());
        view->endTimeText = Label("End", go->GetTransform());
        return view;
    };
    auto* center = CountDownCenter::DefaultCenter();
    ArenaCareerView* first = banner("First");
    first->SetData({2, kNow + 3600});
    EXPECT_EQ(first->careerIcon->sprite->name, "Icon_Careers_2_outline");
    EXPECT_EQ(first->careerNameText->text.rfind("Week of ", 0), 0u);
    EXPECT_EQ(first->endTimeText->text, TimeKit::TimeLeftFormat(3600));
    engine::Localization::SetText("en", ArenaCareerView::kWeekDescText, "About {0}");
    engine::Localization::SetText("en", "label_ui_resource_2", "Speed");
    EXPECT_EQ(first->DescText(), "About Speed");  // the icon's bubble
    ArenaCareerView* second = banner("Second");
    second->SetData({2, kNow + 3600});
    ASSERT_TRUE(center->HasCountDown(ArenaCareerView::kCountDownKey));
    EXPECT_EQ(center->Find(ArenaCareerView::kCountDownKey)->ListenerCount(), 2);

    // A new season end restarts the shared countdown for it.
    Run(10, 0.5f);
    // Ten seconds have gone by, so the server time is kNow + 10 and 50 seconds remain. Running 51
    // more passes the end.
    second->SetData({2, kNow + 60});
    EXPECT_EQ(second->endTimeText->text, TimeKit::TimeLeftFormat(50));
    Run(51, 0.5f);
    EXPECT_EQ(second->endTimeText->text, "Finished");

    struct Case {
        int64_t end;
        const char* text;
        bool countdown;
    };
    // Passed: finished; no end (-1 or 0): no time at all.
    for (const Case& c : {Case{kNow - 5, "Finished", true}, Case{-1, "", false}, Case{0, "", false}}) {
        SCOPED_TRACE(c.end);
        // Clears the countdown left by the earlier banners or the previous case, so that
        // HasCountDown below tells about this case alone.
        center->StopAllCountDown();
        ArenaCareerView* view = banner("Case");
        view->SetData({1, c.end});
        EXPECT_EQ(view->endTimeText->text, c.text);
        EXPECT_EQ(center->HasCountDown(ArenaCareerView::kCountDownKey), c.countdown);
        engine::DestroyImmediate(view->GetGameObject());
    }
    engine::DestroyImmediate(first->GetGameObject());
    engine::DestroyImmediate(second->GetGameObject());
}

// The plus sign goes by the record's index, not by the visible row: index 0 shows "12", later
// gains show "+5", and losses bring their own minus. A 0 makes no row but still takes up its
// index.
TEST_F(ArenaSelectionTest, ScoreTipRowsSkipZeroAndSignLaterGains) {
    engine::Template::Register("TestScoreRow", [](engine::GameObject& root) {
        auto* item = root.AddComponent<ArenaScoreDescItem>();
        item->desc = Label("Desc", root.GetTransform());
        item->score = Label("Score", root.GetTransform());
    });
    auto* go = engine::GameObject::Create("Tip");
    auto* tip = go->AddComponent<ArenaScoreDescTip>();
    tip->itemTemplate = engine::Template::Get("TestScoreRow");
    struct Case {
        std::vector<ResAcqDistribution> records;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {{{"base", "", 12}, {"bonus", "", 5}, {"none", "", 0}, {"loss", "", -3}}, {"base 12", "bonus +5", "loss -3"}},
        {{{"none", "", 0}, {"later", "", 7}}, {"later +7"}},  // index 0 is skipped, the sign stays
        {{{"loss", "", -4}}, {"loss -4"}},
        {{}, {}},
    };
    // One tip serves all cases, from three rows down to none. Rows() lists those in use while
    // RowsMade() counts those built, so it stays at 3, the most that one case needs.
    for (const auto& c : cases) {
        tip->Refresh(c.records);
        std::vector<std::string> rows;
        for (ArenaScoreDescItem* row : tip->Rows()) rows.push_back(row->desc->text + " " + row->score->text);
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(tip->RowsMade(), 3u);  // rows are reused
    engine::DestroyImmediate(go);
}

// The number adds two sources: a guide without a state counts 1 and a reward in state 1 counts 1,
// giving 2. State 2 takes the reward's share away, setting the guide state takes the other, and at
// 0 the dot hides.
TEST_F(ArenaSelectionTest, ArenaButtonDotShowsTheSumOfGuideAndReward) {
    auto* button = engine::GameObject::Create("ArenaButton");
    auto* dot = engine::GameObject::Create("Dot", button->GetTransform());
    Label("Num", dot->GetTransform());
    auto* instance = button->AddComponent<RedDotInstance>();
    instance->redDotUI = dot;
    GameData::User().moduleGuide->guideState.Remove(ArenaEntry::kArenaGuide);
    ArenaState::ArenaInfo().rwdState.SetValue(1);
    auto& entry = *engine::GameObject::Create("ArenaEntry")->AddComponent<ArenaEntry>();
    entry.redDot = instance;
    // Comes after redDot is assigned and the state prepared, as the button is tied to its node by
    // this call. Later changes reach the dot through SetValue and SetItem, without another call on
    // the entry.
    entry.OnModuleEnabled();
    EXPECT_EQ(instance->Node(), RedDotPaths::Arena);
    EXPECT_TRUE(dot->ActiveSelf());
    EXPECT_EQ(dot->GetComponentInChildren<engine::ui::Text>(true)->text, "2");
    ArenaState::ArenaInfo().rwdState.SetValue(2);
    EXPECT_EQ(dot->GetComponentInChildren<engine::ui::Text>(true)->text, "1");
    GameData::User().moduleGuide->guideState.SetItem(ArenaEntry::kArenaGuide, 1);
    EXPECT_FALSE(dot->ActiveSelf());
    entry.OnModuleDisabled();
    engine::DestroyImmediate(button);
}

// isRefreshing blocks a second request until the first one ends, also when it ends without an
// answer. Otherwise one lost reply would leave the refresh blocked for the life of the panel.
TEST_F(ArenaSelectionTest, RefreshGivenUpBySenderCanBeAskedAgain) {
    {
        ArenaMatchSelectionPanel panel;
        panel.Init([] {});
        panel.OnRefresh();
        panel.OnRefresh();
        EXPECT_EQ(Sent(), std::vector<std::string>{"arena.refresh.match.list"});
        // The sender gives up between 8.5 and 9.5 seconds: the panel is still refreshing at the
        // first check and released at the second. A change to the retry timing moves these
        // numbers.
        Run(8.5);
        EXPECT_TRUE(panel.isRefreshing);  // still being sent
        Run(1);
        EXPECT_FALSE(panel.isRefreshing);  // three unanswered sends: given up
        panel.OnRefresh();
        EXPECT_TRUE(panel.isRefreshing);
        EXPECT_EQ(Sent().size(), 2u);
    }
    // The panel closed before the sender gave up: nothing runs on it.
    RequestSender::Instance().Reset();
    {
        // Leaves the scope with its request still open. The ten seconds below outlast the retries,
        // so the sender gives up when the panel is gone and must not touch it. There is no value
        // to compare; getting to the end without a crash is the result.
        ArenaMatchSelectionPanel panel;
        panel.OnRefresh();
    }
    Run(10);
    RequestSender::Instance().Reset();
    SUCCEED();
}

TEST_F(ArenaSelectionTest, MatchSelectionDialogFromItsTemplate) {
    ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kMatchSelectionDialog));
    ArenaState::ArenaInfo().ticketLimitCnt = 5;
    SetTickets(1);
    auto* dialog = DialogUtil::ShowDialog<ArenaMatchSelectionDialog>(nullptr);
    ASSERT_NE(dialog, nullptr);
    engine::GameObject* root = dialog->GetGameObject();
    EXPECT_EQ(Find<engine::ui::Text>(root, "Ticket/Count")->text, "1/5");
    EXPECT_EQ(Find<engine::ui::Text>(root, "Power")->text, dialog->arenaMatchSelectionPanel.powerText);
    auto cards = dialog->arenaMatchSelectionPanel.Cards();
    const auto& list = ArenaState::ArenaData().matchList;
    ASSERT_EQ(cards.size(), size_t(list.Count()));
    ASSERT_GT(cards.size(), 0u);
    const auto& first = *list[0];
    EXPECT_EQ(cards[0]->userName->nameText->text, first.name.value_or(""));
    EXPECT_EQ(cards[0]->powerLevel->powerNum->text, std::to_string(first.playerPower));
    EXPECT_EQ(cards[0]->userStageItem.scoreText, std::to_string(first.playerScore));
    // The card's badge on screen: the stage icon and the opponent's score.
    engine::GameObject* card = cards[0]->GetGameObject();
    EXPECT_EQ(Find<engine::ui::Text>(card, "Stage/Score")->text, std::to_string(first.playerScore));
    EXPECT_TRUE(Find<engine::ui::Image>(card, "Stage/Icon")->sprite);

    // The list shrinks: the extra cards hide.
    auto kept = list[0];
    // kept is a second shared pointer to the opponent, so the object outlives the Clear. Cards()
    // is read again without any refresh call: the panel has to follow the list by itself.
    ArenaState::ArenaData().matchList.Clear();
    ArenaState::ArenaData().matchList.Add(kept);
    cards = dialog->arenaMatchSelectionPanel.Cards();
    EXPECT_EQ(cards.size(), 1u);

    // The refresh button, then a tap on the card: the dialog closes and one battle starts.
    Find<engine::ui::Button>(root, "Buttons/Refresh")->onClick.Invoke();
    Find<engine::ui::Button>(root, "Buttons/Refresh")->onClick.Invoke();
    // The tap goes through the card's button, as on screen, and the direct OnClick after it is the
    // second pick. Only one start may be queued, since a start costs a ticket.
    cards[0]->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();
    cards[0]->OnClick();  // a second quick pick
    auto sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "arena.refresh.match.list"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "arena.battle.start"), 1);
    for (const auto& req : RequestSender::Instance().queue())
        if (req.sendmsgreq().event() == "arena.battle.start") {
            request::ArenaBattleStartReq start;
            ASSERT_TRUE(start.ParseFromString(req.sendmsgreq().data()));
            EXPECT_EQ(start.otherid(), kept->userId.value_or(""));
        }
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ArenaMatchSelectionDialog>());
}

TEST_F(ArenaSelectionTest, LayoutDialogShowsCareerAndPowerAndClosesOnSave) {
    ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kLayoutDialog));
    auto animal = std::make_shared<Core::Model::Animal::AnimalData>();
    animal->id = 7;
    animal->modelId = 1007;
    animal->power.SetValue(12345);
    GameData::User().animal->animalMap[7] = animal;
    ArenaState::ArenaInfo().mainCareerType = 3;
    ArenaState::ArenaInfo().arenaPeriod->offTime = kNow + 7200;
    auto* dialog = DialogUtil::ShowDialog<ArenaLayoutDialog>(nullptr);
    ASSERT_NE(dialog, nullptr);
    engine::GameObject* root = dialog->GetGameObject();
    EXPECT_EQ(Find<engine::ui::Image>(root, "Career/Icon")->sprite->name, "Icon_Careers_3_outline");
    EXPECT_EQ(Find<engine::ui::Text>(root, "Career/EndTime")->text, TimeKit::TimeLeftFormat(7200));
    EXPECT_EQ(Find<engine::ui::Text>(root, "Power")->text, dialog->layoutView.PowerText());
    EXPECT_TRUE(dialog->layoutView.render) << "the packaged dialog names its 3D line-up";

    auto* save = Find<engine::ui::Button>(root, "Buttons/Save");
    // Empty line-up: the toast, nothing sent, still open.
    for (int32_t id : std::vector<int32_t>(dialog->layoutView.Slots()))
        if (id) dialog->layoutView.OnCardClick(id);
    // The loop above clicks out each filled slot (0 marks an empty one). It runs over a copy of
    // Slots(), because OnCardClick changes the line-up while the loop is reading it.
    save->onClick.Invoke();
    EXPECT_EQ(TipManager::Shown.back(), ArenaLayoutView::kLayoutEmpty);
    EXPECT_TRUE(Sent().empty());
    dialog->layoutView.OnCardClick(7);
    EXPECT_EQ(Find<engine::ui::Text>(root, "Power")->text, "12.3K");  // the short count form
    save->onClick.Invoke();
    EXPECT_EQ(Sent(), std::vector<std::string>{"arena.save.layout"});
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ArenaLayoutDialog>());
}

// Animal 8 leads on rarity 2 in spite of star 0. Of the rest, 9 and 7 both have star 2 and model
// 1009 goes before 1007; 10 has star 1 and comes last although it shares model 1009.
TEST_F(ArenaSelectionTest, LineUpCardsComeRarityFirst) {
    // The fixture does not reset this shared table, so the test puts it back at the end. Keep
    // fatal ASSERTs out of the body: they return early and would skip that.
    auto saved = ConfigTables::Res;
    ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
    auto& animals = GameData::User().animal->animalMap;
    animals.Clear();
    struct Row {
        int32_t id, model, star, rarity;
    };
    for (const Row& r : {Row{7, 1007, 2, 0}, Row{8, 1008, 0, 2}, Row{9, 1009, 2, 0}, Row{10, 1009, 1, 0}}) {
        auto animal = std::make_shared<Core::Model::Animal::AnimalData>();
        animal->id = r.id;
        animal->modelId = r.model;
        animal->star = r.star;
        animals[r.id] = animal;
        auto assets = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        assets->rarity = r.rarity;
        ConfigTables::Res->assetsModel.Set(r.model, assets);
    }
    ArenaLayoutView view;
    view.Init(ArenaLayoutContext::FromPlayer(nullptr));
    std::vector<int32_t> order;
    for (const auto& card : view.Cards()) order.push_back(card->Animal->id);
    // Rarity, then star, model id and animal id, each descending.
    EXPECT_EQ(order, (std::vector<int32_t>{8, 9, 7, 10}));
    ConfigTables::Res = saved;
}

}  // namespace
