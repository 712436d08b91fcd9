// The arena hub, line-up, match selection and season end on the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Graphic.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/StageDisplay.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "engine/ai/BehaviourTree.h"
#include "game/items/ItemStorageAccess.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/app/PushRouter.h"
#include "engine/audio/SoundGroups.h"
#include "engine/render/RenderSettings.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/RedDotService.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/arena/ArenaState.h"
#include "game/app/ConditionService.h"
#include "game/guide/GuideManager.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/kit/AudioController.h"
#include "engine/core/Scene.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/Shop.h"
#include "game/app/SceneLoader.h"
#include "game/arena/ArenaGame.h"
#include "game/arena/ui/ArenaScene.h"
#include "game/homeland/MapCreator.h"
#include "game/survival/CropResProgressEntity.h"
#include "game/survival/ElementManager.h"
#include "game/survival/MapEntity.h"
#include "game/arena/ui/ArenaRoad.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/arena/ui/ArenaCompleteDialog.h"
#include "game/arena/ui/ArenaDialogs.h"
#include "game/arena/ui/ArenaWidgets.h"
#include "game/arena/ui/ArenaEntry.h"
#include "game/animals/AnimalListItemData.h"
#include "game/arena/ui/ArenaLayoutView.h"
#include "game/arena/ui/ArenaMatchSelectionPanel.h"
#include "model/Animal.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "model/Element.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "sandbox/game/ArenaServer.h"
#include "ui/dialogs/DialogUtil.h"
#include <functional>
#include "tests/ui/TapButton.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "engine/assets/TemplateData.h"
#include "game/arena/ui/ArenaStageRewardInfoDialog.h"
#include "game/arena/ui/ArenaBattleReportDialog.h"
#include "game/arena/ui/ArenaGuideDialogs.h"
#include "game/arena/ui/ArenaLayoutDialog.h"
#include "game/arena/ui/ArenaMatchSelectionDialog.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/homeland/MapCreator.h"
#include "game/arena/ui/ArenaRankPlayerItem.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/ranks/ui/RankOsaPanel.h"

using sandbox::game::ArenaServer;

namespace {

// The fixture joins three parts: a player on a manual clock, a sandbox server and the client's
// static services. Requests gather in the RequestSender queue until a test calls Answer, so a test
// can look at the state between a request and its reply. Time moves only through ticks of player_.
class ArenaHubTest : public ::testing::Test {
protected:
    // The order matters. The clock is saved before the player brings in its own; the message
    // router is aimed at the user before the login pushes are delivered; the canvas is created
    // once the player's world exists. The server time set here is the reference for tests that
    // move a season's end one second into the past.
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        ArenaState::Reset();
        ArenaBattleService::Reset();
        RequestSender::Instance().Reset();
        RedDotService::Instance().Reset();
        TipManager::Reset();
        AudioController::Instance().played.clear();
        GameMessageRouter::Instance().Init();
        GameMessageRouter::Instance().SetTarget(GameData::UserPtr());
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        engine::Template::Register("Dialog/ArenaRankDialog", [](engine::GameObject& root) { root.AddComponent<ArenaRankDialog>(); });
        engine::Template::Register("Dialog/ArenaSeasonEndDialog",
                                   [](engine::GameObject& root) { root.AddComponent<ArenaSeasonEndDialog>(); });
        engine::Localization::SetText("en", ArenaRankDialog::kStreakText, "Streak {0}");
        server.FillUser(GameData::User());
        for (const auto& m : server.LoginPushes()) GameMessageRouter::Instance().OnMessage(m);
        ServerClock::Instance().SetServerTime(1'700'000'000);
        canvas = engine::GameObject::Create("Canvas")->AddComponent<CoreGameCanvas>();
        HomelandContext::Canvas = canvas;
    }
    // The canvas pointer is dropped first because the canvas goes with the player's world. The
    // player is destroyed after the services have been reset, and the saved clock comes back last.
    void TearDown() override {
        HomelandContext::Canvas = nullptr;
        DialogUtil::Destroy();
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
    // Ticks until the requested time is covered. The small margin absorbs rounding in the added
    // steps, which could otherwise cost an extra tick. Run(1.0 / 60) makes one tick and Run(0.5)
    // makes 30.
    void Run(double seconds, float step = 1.f / 60) {
        for (double t = 0; t < seconds - 1e-6; t += step) player_->Tick(step);
    }
    // Lists the events of the requests still queued, oldest first, without removing them. The list
    // shrinks when Answer or a Reset empties the queue.
    std::vector<std::string> Sent() const {
        std::vector<std::string> events;
        for (const auto& req : RequestSender::Instance().queue()) events.push_back(req.sendmsgreq().event());
        return events;
    }
    // The queued requests answered by the sandbox and delivered (record changes included).
    void Answer() {
        // The queue is copied and emptied before anything is delivered, because handling a reply
        // may queue new requests. Those stay for the next Answer instead of disturbing this loop.
        auto queue = RequestSender::Instance().queue();
        RequestSender::Instance().Reset();
        for (const auto& req : queue) {
            auto out = server.Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data());
            // Record changes go out ahead of the replies, so a reply's handler already sees the
            // updated user data, such as a new ticket count.
            if (!out.changes.empty()) {
                protocol::UserDataSync sync;
                for (const auto& item : out.changes) *sync.add_data_change_list() = item;
                ws_proto::GeneralMsgData m;
                m.set_event("game.arena.change");
                m.set_datachange(sync.SerializeAsString());
                GameMessageRouter::Instance().OnMessage(m);
            }
            for (const auto& m : out.messages) GameMessageRouter::Instance().OnMessage(m);
        }
    }
    static std::shared_ptr<Core::Model::Animal::AnimalData> Animal(int32_t id, int32_t power) {
        auto a = std::make_shared<Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = 1000 + id;
        a->power.SetValue(power);
        return a;
    }

    ArenaServer server;
    CoreGameCanvas* canvas = nullptr;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

// Ending the season leaves a reward to claim, which the client learns from a second round of login
// pushes. Opening the hub sends the claim, and the claim's reply puts the season end dialog on top
// of the hub.
TEST_F(ArenaHubTest, HubHidesTheMainUiClaimsOnceAndOpensTheSeasonEnd) {
    server.EndSeason();
    for (const auto& m : server.LoginPushes()) GameMessageRouter::Instance().OnMessage(m);
    ASSERT_EQ(ArenaState::ArenaInfo().rwdState.Value(), 1);
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>());
    ASSERT_TRUE(hub);
    EXPECT_EQ(canvas->calls.back(), "SetHidden(true)");
    EXPECT_TRUE(hub->startBtnShown);
    EXPECT_FALSE(hub->winStreakShown);
    auto sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "arena.period.reward.claim"), 1);
    // A reopened hub before the reply claims nothing more.
    ArenaState::ArenaInfo().rwdState.SetValue(0);
    // Setting the state to 0 and back to 1 notifies the watchers again while the claim is still
    // unanswered. The count of one shows that the request in flight holds back a second claim.
    ArenaState::ArenaInfo().rwdState.SetValue(1);
    sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "arena.period.reward.claim"), 1);
    Answer();
    EXPECT_TRUE(hub->selfRowShown);  // the season list's reply
    ASSERT_FALSE(DialogUtil::Stack().empty());
    auto* end = dynamic_cast<ArenaSeasonEndDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->rewards.size(), 1u);
    EXPECT_EQ(server.ClaimsGranted(), 1);
    hub->Close();
    EXPECT_EQ(canvas->calls.back(), "SetHidden(false)");
}

TEST_F(ArenaHubTest, StreakTipFightButtonAndTheRewardAndGuideDots) {
    auto& data = ArenaState::ArenaData();
    data.arenaPeriodInfo.Find(data.lastPid.Value())->get()->streakCnt.SetValue(2);
    // The end lies one second before the server time set in SetUp. The season therefore counts as
    // over, and the hub opens without its fight button.
    ArenaState::ArenaInfo().arenaPeriod->offTime = 1'700'000'000 - 1;  // past the season's off time
    ArenaTemplates::RegisterTypes();
    ASSERT_TRUE(engine::TemplateData::RegisterPackaged(ArenaTemplates::kRankDialog));
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>());
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->winStreakShown);
    EXPECT_EQ(hub->tipsText, "Streak 2");
    EXPECT_FALSE(hub->startBtnShown);
    // The packaged hub shows them: the tip with its label, no fight button to tap.
    ASSERT_TRUE(hub->winStreakTips);
    EXPECT_TRUE(hub->winStreakTips->ActiveSelf());
    EXPECT_EQ(hub->tipsLabel->text, "Streak 2");
    EXPECT_FALSE(hub->startBtn->ActiveSelf());
    EXPECT_FALSE(TapButton(hub->GetGameObject(), "Fight"));

    auto& entry = *engine::GameObject::Create("ArenaEntry")->AddComponent<ArenaEntry>();
    // Enabling the entry makes it watch two sources that each add one to the arena's red dot: an
    // unfinished guide and a reward waiting. The count goes 1, 2 with the reward, and back to 1
    // once the guide is finished.
    entry.OnModuleEnabled();
    EXPECT_EQ(RedDotService::Instance().GetCount(RedDotPaths::Arena), 1);  // the guide is not finished
    ArenaState::ArenaInfo().rwdState.SetValue(1);
    EXPECT_EQ(RedDotService::Instance().GetCount(RedDotPaths::Arena), 2);
    GameData::User().moduleGuide->guideState.SetItem(ArenaEntry::kArenaGuide, 1);
    EXPECT_EQ(RedDotService::Instance().GetCount(RedDotPaths::Arena), 1);
    entry.OnModuleDisabled();
    // The reward disappears, yet the count stays at 1, because the disabled entry no longer
    // listens. A watcher left behind would bring it to 0.
    ArenaState::ArenaInfo().rwdState.SetValue(0);
    EXPECT_EQ(RedDotService::Instance().GetCount(RedDotPaths::Arena), 1);  // no longer watched
}

// The packaged hub's rank pages, tab bars, own row, ticket counter and career, reached by tapping.
TEST_F(ArenaHubTest, ThePackagedHubShowsItsRankPagesOwnRowTicketsAndCareer) {
    ArenaTemplates::RegisterTypes();
    ASSERT_TRUE(engine::TemplateData::RegisterPackaged(ArenaTemplates::kRankDialog));
    ArenaState::ArenaInfo().mainCareerType = 3;
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>(), DialogShowOption::kStack);
    ASSERT_TRUE(hub);
    player_->Tick(1.f / 60);  // the lists start on their first frame, before any answer comes
    ASSERT_TRUE(hub->tabButtonHub && hub->selfContent && hub->arenaTicketDisplayItem && hub->arenaCareer);
    EXPECT_EQ(hub->arenaTicketDisplayItem->ticketCountText->text, "5/5");  // the sandbox's 5 of 5
    EXPECT_EQ(hub->arenaCareer->careerType, 3);
    auto* root = hub->GetTransform();
    // Looks a page up by its path and asks its TabContent whether it is shown. The path must
    // exist, since the result of Find is followed unchecked.
    auto shown = [root](const char* page) { return root->Find(page)->GetGameObject()->GetComponent<TabContent>()->Shown(); };
    EXPECT_EQ(hub->tabButtonHub->SelectedIndex(), 0);
    EXPECT_TRUE(shown("Pages/Season"));
    EXPECT_FALSE(shown("Pages/World"));
    ASSERT_NE(hub->seasonPanel.osaPanel, nullptr);
    EXPECT_EQ(hub->seasonPanel.osaPanel->GetTransform(), root->Find("Pages/Season/List"));
    auto sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "arena.stage.rank"), sent.end());
    // The own row stays hidden until the season list's reply brings its data, so it is checked on
    // both sides of Answer.
    EXPECT_FALSE(hub->selfContent->GetGameObject()->ActiveSelf());
    Answer();
    EXPECT_TRUE(hub->selfContent->GetGameObject()->ActiveSelf());  // the season list's reply
    EXPECT_TRUE(hub->selfContent->IsSelf());
    EXPECT_FALSE(hub->selfContent->playerName->text.empty());
    {
        // A list row: its clan part only with a clan, and a tap opens the player's information.
        for (int i = 0; i < 3; ++i) player_->Tick(1.f / 60);
        ASSERT_NE(hub->seasonPanel.osaPanel, nullptr);
        // The list gives null for a row that is not visible, and the next line allows for that.
        // The holder's type is known from the list, while the cell's type is checked with a
        // dynamic cast.
        auto* holder = static_cast<RankRowHolder<response::RankUserInfo>*>(hub->seasonPanel.osaPanel->GetBaseItemViewsHolderIfVisible(0));
        auto* row = holder ? dynamic_cast<ArenaRankPlayerItem*>(holder->cell) : nullptr;
        ASSERT_TRUE(row);
        ASSERT_FALSE(row->userId.empty());
        ASSERT_TRUE(row->clanInfo && row->playerIcon);
        EXPECT_FALSE(row->clanInfo->ActiveSelf());  // the sandbox's players have no clan
        EXPECT_FALSE(row->stageShown) << "the season list's rows carry no stage badge";
        // The dialog below is a local class, which cannot use the automatic variables of the
        // function around it, so the record is static. Being static it outlives the test body,
        // hence the clear before use.
        static std::vector<std::string> opened;
        opened.clear();
        struct Info : DialogBase {
            void ShowWithContext(std::shared_ptr<DialogContext> c) override {
                auto info = std::dynamic_pointer_cast<PlayerInfoContext>(c);
                opened.push_back(info ? info->UserId : "?");
            }
        };
        engine::Template::Register("Dialog/PlayerInfoDialog", [](engine::GameObject& r) { r.AddComponent<Info>(); });
        // The empty path taps the row object itself, not a child of it.
        ASSERT_TRUE(TapButton(row->GetGameObject(), ""));
        EXPECT_EQ(opened, std::vector<std::string>{row->userId});
    }

    struct Case {
        const char* tab;
        const char* event;   // the list request the tap starts
        const char* page;    // shown after the tap
    };
    // The cases depend on their order: the clan tab lies inside the world page, which the first
    // tap brings up. Each pass answers its request before the next tap, so the next event found in
    // the queue comes from that tap.
    const Case cases[] = {
        {"Tabs/World", "arena.rank", "Pages/World/Players"},
        {"Pages/World/Tabs/Clans", "arena.guide.rank", "Pages/World/Clans"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(TapButton(hub->GetGameObject(), c.tab)) << c.tab;
        sent = Sent();
        EXPECT_NE(std::find(sent.begin(), sent.end(), c.event), sent.end()) << c.tab;
        EXPECT_TRUE(shown(c.page)) << c.tab;
        Answer();
    }
    EXPECT_EQ(hub->currentTab, ArenaRankTab::ArenaWorld);
    EXPECT_FALSE(shown("Pages/Season"));
    ASSERT_NE(hub->worldPanel.worldGuildRankPanel.osaPanel, nullptr);
    {
        // The world list's rows show the stage badge of their score.
        ASSERT_TRUE(TapButton(hub->GetGameObject(), "Pages/World/Tabs/Players"));
        for (int i = 0; i < 3; ++i) player_->Tick(1.f / 60);
        ASSERT_NE(hub->worldPanel.worldRankPlayerPanel.osaPanel, nullptr);
        auto* holder = static_cast<RankRowHolder<response::RankUserInfo>*>(
            hub->worldPanel.worldRankPlayerPanel.osaPanel->GetBaseItemViewsHolderIfVisible(0));
        auto* row = holder ? dynamic_cast<ArenaRankPlayerItem*>(holder->cell) : nullptr;
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->stageShown);
        auto* stage = row->GetTransform()->Find("Stage");
        ASSERT_TRUE(stage);
        EXPECT_TRUE(stage->GetGameObject()->ActiveSelf());
        EXPECT_EQ(stage->Find("Score")->GetGameObject()->GetComponent<engine::ui::Text>()->text, row->scoreText->text);
        EXPECT_TRUE(stage->Find("Icon")->GetGameObject()->GetComponent<engine::ui::Image>()->sprite);
    }

    // A sync returns the hub to the season page.
    ws_proto::GeneralMsgData sync;
    // The sync carries nothing but its event name, and that is enough to bring the hub back from
    // the world page to the season page. The world panel also has to notice that it is no longer
    // shown, not just be covered.
    sync.set_event(ArenaState::kSyncEvent);
    GameMessageRouter::Instance().OnMessage(sync);
    EXPECT_EQ(hub->currentTab, ArenaRankTab::ArenaSeason);
    EXPECT_TRUE(shown("Pages/Season"));
    EXPECT_FALSE(shown("Pages/World"));
    EXPECT_FALSE(hub->worldPanel.isShown);
}

// The season page's header: the badge with the season score in its stage, the stage's name and
// one item per period reward of that stage.
TEST_F(ArenaHubTest, TheSeasonPageHeadsItsListWithTheStageBadgeNameAndRewards) {
    auto stages = std::make_shared<Core::Model::Arena::ArenaCfgBundle>();
    // Two stages are set up: 0 to 100 with two rewards, and from 100 upwards with three, where -1
    // stands for no upper end. The differing reward counts let the header's items show which stage
    // was used.
    for (const auto& [start, end] : {std::pair{0, 100}, std::pair{100, -1}}) {
        auto s = std::make_shared<Core::Model::Arena::ArenaStage>();
        s->start = start;
        s->end = end;
        // The number is taken before the stage is added to the list, so the first is 1 and the
        // second is 2. The icon name, the label and the reward count are all derived from it.
        s->stage = int32_t(stages->arenaStage.size()) + 1;
        s->iconAsset = "Arena_Stage_" + std::to_string(s->stage);
        s->nameAsset = "label_arena_stage_" + std::to_string(s->stage);
        for (int32_t id = 1; id <= s->stage + 1; ++id) {
            public_::Item item;
            item.set_type(1);
            item.set_id(100 + id);
            item.set_count(10);
            s->periodRewards.push_back(item);
        }
        stages->arenaStage.push_back(s);
    }
    ArenaState::SetConfig(stages);
    ArenaTemplates::RegisterTypes();
    ASSERT_TRUE(engine::TemplateData::RegisterPackaged(ArenaTemplates::kRankDialog));
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>(), DialogShowOption::kStack);
    ASSERT_TRUE(hub);
    const int32_t score = ArenaState::GetLastPeriodScore();
    const auto stage = ArenaState::GetStage(score);
    ASSERT_TRUE(stage);
    const auto* header = hub->GetTransform()->Find("Pages/Season/Header");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Find("Stage/Score")->GetGameObject()->GetComponent<engine::ui::Text>()->text,
              StageDisplay::ProgressText(stage.get(), score));
    EXPECT_TRUE(header->Find("Stage/Icon")->GetGameObject()->GetComponent<engine::ui::Image>()->sprite);
    EXPECT_EQ(header->Find("StageName")->GetGameObject()->GetComponent<engine::ui::Text>()->text, StageDisplay::DisplayName(*stage));
    // Besides the number of items, each one's parent is checked, so an item created elsewhere in
    // the hub does not pass for part of the header.
    const auto rewards = hub->seasonPanel.basicInfo.Rewards();
    EXPECT_EQ(rewards.size(), stage->periodRewards.size());
    for (auto* reward : rewards) EXPECT_EQ(reward->GetTransform()->Parent(), header->Find("Rewards"));
}

// Gives a plain function for each dialog type, so its address fits both the table of cases below
// and the predicate of std::any_of. A null dialog yields false.
template <class T>
bool IsA(DialogBase* d) {
    return dynamic_cast<T*>(d) != nullptr;
}

// Each button of the packaged hub opens its dialog; the back button closes the hub.
TEST_F(ArenaHubTest, TheHubsButtonsOpenTheirDialogs) {
    ArenaTemplates::RegisterTypes();
    ASSERT_TRUE(engine::TemplateData::RegisterPackaged(ArenaTemplates::kRankDialog));
    using Opened = bool (*)(DialogBase*);
    struct Case {
        const char* button;
        const char* dialog;
        std::function<void(engine::GameObject&)> build;
        Opened opened;
    };
    const std::vector<Case> cases = {
        {"Fight", "Dialog/ArenaMatchSelectionDialog", [](engine::GameObject& r) { r.AddComponent<ArenaMatchSelectionDialog>(); },
         &IsA<ArenaMatchSelectionDialog>},
        {"Formation", "Dialog/ArenaLayoutDialog", [](engine::GameObject& r) { r.AddComponent<ArenaLayoutDialog>(); },
         &IsA<ArenaLayoutDialog>},
        {"Guide", "Dialog/ArenaGuideDialog", [](engine::GameObject& r) { r.AddComponent<ArenaGuideDialog>(); },
         &IsA<ArenaGuideDialog>},
        {"FightReport", "Dialog/ArenaBattleReportDialog", [](engine::GameObject& r) { r.AddComponent<ArenaBattleReportDialog>(); },
         &IsA<ArenaBattleReportDialog>},
        {"StageReward", "Dialog/ArenaStageRewardInfoDialog",
         [](engine::GameObject& r) { r.AddComponent<ArenaStageRewardInfoDialog>(); }, &IsA<ArenaStageRewardInfoDialog>},
    };
    for (const Case& c : cases) engine::Template::Register(c.dialog, c.build);
    int closed = 0;
    auto context = std::make_shared<DialogContext>();
    // Counts the closings of the hub itself. It must still be 0 while the other dialogs come and
    // go, so that the back button at the end makes it exactly 1.
    context->onCloseAction = [&closed] { ++closed; };
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(context, DialogShowOption::kStack);
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->startBtn->ActiveSelf());  // the season runs
    for (const Case& c : cases) {
        ASSERT_TRUE(TapButton(hub->GetGameObject(), c.button)) << c.button;
        // The stack is copied because closing a dialog changes it. The hub is left open and the
        // others are closed, so each case starts from the hub alone.
        const std::vector<DialogBase*> stack = DialogUtil::Stack();
        EXPECT_TRUE(std::any_of(stack.begin(), stack.end(), c.opened)) << c.button;
        for (auto* d : stack)
            if (d != hub) d->Close();
    }
    ASSERT_TRUE(TapButton(hub->GetGameObject(), "Back"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(canvas->calls.back(), "SetHidden(false)");
}

TEST_F(ArenaHubTest, TheHeaderShowsTheServersTicketsAndTheCareer) {
    engine::Template::Register("Dialog/ArenaRankDialog", [](engine::GameObject& root) {
        // This hub is put together by hand, with just the ticket counter and the career view. The
        // references are set inside the template's builder, so they are in place before the dialog
        // is shown and fills them.
        auto* hub = root.AddComponent<ArenaRankDialog>();
        auto* tickets = engine::GameObject::Create("Tickets", root.GetTransform())->AddComponent<ArenaTicketDisplayItem>();
        tickets->ticketCountText = engine::Ref<engine::ui::Text>(
            engine::GameObject::Create("Count", tickets->GetTransform())->AddComponent<engine::ui::Text>());
        hub->arenaTicketDisplayItem = engine::Ref<ArenaTicketDisplayItem>(tickets);
        hub->arenaCareer = engine::Ref<ArenaCareerView>(
            engine::GameObject::Create("Career", root.GetTransform())->AddComponent<ArenaCareerView>());
    });
    ArenaState::ArenaInfo().mainCareerType = 3;
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->arenaTicketDisplayItem->ticketCountText->text, "5/5");  // the sandbox's 5 of 5
    EXPECT_EQ(hub->arenaCareer->careerType, 3);
}

TEST_F(ArenaHubTest, OpeningTheHubStartsTheArenaGuideOnlyWhileItIsDue) {
    struct Recorder : IGuideRunner {
        std::vector<int32_t>* steps;
        explicit Recorder(std::vector<int32_t>* s) : steps(s) {}
        // The step is noted and reported as done and finished at once, so a guide started by
        // opening the hub has ended by the time ShowDialog returns and no ticks are needed.
        void RunStep(int32_t step, const GuideAction& done, const GuideAction& finished) override {
            steps->push_back(step);
            if (done) done();
            if (finished) finished();
        }
    };
    std::vector<int32_t> steps;
    auto config = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
    auto row = std::make_shared<::Core::Model::ModuleGuide::GuideConfig>();
    row->guideId = int32_t(GuideType::Arena);
    // The guide is due when its row is in the configuration and the user's guide state does not
    // mark it finished. The runner is registered for the same guide type, which links the row to
    // the recorder.
    config->guideCfg.Set(row->guideId, row);
    ModuleUnlock::ModuleGuideConfig = config;
    std::vector<std::unique_ptr<GuideDefinition>> rows;
    rows.push_back(std::make_unique<FixedGuideDefinition>(GuideType::Arena, GuideLayer::UI, std::make_unique<Recorder>(&steps)));
    GuideManager::SetDefinitions(std::move(rows));

    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>());
    ASSERT_TRUE(hub);
    EXPECT_EQ(steps, std::vector<int32_t>{1});
    hub->OnBack();
    // With the state set to 1 the second opening must add no step. The recorded list is therefore
    // compared with the same single step as before.
    GameData::User().moduleGuide->guideState.SetItem(row->guideId, 1);  // finished
    ASSERT_TRUE(DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>()));
    EXPECT_EQ(steps, std::vector<int32_t>{1});

    // The recorder points to the local list of steps, so the definitions are dropped before this
    // function returns. The guide configuration is static as well and is cleared with them.
    GuideManager::SetDefinitions({});
    ModuleUnlock::ModuleGuideConfig.reset();
}

TEST_F(ArenaHubTest, SeasonEndRevealsRewardsApartThenSwaps) {
    struct Case {
        int rewards;
        double swapAfterEntrance;
    } cases[] = {{5, 0.4 + 0.5 + 0.1667}, {0, 0.5 + 0.1667}};
    // The time from the end of the entrance to the swap depends on the rewards. Five of them need
    // four gaps of 0.1 s, or 0.4 s, followed by 0.5 s and 0.1667 s; with none the gaps fall away
    // and 0.6667 s remains.
    ArenaTemplates::RegisterTypes();
    ASSERT_TRUE(engine::TemplateData::RegisterPackaged(ArenaTemplates::kSeasonEndDialog));
    for (const auto& c : cases) {
        auto context = std::make_shared<ArenaSeasonEndContext>();
        context->Claim.set_oldscore(290);
        context->Claim.set_newscore(0);
        // The ids count up from 1, so the checks below can tell that each item shows its own
        // reward and that the order is kept.
        for (int i = 0; i < c.rewards; ++i) context->Claim.add_rewards()->set_id(i + 1);
        const double opened = engine::Time::GameTime();
        auto* end = DialogUtil::ShowDialog<ArenaSeasonEndDialog>(context, DialogShowOption::kToast);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->stageItem.sliderText, "290");
        ASSERT_EQ(end->items.size(), size_t(c.rewards));
        for (auto& item : end->items) EXPECT_FALSE(item->GetGameObject()->ActiveSelf()) << "shown one by one";
        // Half a second is past the entrance of 0.3333 s but ahead of the swap in both cases, so
        // continuing must still be impossible: the button is hidden and a tap finds nothing.
        Run(0.5);
        EXPECT_FALSE(end->continueClickable);
        EXPECT_FALSE(end->continueObj->ActiveSelf());
        EXPECT_FALSE(TapButton(end->GetGameObject(), "Continue"));
        Run(2);
        ASSERT_EQ(end->revealTimes.size(), size_t(c.rewards));
        for (size_t i = 0; i < end->items.size(); ++i) {
            auto* item = end->items[i].Get();
            EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
            EXPECT_NEAR(item->GetTransform()->LocalScale().x, 1.f, 1e-4f);
            EXPECT_EQ(item->Item().id(), int32_t(i) + 1);
            EXPECT_EQ(item->GetTransform()->Parent()->GetGameObject()->Name(), "Rewards");
        }
        for (size_t i = 1; i < end->revealTimes.size(); ++i) EXPECT_NEAR(end->revealTimes[i] - end->revealTimes[i - 1], 0.1, 0.02);
        ASSERT_TRUE(end->swapped);
        // With the entrance of 0.3333 s the swap is expected 1.4 s after opening for five rewards
        // and 1 s for none. The margin of 0.05 s is three frames at 60 per second.
        EXPECT_NEAR(end->swapTime - opened, 0.3333 + c.swapAfterEntrance, 0.05) << c.rewards;
        EXPECT_EQ(end->stageItem.sliderText, "0");
        EXPECT_TRUE(end->continueClickable);
        EXPECT_TRUE(end->continueObj->ActiveSelf());
        // Continue closes the dialog, which also leaves the next case with no season end dialog
        // from the one before.
        ASSERT_TRUE(TapButton(end->GetGameObject(), "Continue"));
        EXPECT_FALSE(DialogUtil::IsDialogShowing<ArenaSeasonEndDialog>());
    }
}

TEST_F(ArenaHubTest, LineUpKeepsOwnedAnimalsInSlotOrder) {
    auto& animals = GameData::User().animal->animalMap;
    for (auto [id, power] : std::initializer_list<std::pair<int, int>>{{7, 100}, {9, 300}, {11, 200}}) animals[id] = Animal(id, power);
    auto& layout = *ArenaState::ArenaData().layoutMap.Find(1)->get();
    layout.layoutAnimalId.clear();
    // The stored line-up names animal 42, which the user does not have. It is dropped on loading
    // and its slot becomes 0, the value for a free slot; the power is then 100 + 300 = 400 from
    // animals 7 and 9.
    for (int id : {7, 9, 42}) layout.layoutAnimalId.push_back(id);  // 42 is no longer owned
    std::vector<std::vector<int32_t>> saved;
    ArenaLayoutView view;
    view.Init(ArenaLayoutContext::FromPlayer([&](const std::vector<int32_t>& ids) { saved.push_back(ids); }));
    EXPECT_EQ(view.Slots(), (std::vector<int32_t>{7, 9, 0}));
    int marked = 0;
    for (const auto& card : view.Cards()) marked += card->Selected;
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(view.Power(), 400);
    // A click on a placed animal takes it out and leaves the slot free without moving the others:
    // {7, 9, 0} becomes {0, 9, 0}. The next animal goes into the first free slot, which gives {11,
    // 9, 0}.
    view.OnCardClick(7);   // frees slot 1
    view.OnCardClick(11);  // fills the first free slot
    EXPECT_EQ(view.Slots(), (std::vector<int32_t>{11, 9, 0}));
    view.OnCardClick(7);
    view.OnCardClick(7);  // out again
    view.OnSaveClick();
    ASSERT_EQ(saved.size(), 1u);
    // Free slots are left out on saving, so {11, 9, 0} is handed over as {11, 9}.
    EXPECT_EQ(saved[0], (std::vector<int32_t>{11, 9}));
    // The automatic choice orders the animals by power, highest first: 9 with 300, 11 with 200 and
    // 7 with 100. All three slots are then taken, so the next click on an animal outside the
    // line-up gives the team-full tip.
    view.OnAutoClick();
    EXPECT_EQ(view.Slots(), (std::vector<int32_t>{9, 11, 7}));
    view.OnCardClick(42);
    EXPECT_TRUE(TipManager::Shown.back() == ArenaLayoutView::kTeamFull);
    // Clicking the three placed animals empties the line-up. Saving then gives a tip and does not
    // call the save function, so the count of saved line-ups stays at one.
    for (int id : {9, 11, 7}) view.OnCardClick(id);
    view.OnSaveClick();
    EXPECT_EQ(TipManager::Shown.back(), ArenaLayoutView::kLayoutEmpty);
    EXPECT_EQ(saved.size(), 1u);

    ArenaState::SaveLayout(saved[0]);  // the sandbox takes it
    Answer();
    EXPECT_EQ(server.Layout(), (std::vector<int32_t>{11, 9}));
}

// A refused start brings the rank dialog back through the home canvas's arena button: the
// interface slides out and the head points hide until the dialog closes.
TEST_F(ArenaHubTest, ARefusedStartReturnsToTheRankDialogOverTheSlidOutInterface) {
    auto* head = engine::GameObject::Create("HeadPoints");
    // The canvas gets a head point object to hide, so the effect of the arena button can be seen
    // directly and not just in the recorded calls.
    canvas->headPointRoot = engine::Ref<engine::GameObject>(head);
    ASSERT_TRUE(ArenaBattleService::StartBattle("901"));
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ArenaRankDialog>());
    ws_proto::GeneralMsgData refused;
    refused.set_event(ArenaBattleService::kStartEvent);
    refused.set_errcode(ArenaServer::kErrNoTicket);
    PushRouter().Dispatch(refused);
    EXPECT_TRUE(DialogUtil::IsDialogShowing<ArenaRankDialog>());
    EXPECT_FALSE(head->ActiveSelf());
    EXPECT_EQ(std::count(canvas->calls.begin(), canvas->calls.end(), "OnButtonShowArena"), 1);
    // Closing the dialogs, not the end of the refusal, is what brings the head points back. The
    // check above had them hidden while the rank dialog was open.
    DialogUtil::CloseAll();
    EXPECT_TRUE(head->ActiveSelf());
}

TEST_F(ArenaHubTest, PicksRefreshesAndTickets) {
    ArenaMatchSelectionPanel panel;
    int closed = 0;
    panel.Init([&] { ++closed; });
    ASSERT_EQ(panel.competitors.size(), 3u);
    EXPECT_EQ(panel.powerText, "200");
    panel.OnRefresh();
    // The second refresh comes before the first is answered and sends nothing. The reply clears
    // the flag and brings the next opponents, starting with 904.
    panel.OnRefresh();
    EXPECT_EQ(Sent(), std::vector<std::string>{"arena.refresh.match.list"});
    Answer();
    EXPECT_FALSE(panel.isRefreshing);
    EXPECT_EQ(panel.competitors[0].UserId, "904");

    // Puts a ticket record with the given count into the user's items, replacing the one before.
    // It changes just the client's view; the sandbox keeps its own number.
    auto ticketCount = [](int64_t n) {
        auto item = std::make_shared<Core::Model::Component::Item::Item>();
        item->id = 46;
        item->type = 1;
        item->count = n;
        GameData::User().baseData->items.SetItem(ArenaState::kTicketKey, item);
    };
    ticketCount(1);
    panel.OnCompetitorSelected("904");
    // The first pick closes the panel and sends the start. The second finds a start in flight, so
    // there is neither another request nor another closing.
    panel.OnCompetitorSelected("904");  // a second quick pick
    EXPECT_EQ(closed, 1);
    auto sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "arena.battle.start"), 1);
    Answer();
    // The client was told it had one ticket, yet the server took one from its own five, which
    // leaves 4.
    EXPECT_EQ(server.Tickets(), 4);
    // Clears the battle just started, so that the picks below are stopped by their own conditions
    // and not by a battle already under way.
    ArenaBattleService::Reset();

    // No ticket and no ticket goods known: nothing. With the goods: their purchase and the sound.
    ticketCount(0);
    AudioController::Instance().played.clear();
    panel.OnCompetitorSelected("905");
    EXPECT_TRUE(AudioController::Instance().played.empty());
    EXPECT_TRUE(Sent().empty());
    engine::Template::Register("Dialog/ShopConfirmDialog", [](engine::GameObject& root) { root.AddComponent<ShopConfirmDialog>(); });
    auto goods = std::make_shared<Core::Model::ShopGoods::GoodsViewModel>();
    goods->GoodsId = ArenaState::ArenaInfo().ticketGoodsId;
    goods->BuyLeft = -1;
    // The same pick is now repeated with the ticket goods known. The failing sound and the
    // purchase dialog appear, and still no start is sent.
    ShopGoodsSync::GetData().ViewModelDict.Set(goods->GoodsId, goods);
    panel.OnCompetitorSelected("905");
    ASSERT_FALSE(AudioController::Instance().played.empty());
    EXPECT_EQ(AudioController::Instance().played.back().name, ArenaMatchSelectionPanel::kFailSound);
    EXPECT_TRUE(DialogUtil::IsDialogShowing<ShopConfirmDialog>());
    EXPECT_TRUE(Sent().empty());
    // The shop's data is static and TearDown does not clear it, so the goods are removed here.
    ShopGoodsSync::GetData().ViewModelDict.Remove(goods->GoodsId);

    ArenaState::ArenaInfo().arenaPeriod->offTime = 1'700'000'000 - 1;
    // The ticket is given back so that the season's end is the one thing left to stop the pick.
    ticketCount(1);
    panel.OnCompetitorSelected("905");
    EXPECT_EQ(TipManager::Shown.back(), ArenaMatchSelectionPanel::kOffSeason);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace

namespace {

// Adds the result and promotion dialogs and three stages to the hub's fixture: 0 to 100, 100 to
// 300, and 300 upwards with -1 for no upper end. The tests pick scores on either side of 300 to
// cross a stage or stay within one.
class ArenaCompleteTest : public ArenaHubTest {
protected:
    void SetUp() override {
        ArenaHubTest::SetUp();
        engine::Template::Register("Dialog/ArenaCompleteDialog", [](engine::GameObject& root) { root.AddComponent<ArenaCompleteDialog>(); });
        engine::Template::Register("Dialog/ArenaStagePromotionDialog",
                                   [](engine::GameObject& root) { root.AddComponent<ArenaStagePromotionDialog>(); });
        auto stages = std::make_shared<Core::Model::Arena::ArenaCfgBundle>();
        for (auto [start, end] : std::initializer_list<std::pair<int, int>>{{0, 100}, {100, 300}, {300, -1}}) {
            auto s = std::make_shared<Core::Model::Arena::ArenaStage>();
            s->start = start;
            s->end = end;
            s->stage = int32_t(stages->arenaStage.size()) + 1;
            s->nameAsset = "stage_" + std::to_string(s->stage);
            stages->arenaStage.push_back(s);
        }
        ArenaState::SetConfig(stages);
    }
    // Builds the result as the server would send it, with the change derived from the two scores
    // so that they cannot disagree. It returns what ShowDialog gives, and the caller must run time
    // for the banner, result and score to appear.
    ArenaCompleteDialog* Open(int32_t before, int32_t after, bool win, std::initializer_list<int32_t> itemTypes = {}) {
        auto context = std::make_shared<ArenaCompleteContext>();
        context->Result.set_beforescore(before);
        context->Result.set_afterscore(after);
        context->Result.set_scorechange(after - before);
        context->Result.set_winstate(win ? 1 : 0);
        for (int32_t type : itemTypes) context->Result.add_item()->set_type(type);
        return DialogUtil::ShowDialog<ArenaCompleteDialog>(context);
    }
    // Counts the promotion dialogs on the stack, so 0 means none is open and a second one opened
    // by mistake would show as 2.
    int Promotions() const {
        int n = 0;
        for (auto* d : DialogUtil::Stack()) n += dynamic_cast<ArenaStagePromotionDialog*>(d) != nullptr;
        return n;
    }
};

TEST_F(ArenaCompleteTest, AVictoryCountsIntoTheNextStageAndPromotesOnce) {
    auto* dialog = Open(290, 315, true, {1, 4});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->scoreText, "+25");
    EXPECT_FALSE(dialog->defeatGradient);
    EXPECT_EQ(dialog->rewards.size(), 1u);  // type 4 left out
    int64_t reached = -1;
    std::string namedBefore;  // the stage's name while the count is below the next stage
    for (int i = 0; i < 60 * 5; ++i) {
        // Ticks one frame at a time because the exact frame matters. The count from 290 to 315
        // passes 300 on the way, and the number of the first frame at or above it is kept.
        player_->Tick(1.f / 60);
        if (reached < 0 && dialog->lastCounted >= 300) reached = engine::Time::FrameCount();
        // This comes after the check above, so the frame that reaches 300 is no longer recorded.
        // The name kept is the last one shown below the boundary.
        if (reached < 0 && dialog->stageShown) namedBefore = dialog->stageName;
    }
    EXPECT_EQ(namedBefore, "stage_2");
    EXPECT_EQ(dialog->stageName, "stage_3");
    EXPECT_EQ(dialog->lastCounted, 315);
    EXPECT_EQ(Promotions(), 1);
    // The promotion has to open in the very frame in which the count reaches the next stage, not
    // when the counting ends at 315.
    EXPECT_EQ(dialog->promotionFrame, reached);
    EXPECT_EQ(dialog->stageItem.sliderText, "315");  // the top stage: the bare score
    EXPECT_FLOAT_EQ(dialog->stageItem.sliderValue, 1.f);
    EXPECT_TRUE(dialog->bottomShown);

    auto* promotion = dynamic_cast<ArenaStagePromotionDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(promotion);
    int closed = 0;
    promotion->dialogContext->OnClosed = [&] { ++closed; };
    promotion->OnContinueClick();  // to the reward comparison
    promotion->OnContinueClick();  // the last tap closes
    // A further Close on the dialog that the last tap closed must not report the closing again, so
    // the counter stays at 1.
    promotion->Close();
    EXPECT_EQ(closed, 1);
}

TEST_F(ArenaCompleteTest, TheBannerThenTheResultThenTheChangeFromItsSide) {
    struct Case {
        int32_t before, after;
        bool win;
        float fromY;  // victories rise into place, defeats come down
    } cases[] = {{290, 315, true, -60}, {120, 108, false, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        auto* dialog = Open(c.before, c.after, c.win);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->bannerShown);
        // The checks follow the animation in three steps: at 0.75 s the banner still hides the
        // result, at 0.85 s the result has replaced it, and at 2.25 s the stage and the score
        // change are shown while the bottom part is not.
        Run(0.75f);
        EXPECT_FALSE(dialog->resultShown);
        Run(0.1f);
        EXPECT_FALSE(dialog->bannerShown);
        EXPECT_TRUE(dialog->resultShown);
        EXPECT_EQ(dialog->victoryIcon, c.win);
        EXPECT_FALSE(dialog->stageShown);
        Run(1.4f);
        EXPECT_TRUE(dialog->stageShown);
        EXPECT_TRUE(dialog->scoreShown);
        EXPECT_EQ(dialog->scoreTextFromY, c.fromY);
        EXPECT_FALSE(dialog->bottomShown);
        dialog->Close();
    }
}

TEST_F(ArenaCompleteTest, DefeatsAndUnchangedScores) {
    auto* defeat = Open(120, 108, false);
    EXPECT_EQ(defeat->scoreText, "-12");
    EXPECT_TRUE(defeat->defeatGradient);
    Run(5);
    EXPECT_EQ(Promotions(), 0);
    EXPECT_FALSE(defeat->rewardPanelShown);
    defeat->Close();

    // The score falls from 305 to 293, which crosses 300 downwards. Leaving a stage that way must
    // not open the promotion dialog.
    auto* demotion = Open(305, 293, false);
    Run(5);
    EXPECT_EQ(Promotions(), 0);
    demotion->Close();

    // With equal scores there is nothing to count, so the change and its bubble are left out. The
    // sequence must still go on to the bottom part.
    auto* same = Open(0, 0, false, {1});
    Run(6);
    EXPECT_FALSE(same->scoreShown);
    EXPECT_FALSE(same->bubbleShown);
    EXPECT_TRUE(same->bottomShown);
}

}  // namespace

namespace {

// A whole battle on the sandbox's field, played by the athletes themselves: each walks to the
// nearest crop that still yields and harvests it until none does; the server settles on its
// own numbers and the result dialog shows them.
class ArenaWholeBattleTest : public ArenaCompleteTest {
protected:
    void SetUp() override {
        ArenaCompleteTest::SetUp();
        busObject = engine::GameObject::Create("Bus");
        auto* engineBus = busObject->AddComponent<EngineEventBus>();
        // The event bus object refers to the engine bus on the same game object, so both live and
        // go together.
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(engineBus);
        TimeKit::SetupServerTimeGetter([] { return ServerClock::Now(); });
        // Both outlive scene changes, as in the game.
        engine::DontDestroyOnLoad(busObject);
        engine::DontDestroyOnLoad(canvas->GetGameObject());
    }
    // The time getter and the bus are taken down before the base class destroys the player's world
    // they were used in.
    void TearDown() override {
        TimeKit::SetupServerTimeGetter(nullptr);
        engine::DestroyImmediate(busObject);
        ArenaCompleteTest::TearDown();
    }
    engine::GameObject* busObject = nullptr;
};

TEST_F(ArenaWholeBattleTest, TheAthletesHarvestTheFieldUntilItIsExhaustedAndTheServerSettles) {
    // The test plays its own game: the service's entry of the unregistered arena scene fails,
    // and without a home canvas that refusal brings no hub back over the battle.
    HomelandContext::Canvas = nullptr;
    ASSERT_TRUE(ArenaBattleService::StartBattle("901"));
    Answer();
    ASSERT_TRUE(ArenaBattleService::StartResp());
    // The queue is emptied here so that the first request seen during the battle is the finish;
    // the loop below takes any request as the battle's end.
    RequestSender::Instance().Reset();
    ArenaGame game;
    // The field's environment reaches the scene when the game starts.
    auto* environment = engine::GameObject::Create("Environment")->AddComponent<EnvironmentManager>();
    game.envManager = engine::Ref<EnvironmentManager>(environment);
    engine::audio::SoundGroups::Play("left_over", 1);
    // The black sky and the leftover sound are set on purpose before the start. Finding the
    // field's own colour and sounds afterwards shows that the game applied its environment and
    // replaced what was there.
    engine::RenderSettings::ambientSkyColor = {0, 0, 0, 0};
    ASSERT_TRUE(game.StartGame());
    ASSERT_TRUE(HomelandContext::LandDetail && HomelandContext::LandDetail->Environment);
    const auto& env = *HomelandContext::LandDetail->Environment;
    EXPECT_EQ(engine::RenderSettings::ambientSkyColor, EnvironmentManager::BrightColor(env.envSkyColor.get()));
    EXPECT_EQ(engine::audio::SoundGroups::Current().size(), env.audioList.size());
    for (const auto& playing : engine::audio::SoundGroups::Current()) EXPECT_NE(playing.group, "left_over");
    ASSERT_EQ(game.MatchFlow().CropIds().size(), 6u);
    for (int32_t id : game.MatchFlow().CropIds()) ASSERT_TRUE(game.MatchFlow().IsCropOpen(id)) << id;
    const auto start = game.Roster().Npcs().Find(105)->Character->GetTransform()->Position();
    // The athletes are still in place after 4.5 s and enabled by 4.8 s, so the start lies between
    // the two. One more second gives them time to leave their positions.
    Run(4.5);  // introduction and countdown: everyone stands
    EXPECT_EQ(game.Roster().Npcs().Find(105)->Character->GetTransform()->Position(), start);
    Run(0.3);
    EXPECT_TRUE(game.Roster().Npcs().Find(105)->BehaviourEnabled);
    Run(1);
    for (const auto& [key, npc] : game.Roster().Npcs())
        EXPECT_TRUE(npc.Character->GetComponent<engine::BehaviourTreeRunner>()->Loaded()) << "packaged tree of " << key;
    EXPECT_NE(game.Roster().Npcs().Find(105)->Character->GetTransform()->Position(), start);
    double ended = -1;
    // Watches frame by frame for up to 20 seconds of game time. The battle has to end because the
    // crops are used up.
    for (int i = 0; i < 60 * 20 && ended < 0; ++i) {
        Run(1.0 / 60);
        if (!Sent().empty()) ended = engine::Time::GameTime();
    }
    ASSERT_GT(ended, 0) << "the field was not exhausted within 20 s";
    EXPECT_EQ(Sent(), std::vector<std::string>{"arena.battle.finish"});
    for (int32_t id : game.MatchFlow().CropIds()) EXPECT_FALSE(game.MatchFlow().IsCropOpen(id)) << id;
    const int64_t total = game.ScoreKeeper().SideTotal(0) + game.ScoreKeeper().SideTotal(1);
    // Equal totals mean that each unit of the field was scored exactly once, however the two sides
    // shared it. Both sides must also have harvested something.
    EXPECT_EQ(total, ArenaServer::FieldYield(*ArenaBattleService::StartResp()));
    EXPECT_GT(game.ScoreKeeper().SideTotal(0), 0);
    EXPECT_GT(game.ScoreKeeper().SideTotal(1), 0);
    for (const auto& [key, npc] : game.Roster().Npcs()) EXPECT_FALSE(npc.Behaviour->running) << key;
    Answer();
    auto* result = dynamic_cast<ArenaCompleteDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dialogContext->Result.self().totalscore(), game.ScoreKeeper().SideTotal(0));
    EXPECT_EQ(result->dialogContext->Result.afterscore(), server.Score());
    EXPECT_EQ(server.Settlements(), 1);
    // A minute more passes with the battle already settled, long enough for a timer still running
    // to show itself by a second finish request.
    Run(60);
    EXPECT_EQ(Sent(), std::vector<std::string>{});  // the clock sends no second finish
    // The game is a local object, and static pointers lead to its roster, dispatcher and logic.
    // StopGame has to clear them before the object is destroyed.
    game.StopGame();
    EXPECT_EQ(ArenaBattleService::Roster, nullptr);
    EXPECT_EQ(HomelandContext::Dispatcher, nullptr);
    EXPECT_EQ(HomelandContext::Logic, nullptr);
    EXPECT_FALSE(game.Roster().Npcs().Find(105)->Character);
}

// The field's crop views follow the harvests through the scene's element manager: each unit an
// athlete takes drops one hanging fruit of that crop's view, an exhausted crop hangs none, the
// other crops keep theirs; the stop clears the views.
TEST_F(ArenaWholeBattleTest, EachHarvestTakesOneFruitOffItsCropsView) {
    HomelandContext::Canvas = nullptr;
    ASSERT_TRUE(ArenaBattleService::StartBattle("901"));
    Answer();
    ASSERT_TRUE(ArenaSceneRoot::LoadPackaged());
    auto* scene = engine::Instantiate(ArenaBattleService::kScene);
    ArenaGame game;
    game.mapEntity = engine::Ref<MapEntity>(scene->GetComponentInChildren<MapEntity>(true));
    game.mapCreator = engine::Ref<MapCreator>(scene->GetComponentInChildren<MapCreator>(true));
    game.eleManager = engine::Ref<ElementManager>(scene->AddComponent<ElementManager>());
    ASSERT_TRUE(game.StartGame());
    const auto& crops = game.MatchFlow().CropIds();
    ASSERT_GE(crops.size(), 2u);
    // Finds the crop's view by its id and gives null when there is none or when it is another kind
    // of view. It searches anew on each call, so it keeps no pointer to a view that may go away.
    auto view = [](int32_t id) {
        const auto* found = HomelandContext::MapData->Elements().Find(id);
        return found ? dynamic_cast<CropResProgressEntity*>(found->Get()) : nullptr;
    };
    // Counts the fruits still active on the crop. It follows the view and its animation unchecked,
    // so the loop below asserts both before calling it.
    auto hanging = [&](int32_t id) {
        int n = 0;
        for (engine::GameObject* fruit : dynamic_cast<CropResProgressAnimDrop*>(view(id)->anim)->fruits) n += fruit->ActiveSelf();
        return n;
    };
    for (int32_t id : crops) {
        ASSERT_NE(view(id), nullptr) << id;
        ASSERT_TRUE(view(id)->IsInitialised()) << id;
        ASSERT_NE(dynamic_cast<CropResProgressAnimDrop*>(view(id)->anim), nullptr) << id;
        EXPECT_EQ(hanging(id), 3) << id;
    }
    // The crop's id is copied, so it does not depend on the list it came from.
    const int32_t athlete = game.Roster().Npcs().begin()->first, crop = crops[0];
    for (int left : {2, 1, 0}) {
        // Harvests directly, without ticks in between, so the athletes' own trees take no part and
        // the change comes from this one harvest. The remaining units and the hanging fruits must
        // fall together, from 3 to 2, 1 and 0.
        game.HarvestAs(athlete, crop);
        EXPECT_EQ(view(crop)->Remaining(), left);
        EXPECT_EQ(hanging(crop), left);
    }
    EXPECT_FALSE(game.MatchFlow().IsCropOpen(crop));
    EXPECT_EQ(hanging(crops[1]), 3);
    Run(2);  // the dropped fruits land and go
    EXPECT_EQ(hanging(crop), 0);
    // The reference is taken before the stop because the lookup may not find the view afterwards.
    // It reads empty once its object has been destroyed, which is how the test sees that the views
    // are gone.
    const engine::Ref<CropResProgressEntity> kept(view(crop));
    game.StopGame();
    EXPECT_FALSE(kept.Get());
    engine::DestroyImmediate(scene);
}

}  // namespace

namespace {

// The road a script step drives: hub, pick, battle in the arena scene, result, back in the hub
// with the own rank row, every number the sandbox's.
TEST_F(ArenaWholeBattleTest, TheRoadPlaysOneBattleAgainstTheSandboxEndToEnd) {
    ArenaRoad::Register();
    ASSERT_TRUE(ArenaSceneRoot::Register());  // as the client registers its scenes
    // Empty scenes stand in for the lands, the fallback and the loading scene. Going back from the
    // battle loads one of them by name, and without a registered land scene that return fails.
    for (const auto& [type, name] : LandSceneSwitcher::GetSceneByLandType())
        engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
    engine::SceneManager::RegisterScene(LandSceneSwitcher::kFallbackScene, [](engine::Scene&) {});
    engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
    const int32_t before = server.Score();
    auto task = ArenaRoad::Play(0, 120);
    bool sawGame = false;
    size_t fieldViews = 0;  // the crops' views while the battle runs
    for (int i = 0; i < 60 * 120 && !task.IsCompleted(); ++i) {
        // Replies are delivered before each tick, so a request queued in one frame is answered at
        // the start of the next. The loop is bounded by 120 seconds of game time.
        Answer();
        Run(1.0 / 60);
        auto* root = ArenaSceneRoot::Current();
        sawGame = sawGame || root != nullptr;
        // The views exist only while the arena scene does, so the largest number seen is kept.
        // Reading it after the loop would be too late, as the scene is gone by then.
        if (root && root->Game().mapCreator) fieldViews = std::max(fieldViews, root->Game().mapCreator->LastBuild().elements.size());
    }
    ASSERT_TRUE(task.IsCompleted());
    const auto report = task.GetResult();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(sawGame);
    EXPECT_EQ(fieldViews, 6u);
    EXPECT_EQ(ArenaSceneRoot::Current(), nullptr);
    EXPECT_EQ(report.opponent, "901");
    const auto count = [&](const char* event) { return std::count(report.requests.begin(), report.requests.end(), event); };
    EXPECT_EQ(count("arena.battle.start"), 1);
    EXPECT_EQ(count("arena.battle.finish"), 1);
    EXPECT_EQ(report.beforeScore, before);
    EXPECT_EQ(report.afterScore, server.Score());
    // A win brings 25 points. A defeat costs 12 but does not take the score below zero: from 5
    // points the change would be -5.
    EXPECT_EQ(report.scoreChange, report.won ? 25 : -std::min(12, before));
    // The field yields 36 points in all, and the two sides' scores must share them without
    // remainder, whichever side wins.
    EXPECT_EQ(report.selfScore + report.otherScore, 36);
    EXPECT_EQ(report.stage, ArenaState::GetStage(server.Score())->stage);
    EXPECT_GT(report.rank, 0);
    EXPECT_EQ(server.Settlements(), 1);
    EXPECT_EQ(server.Tickets(), ArenaServer::kTicketLimit - 1);
    const auto text = ArenaRoad::Format(report);
    EXPECT_NE(text.find("arena request arena.battle.start"), std::string::npos) << text;
    EXPECT_NE(text.find("arena stage "), std::string::npos);
}

}  // namespace
