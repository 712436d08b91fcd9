// The player rank family: paging by replies, the empty marker, the pull ended on every reply,
// the self row, the arena's world tab and season header, and the arena row's parts.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/list/PullToRefresh.h"
#include "game/arena/ArenaViewFixture.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/RequestSender.h"
#include "game/arena/ui/ArenaDialogs.h"
#include "game/arena/ui/ArenaRankPanels.h"
#include "game/arena/ui/ArenaRankPlayerItem.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/ranks/ui/ClanRankListPanel.h"
#include "game/ranks/ui/RankListBasePanel.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "game/phone/PhoneService.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "sandbox/game/ProsperityScenario.h"
#include "tests/ui/TapButton.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "game/social/ui/PlayerView.h"
#include "ui/dialogs/Dialog.h"
#include "model/DrawArena.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/social_proto_msg.pb.h"

namespace {

// Tests rank panels from both ends of their traffic: the requests they queue and what they show
// once a reply is delivered. Asked drains the shared request queue into "event:page" strings,
// Reply builds an answer, and Deliver passes it through the message router, where the panels pick
// it up by event. Because Asked empties the queue, a second call sees only what was asked in
// between. The fixture resets sender and router around a test and registers a row template for
// self rows. The last tests run the whole prosperity dialog on the phone's stack, with tapped
// buttons and a sandbox server.
class RankListBasePanelTest : public ArenaViewFixture {
protected:
    void SetUp() override {
        ArenaViewFixture::SetUp();
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        GameMessageRouter::Instance().SetTarget(GameData::UserPtr());
        engine::Template::Register("Test/PlayerRankItem", [](engine::GameObject& root) {
            auto* row = root.AddComponent<PlayerRankItem>();
            // The loop runs over the addresses of the row's three text references, so each gets a
            // label object of its own.
            for (auto* field : {&row->rankText, &row->scoreText, &row->playerName}) {
                auto* go = engine::GameObject::Create("Label", root.GetTransform());
                *field = engine::Ref<engine::ui::Text>(go->AddComponent<engine::ui::Text>());
            }
            row->bg = engine::Ref<engine::ui::Image>(root.AddComponent<engine::ui::Image>());
            auto* stage = engine::GameObject::Create("Stage", root.GetTransform());
            row->displayItem = engine::Ref<StageDisplayItem>(stage->AddComponent<StageDisplayItem>());
            // The order matters: a self row is expected to take the second sprite, which the tests
            // recognise by its name.
            for (const char* name : {"row_plain", "row_self"}) {
                row->bgSprite.push_back(std::make_shared<engine::ui::Sprite>());
                row->bgSprite.back()->name = name;
            }
        });
        content = engine::GameObject::Create("SelfContent");
    }
    void TearDown() override {
        engine::DestroyImmediate(content);
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        GameMessageRouter::Instance().SetTarget(nullptr);
        ArenaViewFixture::TearDown();
    }
    // The pages asked for since the last look, by event.
    std::vector<std::string> Asked() {
        std::vector<std::string> out;
        for (const auto& req : RequestSender::Instance().queue()) {
            const std::string& event = req.sendmsgreq().event();
            int32_t page = 0;
            // The two request families are different messages, so the event's prefix decides how
            // the bytes are parsed. An event outside "arena." is read as a prosperity request.
            if (event.rfind("arena.", 0) == 0) {
                request::ArenaRankReq r;
                r.ParseFromString(req.sendmsgreq().data());
                page = r.page();
            } else {
                request::ProsperityRankReq r;
                r.ParseFromString(req.sendmsgreq().data());
                page = r.page();
            }
            out.push_back(event + ":" + std::to_string(page));
        }
        // Emptying the queue here makes the next call report new requests only, and lets an empty
        // result prove that nothing was asked.
        RequestSender::Instance().Reset();
        return out;
    }
    static ws_proto::GeneralMsgData Reply(const char* event, int32_t page, int32_t pageCount, int32_t rows,
                                          int32_t selfRank = 0) {
        response::ProsperityRankResp resp;
        resp.set_page(page);
        resp.set_pagecount(pageCount);
        // Ranks go on from page to page in steps of 100 whatever the number of rows: page 1 starts
        // at rank 1, page 2 at 101.
        for (int i = 0; i < rows; ++i) resp.add_list()->set_rank((page - 1) * 100 + i + 1);
        // With selfRank 0 the reply carries no self record at all.
        if (selfRank) {
            resp.mutable_self()->set_rank(selfRank);
            // The markup in the name shows whether a row escapes it before display.
            resp.mutable_self()->set_nickname("me<b>");
            // The score follows from the rank so that one argument also selects a stage: rank 7
            // gives 350, rank 2 gives 100.
            resp.mutable_self()->set_score(selfRank * 50);
        }
        ws_proto::GeneralMsgData m;
        m.set_event(event);
        // The panels take a reply with code 1 as good. The paging test sets another code to have
        // one refused.
        m.set_errcode(1);
        m.set_data(resp.SerializeAsString());
        return m;
    }
    static void Deliver(const ws_proto::GeneralMsgData& m) { GameMessageRouter::Instance().OnMessage(m); }
    // The prosperity dialog as the phone app shows it, on the phone's dialog stack over `content`.
    ProsperityMainDialog* ShowProsperityDialog() {
        auto& phone = PhoneService::Instance();
        phone.Reset();
        engine::Transform* container = content->GetTransform();
        // The callback keeps a pointer into `content`, which TearDown destroys. Tests that use
        // this helper therefore reset the phone service before they end.
        phone.dialogStack.container = [container] { return container; };
        ProsperityMainDialog::RegisterTemplate();
        return dynamic_cast<ProsperityMainDialog*>(
            phone.dialogStack.Show(ProsperityMainDialog::kName, int32_t(DialogShowOption::kToast)));
    }

    engine::GameObject* content = nullptr;
};

// Follows one panel through a whole session. NextPage moves on only with a page that brought rows,
// and a reply ends the pull whether or not its rows are used.
TEST_F(RankListBasePanelTest, PagesEmptyAndRepeatedRepliesAndThePageCount) {
    PlayerRankListPanel panel;
    auto* marker = engine::GameObject::Create("NoMember", content->GetTransform());
    panel.noMember = engine::Ref<engine::GameObject>(marker);
    panel.Init();
    EXPECT_EQ(Asked(), (std::vector<std::string>{"prosperity.rank:1"}));
    panel.Init();
    EXPECT_TRUE(Asked().empty()) << "only the first Init asks";

    int32_t pulls = panel.pullsEnded;
    // With no rows NextPage stays at 1, so the next pull asks for page 1 again instead of skipping
    // it.
    Deliver(Reply("prosperity.rank", 1, 3, 0));  // an empty first reply
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(panel.NextPage, 1);
    EXPECT_EQ(panel.pullsEnded, pulls + 1) << "the pull is ended, not left open";
    panel.RefreshSign(-1);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"prosperity.rank:1"}));

    Deliver(Reply("prosperity.rank", 1, 5, 100));
    EXPECT_FALSE(marker->ActiveSelf());
    // Two pulls before the reply ask for the same page twice, because NextPage moves on with the
    // reply and not with the request. The server may then answer twice.
    panel.RefreshSign(-1);
    panel.RefreshSign(-1);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"prosperity.rank:2", "prosperity.rank:2"}));
    Deliver(Reply("prosperity.rank", 2, 5, 100));
    pulls = panel.pullsEnded;
    // The repeated page must not add its rows again: 100 from page 1 and 100 from page 2 make 200.
    // It still has to end its pull.
    Deliver(Reply("prosperity.rank", 2, 5, 100));  // the second reply for page 2
    EXPECT_EQ(panel.Items.size(), 200u);
    EXPECT_EQ(panel.pullsEnded, pulls + 1);
    Deliver(Reply("prosperity.rank", 0, 5, 10));  // a page below 1 (logged)
    // A page ahead of the expected one is accepted, and NextPage follows the reply: 5 + 1 = 6. The
    // ten rows of the page 0 reply are not taken, so the list holds 300 rows from here.
    Deliver(Reply("prosperity.rank", 5, 5, 100));  // page 5 while NextPage is 3
    EXPECT_EQ(panel.NextPage, 6);
    EXPECT_FALSE(marker->ActiveSelf()) << "an empty reply after pages were loaded hides nothing new";
    {
        engine::LogCapture capture;
        auto truncated = Reply("prosperity.rank", 6, 9, 100);
        // Half of the serialized bytes stand for a damaged message. The second reply is intact but
        // has a refusing code, so both ways of failing are covered.
        truncated.set_data(truncated.data().substr(0, truncated.data().size() / 2));
        auto refused = Reply("prosperity.rank", 6, 9, 100);
        refused.set_errcode(7);
        pulls = panel.pullsEnded;
        Deliver(truncated);
        Deliver(refused);
        EXPECT_EQ(panel.Items.size(), 300u) << "bad replies change no page";
        EXPECT_EQ(panel.NextPage, 6);
        // Even a dropped reply ends the pull, or the list would stay stuck in its loading state.
        EXPECT_EQ(panel.pullsEnded, pulls + 2);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "rank reply dropped"));
    }
    // The rows of this page are still added, bringing 300 to 400, although its page count rules
    // out asking for more.
    Deliver(Reply("prosperity.rank", 6, 0, 100));  // page count 0 stops all further requests
    panel.RefreshSign(-1);
    // The opposite pull direction asks for nothing either.
    panel.RefreshSign(1);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(panel.Items.size(), 400u);
}

TEST_F(RankListBasePanelTest, TheSelfRowComesWithAReplyAndShowsWhileThePanelDoes) {
    // The packaged prosperity stages: [0, 100), [100, 300), [300, -1).
    const auto savedLoader = ConfigLoader::AssetFileLoader;
    // The stage tables are read from the packaged resources here. The cache is cleared so that
    // tables loaded earlier through another loader are not reused.
    ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
    ConfigLoader::ClearCache();
    // Puts the loader back in its destructor, so a failed ASSERT that leaves the test early cannot
    // pass this loader on to later tests. The cache is cleared once more for the same reason.
    struct Restore {
        ConfigLoader::FileLoader loader;
        ~Restore() {
            ConfigLoader::AssetFileLoader = loader;
            ConfigLoader::ClearCache();
        }
    } restore{savedLoader};
    PlayerStageRankListPanel panel;
    panel.itemTemplate = engine::Template::Get("Test/PlayerRankItem");
    panel.selfContent = engine::Ref<engine::Transform>(content->GetTransform());
    // A self row is made only while the panel is showing, so this comes before the reply.
    panel.SetShowing(true);
    panel.Init();
    EXPECT_EQ(Asked(), (std::vector<std::string>{"prosperity.stage.rank:1"}));
    EXPECT_FALSE(panel.selfItem) << "no self row before a reply";
    // Same family and a valid self record, but another list's event. The panel has to filter by
    // its own event.
    Deliver(Reply("prosperity.rank", 1, 1, 5, 7));  // another panel's event
    EXPECT_FALSE(panel.selfItem);
    // Rank 7 carries the score 350, which falls in the open-ended stage from 300 up.
    Deliver(Reply("prosperity.stage.rank", 1, 1, 5, 7));
    ASSERT_TRUE(panel.selfItem);
    auto* row = panel.selfItem.Get();
    EXPECT_TRUE(row->IsSelf);
    EXPECT_EQ(row->GetTransform()->Parent(), content->GetTransform());
    EXPECT_EQ(row->rankText->text, "7");
    EXPECT_EQ(row->playerName->text, "me&lt;b&gt;");
    EXPECT_EQ(row->bg->sprite->name, "row_self");
    EXPECT_FALSE(row->Sliding());
    ASSERT_TRUE(row->displayItem);
    ASSERT_TRUE(row->displayItem->Stage());
    EXPECT_EQ(row->displayItem->Stage()->stage, 3) << "350 lies in the packaged third prosperity stage";
    // Hiding the panel switches the existing row off rather than destroying it, so showing it
    // again needs no new reply.
    panel.SetShowing(false);
    EXPECT_FALSE(row->GetGameObject()->ActiveSelf());
    panel.SetShowing(true);
    EXPECT_TRUE(row->GetGameObject()->ActiveSelf());
    // Rank 2 brings the score 100, the inclusive lower bound of the second stage. The page was
    // loaded before, so its list rows are not needed, but the self record is newer and goes into
    // the same row object.
    Deliver(Reply("prosperity.stage.rank", 1, 1, 5, 2));  // a repeated page still refreshes the row
    EXPECT_EQ(panel.selfItem.Get(), row);
    EXPECT_FALSE(row->rankText->GetGameObject()->ActiveSelf()) << "rank 2 wears its medal";
    EXPECT_EQ(row->displayItem->Stage()->stage, 2);

    // SetShowing is not called here, so the template and a self record are not enough to create a
    // row.
    PlayerRankListPanel hidden;
    hidden.itemTemplate = panel.itemTemplate;
    hidden.Init();
    Deliver(Reply("prosperity.rank", 1, 1, 5, 3));
    EXPECT_FALSE(hidden.selfItem) << "not while the panel is hidden";
    // The opposite case: shown and answered, but with nothing to build the row from. The reply
    // must then be handled without a row.
    PlayerRankListPanel noTemplate;
    noTemplate.SetShowing(true);
    noTemplate.Init();
    Deliver(Reply("prosperity.rank", 1, 1, 5, 3));
    EXPECT_FALSE(noTemplate.selfItem) << "not without a row template";
}

TEST_F(RankListBasePanelTest, TheWorldTabReloadsOnlyWhileShownAndStartsItsListsFromItsPages) {
    auto* bar = engine::GameObject::Create("Tabs", content->GetTransform());
    auto* hub = bar->AddComponent<TabButtonHub>();
    for (int i = 0; i < 2; ++i) {
        auto* page = engine::GameObject::Create("Page", bar->GetTransform());
        auto* tab = page->AddComponent<TabContent>();
        tab->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(page->AddComponent<engine::ui::CanvasGroup>());
        hub->contents.emplace_back(tab);
    }
    // The last season's id is expected back as `sid` in the clan list's request.
    ArenaState::ArenaData().lastPid.SetValue(3);
    ArenaWorldRankTabsPanel tabs;
    tabs.tabButtonHub = engine::Ref<TabButtonHub>(hub);
    tabs.BindContents();
    tabs.Init();
    EXPECT_TRUE(Asked().empty());
    // Neither Init nor a reload asks for anything while the panel is hidden. The first request
    // comes from Show, which selects the first tab.
    tabs.Reload();
    EXPECT_TRUE(Asked().empty()) << "hidden: no reload";
    tabs.Show();
    EXPECT_EQ(hub->SelectedIndex(), 0);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"arena.rank:1"}));
    EXPECT_TRUE(tabs.worldRankPlayerPanel.showing);
    hub->Select(1);
    EXPECT_FALSE(tabs.worldRankPlayerPanel.showing);
    // The queue is copied and read directly because Asked reports the page alone and would lose
    // `sid`.
    const auto clan = RequestSender::Instance().queue();
    ASSERT_EQ(clan.size(), 1u);
    request::ArenaRankReq req;
    ASSERT_TRUE(req.ParseFromString(clan[0].sendmsgreq().data()));
    EXPECT_EQ(clan[0].sendmsgreq().event(), "arena.guide.rank");
    EXPECT_EQ(req.sid(), 3);
    RequestSender::Instance().Reset();
    // One reload asks for both lists again from page 1, not just for the one on the selected tab.
    tabs.Reload();
    EXPECT_EQ(Asked(), (std::vector<std::string>{"arena.rank:1", "arena.guide.rank:1"}));
    // Hidden again after being shown, the panel must ignore reloads as it did at first.
    tabs.Hide();
    tabs.Reload();
    EXPECT_TRUE(Asked().empty());
}

TEST_F(RankListBasePanelTest, TheSeasonHeaderShowsTheSeasonScoresStageAndItsRewards) {
    engine::Localization::SetText("en", "label_arena_stage_2", "Silver");
    engine::Template::Register("Test/Reward", [](engine::GameObject& root) { root.AddComponent<RewardDisplayItem>(); });
    auto& data = ArenaState::ArenaData();
    data.lastPid.SetValue(2);
    auto entry = std::make_shared<Core::Model::Arena::ArenaPeriodData>();
    entry->score.SetValue(150);
    // Filed under 2, the value lastPid was just given. The header finds its score through that id.
    data.arenaPeriodInfo[2] = entry;
    ArenaSeasonRankPanel panel;
    panel.basicInfo.rewardDisplayItem = engine::Template::Get("Test/Reward");
    panel.basicInfo.rewardParent = engine::Ref<engine::Transform>(content->GetTransform());
    auto* name = engine::GameObject::Create("Name", content->GetTransform())->AddComponent<engine::ui::Text>();
    panel.basicInfo.stageName = engine::Ref<engine::ui::Text>(name);
    int heard = 0;
    // Only calls with a null reply are counted, so the expected 1 means that Init told the
    // listener once that there is no data yet.
    panel.SetRankRespListener([&](const response::GameplayRankResp* r) { heard += r == nullptr; });
    panel.Init();
    EXPECT_EQ(heard, 1) << "the listener hears that no reply came yet";
    EXPECT_EQ(name->text, "Silver");
    // The score 150 lies in the second stage, whose upper bound 300 is the other half of the
    // slider text.
    EXPECT_EQ(panel.basicInfo.stageItem.sliderText, "150/300");
    ASSERT_EQ(panel.basicInfo.Rewards().size(), 2u);
    EXPECT_EQ(panel.basicInfo.Rewards()[1]->Item().id(), 303);
    // A lower score moves the header to another stage. Two rewards again, the second now 202
    // instead of 303, show that the old items were replaced and not added to.
    entry->score.SetValue(20);
    panel.Reload();
    EXPECT_EQ(panel.basicInfo.Rewards().size(), 2u);
    EXPECT_EQ(panel.basicInfo.Rewards()[1]->Item().id(), 202);
    // With no matching stage, the name, the rewards and the slider are emptied instead of keeping
    // the last stage's values.
    entry->score.SetValue(-5);  // a score no stage holds
    panel.Reload();
    EXPECT_TRUE(panel.basicInfo.Rewards().empty());
    EXPECT_EQ(name->text, "");
    EXPECT_EQ(panel.basicInfo.stageItem.sliderValue, 0.f);
    // The queue was not drained before this point, so it holds the request of Init and those of
    // the two reloads, each for page 1.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"arena.stage.rank:1", "arena.stage.rank:1", "arena.stage.rank:1"}));
}

TEST_F(RankListBasePanelTest, TheArenaRowShowsItsClanOnlyWhenItDecodesAndItsStageOnTheWorldList) {
    auto* go = engine::GameObject::Create("Row", content->GetTransform());
    auto* row = go->AddComponent<ArenaRankPlayerItem>();
    auto label = [&](const char* n) {
        return engine::Ref<engine::ui::Text>(engine::GameObject::Create(n, go->GetTransform())->AddComponent<engine::ui::Text>());
    };
    row->rankText = label("rankText");
    row->playerName = label("playerName");
    row->scoreText = label("scoreText");
    auto* clan = engine::GameObject::Create("Clan", go->GetTransform());
    row->clanInfo = engine::Ref<engine::GameObject>(clan);
    row->clanName = engine::Ref<engine::ui::Text>(clan->AddComponent<engine::ui::Text>());
    row->stageItem = std::make_unique<ArenaStageItem>();
    // The second colour is for the own row. The two differ in green, 1 against 0.8, so that
    // channel alone tells which was used.
    row->sourceColor = {engine::Color(1, 1, 1, 1), engine::Color(1, 0.8f, 0, 1)};

    social_sdk_ws::GroupInfo group;
    group.set_groupname("<i>Owls</i>");
    group.set_faceurl("face/owls");
    struct Case {
        const char* name;
        std::string groupBytes;
        bool global, self;
        bool clanShown;
        std::string clanName;
        bool stageShown;
        float scoreGreen;
    };
    // The clan part depends on the bytes, the stage part on the list kind and the score colour on
    // the self flag. In the last case each byte has its continuation bit set, so the data ends
    // inside a number and cannot be parsed.
    const std::vector<Case> cases = {
        {"a clan on the world list", group.SerializeAsString(), true, false, true, "&lt;i&gt;Owls&lt;/i&gt;", true, 1.f},
        {"no clan on the season list", "", false, false, false, "", false, 1.f},
        {"bytes that do not decode", "\xff\xff\xff", true, true, false, "", true, 0.8f},
    };
    for (const auto& c : cases) {
        // Cleared so that the clan name of an earlier case cannot be mistaken for the result of
        // this one.
        row->clanName->text.clear();
        // Both flags are set before ShowData, which reads them when it fills the row.
        row->isGlobalRank = c.global;
        row->SetIsSelf(c.self);
        response::RankUserInfo info;
        info.set_rank(12);
        info.set_score(350);
        info.set_nickname("n");
        info.set_socialgroupinfo(c.groupBytes);
        row->ShowData(&info);
        EXPECT_EQ(clan->ActiveSelf(), c.clanShown) << c.name;
        EXPECT_EQ(row->clanName->text, c.clanName) << c.name;
        EXPECT_EQ(row->stageShown, c.stageShown) << c.name;
        EXPECT_EQ(row->scoreText->text, "350") << c.name;
        EXPECT_EQ(row->rankText->text, "12") << c.name;
        EXPECT_FLOAT_EQ(row->scoreText->color.g, c.scoreGreen) << c.name;
    }
    EXPECT_NE(row->stageItem->iconName.find("Arena_Stage_3"), std::string::npos);
    // A null record changes the rank label and leaves the score of the last case, 350, as it was.
    row->ShowData(nullptr);  // without a record: the unranked badge only
    EXPECT_EQ(row->rankText->text, engine::Localization::Get("label_ui_unranked"));
    EXPECT_EQ(row->scoreText->text, "350");
}

TEST_F(RankListBasePanelTest, TheProsperityTabsStartOnTheFirstTab) {
    auto* bar = engine::GameObject::Create("Tabs", content->GetTransform())->AddComponent<TabButtonHub>();
    int inits = 0;
    for (int i = 0; i < 2; ++i) {
        auto* page = engine::GameObject::Create("Page", bar->GetTransform())->AddComponent<TabContent>();
        page->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(page->GetGameObject()->AddComponent<engine::ui::CanvasGroup>());
        // Counts page initialisations over both pages. The counter is captured by reference and so
        // has to outlive the bar's callbacks.
        page->onInit.AddListener([&] { ++inits; });
        bar->contents.emplace_back(page);
    }
    ProsperityRankTabsPanel tabs;
    tabs.Show();  // without a bar: nothing
    tabs.tabButtonHub = engine::Ref<TabButtonHub>(bar);
    // Starting from the second tab makes the return to the first visible. The two selections, this
    // one and the one made by Show, account for the two inits expected.
    bar->Select(1);
    tabs.Show();
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(bar->SelectedIndex(), 0);
    EXPECT_TRUE(bar->contents[0]->Shown());
    EXPECT_FALSE(bar->contents[1]->Shown());
}

TEST_F(RankListBasePanelTest, ASyncReturnsTheHubToTheSeasonTab) {
    auto* hubObject = engine::GameObject::Create("Hub");
    auto* hub = hubObject->AddComponent<ArenaRankDialog>();
    auto* bar = engine::GameObject::Create("Tabs", hubObject->GetTransform())->AddComponent<TabButtonHub>();
    for (int i = 0; i < 2; ++i) {
        auto* page = engine::GameObject::Create("Page", bar->GetTransform());
        auto* tab = page->AddComponent<TabContent>();
        tab->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(page->AddComponent<engine::ui::CanvasGroup>());
        bar->contents.emplace_back(tab);
    }
    hub->tabButtonHub = engine::Ref<TabButtonHub>(bar);
    // The hub is moved off the season tab first, since the sync is expected to change the tab.
    hub->SelectTab(ArenaRankTab::ArenaWorld);
    EXPECT_EQ(bar->SelectedIndex(), 1);
    ws_proto::GeneralMsgData sync;
    sync.set_event(ArenaState::kSyncEvent);
    sync.set_errcode(1);
    // The message goes straight to the handler, so the test does not depend on the hub having
    // subscribed to the router.
    hub->OnArenaSync(sync);
    EXPECT_EQ(hub->currentTab, ArenaRankTab::ArenaSeason);
    EXPECT_EQ(bar->SelectedIndex(), 0);
    EXPECT_TRUE(bar->contents[0]->Shown());
    EXPECT_FALSE(bar->contents[1]->Shown());
    // This object is not a child of `content`, so TearDown would not remove it.
    engine::DestroyImmediate(hubObject);
}

TEST_F(RankListBasePanelTest, TheHubsOwnRowFollowsTheRankReplies) {
    auto* hubObject = engine::GameObject::Create("Hub");
    auto* hub = hubObject->AddComponent<ArenaRankDialog>();
    auto* go = engine::GameObject::Create("SelfRow", hubObject->GetTransform());
    auto* row = go->AddComponent<ArenaRankPlayerItem>();
    // The score label is the one text wired here, so filling the row also shows that it copes with
    // the references left unset.
    row->scoreText = engine::Ref<engine::ui::Text>(go->AddComponent<engine::ui::Text>());
    hub->selfContent = engine::Ref<ArenaRankPlayerItem>(row);
    // A null reply stands for none received yet and must hide the row, not show it empty.
    hub->ShowSelfRow(nullptr);
    EXPECT_FALSE(go->ActiveSelf()) << "hidden without a reply";
    response::GameplayRankResp reply;
    reply.mutable_self()->set_score(415);
    reply.mutable_self()->set_rank(9);
    hub->ShowSelfRow(&reply);
    EXPECT_TRUE(go->ActiveSelf());
    // The row is marked as the player's own by the hub, not by the test.
    EXPECT_TRUE(row->IsSelf());
    EXPECT_EQ(row->scoreText->text, "415");
    EXPECT_EQ(row->Data->rank(), 9);
    engine::DestroyImmediate(hubObject);
}

// Records the user each opened info dialog was asked for.
class InfoDialogProbe : public Dialog<PlayerInfoContext> {
public:
    // A function-local static is shared by the probes and outlives the dialogs. It also survives
    // from test to test, so users clear it first.
    static std::vector<std::string>& Opened() {
        static std::vector<std::string> opened;
        return opened;
    }

protected:
    // Records the id in place of drawing anything. A "?" in the list means that a dialog was
    // opened without a context.
    void Show() override { Opened().push_back(dialogContext ? dialogContext->UserId : "?"); }
};

TEST_F(RankListBasePanelTest, ATapOnEitherRowOpensTheInfoOfItsPlayerAsAToast) {
    // Registered under the name the rows open, so their tap leads to the probe and not to the real
    // info dialog.
    engine::Template::Register(std::string("Dialog/") + PlayerView::kInfoDialog,
                               [](engine::GameObject& root) { root.AddComponent<InfoDialogProbe>(); });
    InfoDialogProbe::Opened().clear();
    response::RankUserInfo info;
    info.set_userid("u42");
    info.set_rank(5);
    auto* plain = engine::GameObject::Create("Row", content->GetTransform())->AddComponent<PlayerRankItem>();
    plain->ShowData(info);
    plain->OnClick();
    auto* arena = engine::GameObject::Create("ArenaRow", content->GetTransform())->AddComponent<ArenaRankPlayerItem>();
    // The first row has been tapped by now, so reusing the record with a new id cannot change what
    // it opened. Two ids in order show that each row passed on its own player.
    info.set_userid("u43");
    arena->ShowData(&info);
    arena->OnClick();
    EXPECT_EQ(InfoDialogProbe::Opened(), (std::vector<std::string>{"u42", "u43"}));
}

}  // namespace

namespace {

// The prosperity dialog's rank tab, opened as the phone's app opens it: each page asks for its
// first page when first shown, its rows and self row show the replies, a row's tap opens its
// player, and leaving a page hides its self row.
TEST_F(RankListBasePanelTest, TheProsperityRankTabShowsItsThreeListsAndTheirRowsTakeTaps) {
    engine::Template::Register(std::string("Dialog/") + PlayerView::kInfoDialog,
                               [](engine::GameObject& root) { root.AddComponent<InfoDialogProbe>(); });
    InfoDialogProbe::Opened().clear();
    auto* dialog = ShowProsperityDialog();
    ASSERT_TRUE(dialog);
    engine::GameObject* root = dialog->GetGameObject();
    Run(0.1);  // the lists start
    EXPECT_TRUE(Asked().empty()) << "the road tab asks for no rank list";

    ASSERT_TRUE(TapButton(root, "TabRank"));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"prosperity.rank:1"}));
    // Page 1 of 2 with three rows and the own rank 7. The second page is what the pull further
    // down asks for.
    Deliver(Reply("prosperity.rank", 1, 2, 3, 7));
    // The list needs frames to lay out its cells, so the visible rows are read only after this.
    Run(1);
    auto* list = dialog->rankTabsPanel->playerPanel->osaPanel;
    ASSERT_TRUE(list);
    ASSERT_GT(list->VisibleItemsCount(), 0);
    auto* first = dynamic_cast<PlayerRankItem*>(list->GetItemViewsHolder(0)->cell);
    ASSERT_TRUE(first);
    EXPECT_FALSE(root->GetTransform()->Find("RankTabs/Pages/Prosperity/NoMember")->GetGameObject()->ActiveSelf());
    PlayerRankItem* self = dialog->rankTabsPanel->playerPanel->selfItem.Get();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->rankText->text, "7");
    EXPECT_EQ(self->GetTransform()->Parent()->GetGameObject()->Name(), "Self");

    // The list's pull: past its end the next page, at its start nothing.
    auto* pull = root->GetTransform()->Find("RankTabs/Pages/Prosperity/List")->GetGameObject()
                     ->GetComponent<engine::ui::list::PullToRefreshBehaviour>();
    ASSERT_TRUE(pull);
    // The sign tells the direction: 1 is a pull at the start of the list, -1 one past its end.
    pull->OnPullReleased.Invoke(1.f);
    EXPECT_TRUE(Asked().empty());
    pull->OnPullReleased.Invoke(-1.f);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"prosperity.rank:2"}));
    // Page 2 of 2 brings the rows to 6 and reaches the page count, so another pull at the end has
    // nothing left to ask for.
    Deliver(Reply("prosperity.rank", 2, 2, 3, 7));
    EXPECT_EQ(dialog->rankTabsPanel->playerPanel->Items.size(), 6u);
    pull->OnPullReleased.Invoke(-1.f);
    EXPECT_TRUE(Asked().empty()) << "no page past the last";

    ASSERT_TRUE(TapButton(first->GetGameObject(), ""));
    ASSERT_TRUE(TapButton(self->GetGameObject(), ""));
    // Only the number of dialogs is compared, because the rows built by Reply carry no user id.
    EXPECT_EQ(InfoDialogProbe::Opened().size(), 2u);

    // Opening another tab triggers that list's first request, and at the same time takes the self
    // row of the page just left off the screen.
    ASSERT_TRUE(TapButton(root, "RankTabs/Tabs/Clan"));
    const auto clans = Asked();
    ASSERT_EQ(clans.size(), 1u);
    EXPECT_EQ(clans[0].rfind("prosperity.group.rank:", 0), 0u);
    EXPECT_FALSE(self->GetGameObject()->ActiveSelf()) << "the left page's self row is hidden";
    ASSERT_TRUE(TapButton(root, "RankTabs/Tabs/Stage"));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"prosperity.stage.rank:1"}));
    // Back on the first page: its list is loaded, nothing is asked again.
    ASSERT_TRUE(TapButton(root, "RankTabs/Tabs/Prosperity"));
    EXPECT_TRUE(Asked().empty());
    EXPECT_TRUE(self->GetGameObject()->ActiveSelf());
    // Leaving the whole rank tab has to hide the self row too, not just a change between its inner
    // tabs.
    ASSERT_TRUE(TapButton(root, "TabRoad"));
    EXPECT_FALSE(self->GetGameObject()->ActiveSelf());

    // Back to page 1 (a derived panel's reload): the list empties at once, and an empty first page
    // then shows the marker over no stale rows.
    auto* players = dialog->rankTabsPanel->playerPanel.get();
    players->ResetPages();
    // The emptied list shows in the view after the next frames. No reply has been delivered yet,
    // so the zero rows come from the reset alone.
    Run(0.1);
    EXPECT_EQ(list->VisibleItemsCount(), 0);
    Deliver(Reply("prosperity.rank", 1, 1, 0));
    EXPECT_TRUE(root->GetTransform()->Find("RankTabs/Pages/Prosperity/NoMember")->GetGameObject()->ActiveSelf());
    // The phone's dialog stack still refers to `content` through its container callback, so it is
    // reset before TearDown destroys that object.
    PhoneService::Instance().Reset();
}

// The three lists of the rank tab against the sandbox's answers: each shows its rows, the own row
// and no empty marker.
TEST_F(RankListBasePanelTest, TheProsperityRankTabShowsTheSandboxsRowsOnEachList) {
    const sandbox::game::ProsperityScenario server;
    // Plays the server: it answers what is queued and returns how many requests there were. The
    // queue is copied and reset before the first delivery, so requests made while a reply is
    // handled stay for the next call and cannot disturb the loop.
    const auto answer = [&] {
        const std::vector<ws_proto::Req> asked(RequestSender::Instance().queue().begin(), RequestSender::Instance().queue().end());
        RequestSender::Instance().Reset();
        for (const auto& req : asked) Deliver(server.RankAnswer(req.sendmsgreq().event(), req.sendmsgreq().data(), "5"));
        return asked.size();
    };
    auto* dialog = ShowProsperityDialog();
    ASSERT_TRUE(dialog);
    engine::GameObject* root = dialog->GetGameObject();
    Run(0.1);
    auto& tabs = *dialog->rankTabsPanel;

    ASSERT_TRUE(TapButton(root, "TabRank"));
    EXPECT_EQ(answer(), 1u);
    Run(1);
    EXPECT_EQ(tabs.playerPanel->Items.size(), size_t(sandbox::game::ProsperityScenario::kRankPlayers));
    EXPECT_GT(tabs.playerPanel->osaPanel->VisibleItemsCount(), 0);
    ASSERT_TRUE(tabs.playerPanel->selfItem);
    // The sandbox ranks the own player directly behind its listed ones, so this rank is one more
    // than the number of rows.
    EXPECT_EQ(tabs.playerPanel->selfItem->rankText->text, std::to_string(sandbox::game::ProsperityScenario::kRankPlayers + 1));
    EXPECT_FALSE(root->GetTransform()->Find("RankTabs/Pages/Prosperity/NoMember")->GetGameObject()->ActiveSelf());

    ASSERT_TRUE(TapButton(root, "RankTabs/Tabs/Stage"));
    EXPECT_EQ(answer(), 1u);
    // Items is filled as the reply is handled, so no frames are needed for this check. The visible
    // cells of the clan list below do need them.
    EXPECT_EQ(tabs.stagePanel->Items.size(), size_t(sandbox::game::ProsperityScenario::kRankPlayers));
    EXPECT_TRUE(tabs.stagePanel->selfItem);

    ASSERT_TRUE(TapButton(root, "RankTabs/Tabs/Clan"));
    EXPECT_EQ(answer(), 1u);
    Run(1);
    ASSERT_EQ(tabs.clanPanel->Items.size(), size_t(sandbox::game::ProsperityScenario::kRankClans));
    ASSERT_GT(tabs.clanPanel->osaPanel->VisibleItemsCount(), 0);
    // The clan list uses a different row type from the player lists. The cast gives null if the
    // wrong kind of cell was built, which the next line catches.
    auto* clan = dynamic_cast<GroupRankItem*>(tabs.clanPanel->osaPanel->GetItemViewsHolder(0)->cell);
    ASSERT_TRUE(clan && clan->clanName);
    EXPECT_EQ(clan->clanName->text, "Clan 1");
    EXPECT_FALSE(tabs.clanPanel->noMemberVisible);
    PhoneService::Instance().Reset();
}

}  // namespace
