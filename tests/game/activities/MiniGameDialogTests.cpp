// The harvest settlement (result, percent, rank label, the server's score) and the loading heads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "ui/dialogs/DialogUtil.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/app/GameplayRequests.h"
#include "platform/AnalyticsUtil.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/phone/PhoneService.h"
#include "data/configurator/ConfigLoader.h"
#include "engine/ui/Button.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/GameData.h"
#include "model/DrawArena.h"
#include "game/activities/ActivityEvents.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/ActivityScenario.h"

namespace {

using engine::GameObject;
using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

// Catches what the mini-game dialogs send out: requests, the ranks inside them and analytics
// events land in vectors, and activity events go over a bus owned by the fixture. Dialogs opened
// by a test thus need neither a server nor an analytics backend.
class MiniGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        ActivityEvents::SetBus(&bus);
        GameplayRequests::Sender = [this](ws_proto::Req r) {
            // The rank is read out of the nested message before the request is moved into sent;
            // after the move its payload could no longer be relied on.
            request::GameplayCommonSettle s;
            s.ParseFromString(r.sendmsgreq().data());
            ranks.push_back(s.rank());
            sent.push_back(std::move(r));
        };
        // The analytics events' extra texts.
        AnalyticsUtil::EventSender = [this](const std::string& name, const std::string& params) {
            // An event is kept as its name, a space and its ext text, for example "mini_game
            // enter_Collect". An event without ext keeps just the name and the space.
            analytics.push_back(name + " " + nlohmann::json::parse(params).value("ext", ""));
        };
    }
    void TearDown() override {
        // The senders capture this and the bus is a member, so all three globals are cleared
        // before the fixture goes away.
        AnalyticsUtil::EventSender = nullptr;
        GameplayRequests::Sender = nullptr;
        ActivityEvents::SetBus(nullptr);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Builds the dialog by hand with just the parts the tests read, then shows it with the given
    // result. The returned pointer belongs to the engine's object and is not to be deleted by the
    // caller.
    HarvestSettlementDialog* Settle(HarvestResult result, int32_t rank, float percent) {
        auto* root = GameObject::Create("HarvestSettlementDialog");
        auto* d = root->AddComponent<HarvestSettlementDialog>();
        d->infoPercent = GameObject::Create("Percent", root->GetTransform())->AddComponent<engine::ui::Text>();
        d->point = GameObject::Create("Point", root->GetTransform())->AddComponent<engine::ui::Text>();
        d->playerRank = GameObject::Create("Rank", root->GetTransform())->AddComponent<engine::ui::Text>();
        // A placeholder that a win must overwrite and a loss must leave alone, which lets the loss
        // test tell "not written" from "written empty".
        d->playerRank->text = "-";
        d->TimeOut = engine::Ref<GameObject>(GameObject::Create("TimeOut", root->GetTransform()));
        d->GameOver = engine::Ref<GameObject>(GameObject::Create("GameOver", root->GetTransform()));
        auto context = std::make_shared<HarvestSettlementContext>();
        context->result.result = result;
        context->result.rankData.rank = rank;
        context->result.rankData.percent = percent;
        d->ShowWithContext(context);
        return d;
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    EventBus bus;
    std::vector<ws_proto::Req> sent;
    std::vector<int32_t> ranks;
    std::vector<std::string> analytics;
};

// Times are minutes and two-digit seconds: 65 is 1 * 60 + 5, hence "1:05". Percents are scaled by
// 100 and rounded to one decimal, so 0.4567 becomes 45.67 and then "45.7%". A ratio above 1 is not
// capped.
TEST(HarvestTexts, TimerAndPercent) {
    EXPECT_EQ(FormatHarvestTime(65), "1:05");
    EXPECT_EQ(FormatHarvestTime(120), "2:00");
    EXPECT_EQ(FormatHarvestTime(0), "0:00");
    EXPECT_EQ(HarvestSettlementDialog::FormatPercent(0.4567f), "45.7%");
    EXPECT_EQ(HarvestSettlementDialog::FormatPercent(1.0f), "100.0%");
    EXPECT_EQ(HarvestSettlementDialog::FormatPercent(1.25f), "125.0%");
}

TEST_F(MiniGameTest, WinShowsRankAndTheServersScore) {
    sandbox::game::ActivityScenario server;
    auto* d = Settle(HarvestResult::Win, 3, 0.4567f);
    EXPECT_EQ(d->playerRank->text, "3rd");
    EXPECT_EQ(d->infoPercent->text, "45.7%");
    EXPECT_TRUE(d->TimeOut->ActiveSelf());
    EXPECT_FALSE(d->GameOver->ActiveSelf());
    EXPECT_TRUE(ranks.empty());  // the battle settles, the dialog only shows
    // The order counts as well: the rank event comes before the percent event, and the percent is
    // the same text the dialog shows.
    EXPECT_EQ(analytics, (std::vector<std::string>{"mini_game Harvest_win_rank_3", "mini_game Harvest_win_percent_45.7%"}));
    request::GameplayCommonSettle req;
    req.set_gametype(public_::GameTypeCollect);
    req.set_rank(3);
    // The scenario's answers are handed to the static message handler as if they had come from the
    // server. The dialog is not passed along, so the score reaches it through the activity bus.
    for (const auto& answer : server.Settle("op1", req.SerializeAsString())) HarvestSettlementDialog::OnSettleMessage(answer);
    EXPECT_EQ(d->point->text, "40");

    ws_proto::GeneralMsgData garbage;
    // All three bytes have their high bit set, so a protobuf reader meets a number that never ends
    // and the parse fails. The score from the valid answer must survive this.
    garbage.set_data("\xff\xff\xff");
    HarvestSettlementDialog::OnSettleMessage(garbage);  // logged, shows nothing
    EXPECT_EQ(d->point->text, "40");

    // An answer may arrive after the player has closed the dialog. The handler count on the bus is
    // checked instead of the dialog's text, since d is not to be used once it is closed; zero
    // means the dialog took its subscription back.
    d->Close();
    response::GameplayCommonSettleResp late;
    late.set_score(999);
    ws_proto::GeneralMsgData msg;
    msg.set_data(late.SerializeAsString());
    HarvestSettlementDialog::OnSettleMessage(msg);
    EXPECT_EQ(bus.HandlerCount<GameplaySettleEvent>(), 0);
}

TEST_F(MiniGameTest, LossShowsGameOver) {
    // Rank 4 is passed in on purpose: a loss must ignore it, so the label keeps its placeholder
    // and the single analytics event carries the percent alone.
    auto* d = Settle(HarvestResult::Lose, 4, 1.0f);
    EXPECT_TRUE(ranks.empty());
    EXPECT_EQ(d->playerRank->text, "-");
    EXPECT_TRUE(d->GameOver->ActiveSelf());
    EXPECT_FLOAT_EQ(d->infoSliderFill, 1.0f);
    EXPECT_EQ(analytics, std::vector<std::string>{"mini_game Harvest_lose_100.0%"});
}

TEST_F(MiniGameTest, LoadingHeadsSeededAndStable) {
    // Three ids against the four images made below, so the last image has no head to show and must
    // be hidden.
    PlayGameLoadingDialog::AnimalModelIds = [] { return std::vector<int32_t>{11, 12, 13}; };
    // A fixed seed makes the shuffle repeatable, which the second show relies on.
    PlayGameLoadingDialog::ShuffleSeed = 7;
    auto* root = GameObject::Create("PlayGameLoadingDialog");
    auto* d = root->AddComponent<PlayGameLoadingDialog>();
    d->tips = GameObject::Create("Tips", root->GetTransform())->AddComponent<engine::ui::Text>();
    for (int i = 0; i < 4; ++i) d->loadingImages.emplace_back(GameObject::Create("Head", root->GetTransform())->AddComponent<engine::ui::Image>());
    auto context = std::make_shared<PlayGameLoadingContext>();
    context->tipText = "Loading";
    d->ShowWithContext(context);
    std::vector<std::string> first;
    for (int i = 0; i < 3; ++i) first.push_back(d->loadingImages[i]->sprite->name);
    EXPECT_FALSE(d->loadingImages[3]->GetGameObject()->ActiveSelf());  // more images than heads
    EXPECT_EQ(d->tips->text, "Loading");
    // Showing the same dialog again must give the same heads in the same places, so the shuffle
    // has to start afresh from the seed and the ids.
    d->ShowWithContext(context);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d->loadingImages[i]->sprite->name, first[i]);
    // Sorting the names proves that each id is used exactly once without tying the test to the
    // order a given shuffle produces.
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Icon_LikeHead_11", "Icon_LikeHead_12", "Icon_LikeHead_13"}));
    // Both are statics that the fixture does not touch, so the test resets them itself.
    PlayGameLoadingDialog::AnimalModelIds = nullptr;
    PlayGameLoadingDialog::ShuffleSeed.reset();
}

// Again and Quit behind the loading dialog: it closes when the scene change ends, also on failure.
TEST_F(MiniGameTest, SceneChangesCloseTheLoadingDialogAlsoWhenTheyFail) {
    // Dialogs are shown through DialogUtil here, so it needs a fresh start, a pipeline, an active
    // scene and a template for each dialog before the first show.
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    DialogUtil::SetActiveScene("Home");
    engine::Template::Register("Dialog/HarvestSettlementDialog", [](GameObject& root) { root.AddComponent<HarvestSettlementDialog>(); });
    engine::Template::Register("Dialog/PlayGameLoadingDialog", [](GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
    std::vector<std::string> errors;
    // Error entries alone are collected, since a failed scene change is expected to be reported
    // through the log. The sink refers to a local vector and is removed before that vector goes.
    const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
    });
    std::vector<std::string> scenes;
    std::vector<HarvestSettlementDialog::SceneDone> pending;
    // The callback is stored instead of called, which holds the scene change open. That gives the
    // test a moment in which the loading dialog must be visible, and lets it choose how the change
    // ends.
    HarvestSettlementDialog::EnterScene = [&](const std::string& scene, HarvestSettlementDialog::SceneDone done) {
        scenes.push_back(scene);
        pending.push_back(std::move(done));
    };
    // The way back to the land has its own hook without a scene name; "land" is recorded so that
    // both routes can be compared in one list.
    HarvestSettlementDialog::EnterLandScene = [&](HarvestSettlementDialog::SceneDone done) {
        scenes.push_back("land");
        pending.push_back(std::move(done));
    };
    auto showsLoading = [] { return DialogUtil::IsDialogShowing(typeid(PlayGameLoadingDialog)); };
    // One round: which button is pressed, the error the scene change ends with (empty for success)
    // and the scene that must be asked for.
    struct Case {
        bool again;
        std::string error;
        std::string scene;
    };
    for (const Case& c : {Case{true, "", "MiniGameScene_2"}, Case{true, "no such scene", "MiniGameScene_2"},
                          Case{false, "", "land"}, Case{false, "load failed", "land"}}) {
        auto context = std::make_shared<HarvestSettlementContext>();
        context->result.result = HarvestResult::Lose;
        auto* d = DialogUtil::ShowDialog<HarvestSettlementDialog>(context);
        ASSERT_NE(d, nullptr);
        // The hooks write to these same vectors in every round, so they are emptied before the
        // click; pending[0] is then this round's callback.
        scenes.clear();
        pending.clear();
        errors.clear();
        // By the time the click returns, the settlement must be closed, the loading dialog shown
        // and one scene asked for, all before the change has ended.
        c.again ? d->OnClickAgain() : d->OnClickQuit();
        EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(HarvestSettlementDialog)));
        EXPECT_TRUE(showsLoading());
        ASSERT_EQ(scenes, std::vector<std::string>{c.scene});
        // Ending the change closes the loading dialog whether or not the text is empty. A failure
        // adds exactly one logged error, which must contain the text given here.
        pending[0](c.error);
        EXPECT_FALSE(showsLoading()) << c.scene << " " << c.error;
        EXPECT_EQ(errors.size(), c.error.empty() ? 0u : 1u);
        if (!c.error.empty() && !errors.empty()) {
            EXPECT_NE(errors[0].find(c.error), std::string::npos);
        }
        player_->Tick(0.1f);
    }
    // The hooks capture locals of this test by reference and must not outlive it.
    HarvestSettlementDialog::EnterScene = nullptr;
    HarvestSettlementDialog::EnterLandScene = nullptr;
    engine::Log::RemoveSink(sink);
    DialogUtil::Destroy();
}

// A game is open from its start up to, but not including, its end, and an end of -1 means no end.
// At 60 the first two are open (0 <= 60 < 100, and 50 has passed) while 200 is still ahead; at 100
// the first one drops out.
TEST(GamePlayList, OpenGamesByServerTime) {
    Core::Model::MiniGame::GameplayCfgBundle config;
    auto add = [&](int64_t start, int64_t end) {
        auto e = std::make_shared<Core::Model::MiniGame::GameplayInfoCfg>();
        e->startTime = start;
        e->endTime = end;
        config.gameInfo.push_back(e);
    };
    add(0, 100);
    add(50, -1);  // for ever once started
    add(200, 300);
    // Start times serve as names for the entries, being different for each. The comparison also
    // fixes the order, which is that of the config.
    auto starts = [&](int64_t now) {
        std::vector<int64_t> out;
        for (const auto& e : GamePlayDialog::CollectOpenGames(config, now)) out.push_back(e->startTime);
        return out;
    };
    EXPECT_EQ(starts(10), (std::vector<int64_t>{0}));
    EXPECT_EQ(starts(60), (std::vector<int64_t>{0, 50}));
    EXPECT_EQ(starts(100), (std::vector<int64_t>{50}));  // the end is not in the period
    EXPECT_EQ(starts(250), (std::vector<int64_t>{50, 200}));
    EXPECT_EQ(starts(1'000'000'000), (std::vector<int64_t>{50}));
}

TEST_F(MiniGameTest, ChoosingAGameOpensItsRankingAndStartLoadsItsScene) {
    // The loader is a global, so the present one is kept for the end of the test. The cache is
    // emptied now and again at the end, so that neither an earlier config is used here nor this
    // one by later tests.
    auto previous = ConfigLoader::AssetFileLoader;
    ConfigLoader::ClearCache();
    ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        // Any other config is answered as absent, so the test depends on this one table alone.
        if (name != std::string(ConfigLoader::FilePrefix) + "gameplay_info_cfg") return std::nullopt;
        // With the server time set to 100 below, the first entry ended at 50 and the third starts
        // at 500. The second is the one left, and its gameType 2 is what the ranking and the scene
        // name must show later.
        const std::string doc = R"({"gameInfo": [{"startTime": 0, "endTime": 50, "gameType": 1},
            {"startTime": 0, "endTime": -1, "gameType": 2}, {"startTime": 500, "endTime": -1, "gameType": 1}]})";
        return std::vector<uint8_t>(doc.begin(), doc.end());
    };
    GameData::Reset();
    TimeKit::SetupServerTimeGetter([] { return int64_t{100}; });
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    DialogUtil::SetActiveScene("Home");
    engine::Template::Register("Dialog/GamePlayDialog", [](GameObject& root) {
        auto* d = root.AddComponent<GamePlayDialog>();
        // The list puts its buttons under this transform, so the template has to supply it before
        // the dialog is shown.
        d->ScrollContent = engine::Ref<engine::Transform>(GameObject::Create("Content", root.GetTransform())->GetTransform());
    });
    engine::Template::Register("Dialog/PlayGameLoadingDialog", [](GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
    engine::Template::Register(GamePlayDialog::kButtonTemplate, [](GameObject& root) { root.AddComponent<engine::ui::Button>(); });
    engine::Template::Register("Dialog/RankingListDialog", [](GameObject& root) {
        auto* d = root.AddComponent<RankingListDialog>();
        d->playBtn = GameObject::Create("Play", root.GetTransform())->AddComponent<engine::ui::Button>();
    });
    PhoneService::Instance().Reset();
    PhoneAppRegistry::Reset();
    // The phone listens on an engine event bus. It is put on an object of its own and published
    // through EventBusObj, and the home button is pressed later by publishing on it.
    auto* busObject = GameObject::Create("Bus");
    auto* phoneBus = busObject->AddComponent<EngineEventBus>();
    busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(phoneBus);
    auto& phone = PhoneService::Instance().dialogStack;
    std::vector<std::string> scenes;
    GamePlayDialog::SceneDone loaded;
    GamePlayDialog::LoadScene = [&](const std::string& scene, GamePlayDialog::SceneDone done) {
        scenes.push_back(scene);
        loaded = std::move(done);
    };

    PhoneAppRegistry::Open(ModuleType::PartyGame, false);  // the phone's party games app
    // The cast yields null when some other dialog is on top, so the assertion checks the kind of
    // dialog as well as its presence.
    auto* d = dynamic_cast<GamePlayDialog*>(phone.Top());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->openGames.size(), 1u);  // the ended and the not yet started are left out
    ASSERT_EQ(d->ScrollContent->ChildCount(), 1);
    auto* button = d->ScrollContent->GetChild(0)->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Click());
    // Choosing a game replaces the list with the ranking on the phone's stack; the two are not
    // stacked.
    EXPECT_FALSE(phone.Contains("GamePlayDialog"));
    auto* ranking = dynamic_cast<RankingListDialog*>(phone.Top());
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->GameType(), 2);

    // The phone's home button: the ranking closes and the mini-games list is back.
    phoneBus->Publish(AppBtnEvt{});
    EXPECT_FALSE(phone.Contains("RankingListDialog"));
    // The list was closed when the ranking opened, so its pointer and its buttons are fetched
    // again instead of being reused.
    d = dynamic_cast<GamePlayDialog*>(phone.Top());
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->openGames.size() == 1u && d->ScrollContent->ChildCount() == 1);
    EXPECT_TRUE(d->ScrollContent->GetChild(0)->GetGameObject()->GetComponent<engine::ui::Button>()->Click());
    ranking = dynamic_cast<RankingListDialog*>(phone.Top());
    ASSERT_NE(ranking, nullptr);
    ASSERT_NE(ranking->playBtn.Get(), nullptr);
    EXPECT_TRUE(ranking->playBtn->Click());  // play: the list closes and the game starts
    EXPECT_EQ(analytics, std::vector<std::string>{"mini_game enter_Collect"});
    EXPECT_FALSE(phone.Contains("RankingListDialog"));
    ASSERT_EQ(scenes, std::vector<std::string>{"MiniGameScene_2"});
    EXPECT_TRUE(DialogUtil::IsDialogShowing(typeid(PlayGameLoadingDialog)));
    // The empty text reports success. Until this call the loading dialog stays up, because
    // LoadScene only stored the callback.
    loaded("");
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(PlayGameLoadingDialog)));

    phone.Clear();
    PhoneService::Instance().Reset();
    PhoneAppRegistry::Reset();
    GamePlayDialog::LoadScene = nullptr;
    player_->Tick(0.1f);
    DialogUtil::Destroy();
    // The loader is put back before the cache is emptied, so whatever is read next comes from the
    // usual source.
    ConfigLoader::AssetFileLoader = previous;
    ConfigLoader::ClearCache();
    GameData::Reset();
}

}  // namespace
