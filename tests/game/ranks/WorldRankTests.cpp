// The mini-games' world ranking list: pages of the sandbox server's ranking on 127.0.0.1 (one
// request per page until answered, each page appended once, none past the last), the podium
// taken from page 1 only, the own row, the rows' texts, and the state without network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/SandboxGameLink.h"

#include "engine/core/Transform.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/kit/ui/PageTurnButtonView.h"
#include "game/app/GameData.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/app/GameplayRequests.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/activities/ActivityEvents.h"
#include "game/ranks/ui/RankCountDown.h"
#include "game/ranks/WorldRankEvents.h"
#include "game/ranks/ui/WorldRankItemAdapterView.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/WorldRankScenario.h"

namespace {

using sandbox::game::WorldRankScenario;

// A list with its podium and own row, outside any dialog.
struct ListParts {
    // Raw pointers into the object tree that Make builds; the struct itself frees nothing.
    WorldRankItemAdapterView* list = nullptr;
    Top3View* podium = nullptr;
    SelfWorldRankItemView* self = nullptr;
    RankCountDown* countDown = nullptr;

    // Wires the parts together but leaves calling Show to the test. Show is what asks for page 1,
    // so a test can still turn the network off between the two calls.
    static ListParts Make() {
        // The template registry is shared by the whole process, so a test that ran earlier may
        // already have registered the row template.
        if (!engine::Template::IsRegistered(WorldRankItemAdapterView::kRowTemplate)) WorldRankItemAdapterView::RegisterRowTemplate();
        ListParts p;
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
        canvas->AddComponent<engine::ui::RectTransform>();
        auto* go = engine::GameObject::Create("WeeklyOSA", canvas->GetTransform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // Both anchors sit on one point, so sizeDelta is the full size, 600 by 800, whatever the
        // canvas measures.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {600, 800};
        auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        // The viewport's anchors span its parent and its delta is zero, so it takes the list's
        // full 600 by 800.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        p.list = go->AddComponent<WorldRankItemAdapterView>();
        p.list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        p.list->_Params.ItemPrefab = engine::Template::Get(WorldRankItemAdapterView::kRowTemplate);
        p.podium = engine::GameObject::Create("Top3", canvas->GetTransform())->AddComponent<Top3View>();
        p.self = SelfWorldRankItemView::BuildSelf(canvas->GetTransform(), "Self");
        auto* clock = engine::GameObject::Create("CountDown", canvas->GetTransform());
        p.countDown = clock->AddComponent<RankCountDown>();
        p.countDown->rankCountDownText = engine::Ref<engine::ui::Text>(clock->AddComponent<engine::ui::Text>());
        p.list->rankCountDown = engine::Ref<RankCountDown>(p.countDown);
        // The own row starts hidden, so a test that finds it active knows the list switched it on
        // when a reply came in.
        p.self->GetGameObject()->SetActive(false);
        p.list->top3View = engine::Ref<Top3View>(p.podium);
        p.list->selfView = engine::Ref<SelfWorldRankItemView>(p.self);
        return p;
    }
};

// Keeps the list's own order, so comparing the result also shows rows out of place or appended
// twice.
std::vector<int32_t> Ranks(const WorldRankItemAdapterView& list) {
    std::vector<int32_t> r;
    for (int i = 0; i < list.Count(); ++i) r.push_back(list.GetItem(i)->Rank);
    return r;
}

// A request leaves through GameplayRequests::Sender, is noted in asked and goes on to the sandbox
// server. The answer comes back through the router to RankingListDialog::OnRankMessage. Tests
// without a login skip that path and hand replies straight to the bus, the list or the handler.
class WorldRankTest : public ::testing::Test, protected SandboxGameLink {
protected:
    void SetUp() override {
        Open(9);
        ActivityEvents::SetBus(&bus);
        // Copies each readable rank request into asked, then passes every message on, whatever its
        // event, so other traffic still reaches the server. The request has to be read before
        // Enqueue, because r is moved from there.
        GameplayRequests::Sender = [this](ws_proto::Req r) {
            request::GameplayRankReq q;
            if (r.sendmsgreq().event() == "gameplay.rank" && q.ParseFromString(r.sendmsgreq().data())) asked.push_back(q);
            sender.Enqueue(std::move(r));
        };
        ranks.Serve(server, 9);
        rankSub = router.Subscribe("gameplay.rank", &RankingListDialog::OnRankMessage);
        // Only the latest loading state is kept, while network states are collected in the order
        // they arrive.
        bus.Subscribe<RankLoadingEvent>(EventHandler<RankLoadingEvent>([this](const RankLoadingEvent& e) { loading = e.Show; }));
        bus.Subscribe<NetworkStateEvent>(EventHandler<NetworkStateEvent>([this](const NetworkStateEvent& e) { network.push_back(e.State); }));
    }
    // Sender holds a lambda that captures this fixture, and the bus is a member of it. Both global
    // hooks are cleared here so that nothing points into the fixture once it is destroyed.
    void TearDown() override {
        router.Unsubscribe("gameplay.rank", rankSub);
        GameplayRequests::Sender = nullptr;
        Close();
        ActivityEvents::SetBus(nullptr);
    }
    // Needed just by the tests that talk to the sandbox server; the others feed in replies by
    // hand.
    void LogIn() {
        Connect();
        ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    }
    // Builds a race reply by hand. User ids follow the ranks, so rank 3 becomes "u3", while the
    // own row is "me"; that lets a test tell who filled a podium slot. Each call makes a new
    // message, so changing one reply does not touch another.
    static GameplayRankEvent Reply(int32_t page, std::vector<int32_t> listRanks, int32_t selfRank, int32_t pageCount = 3) {
        auto resp = std::make_shared<response::GameplayRankResp>();
        resp->set_gametype(public_::GameTypeRace);
        resp->set_page(page);
        resp->set_pagecount(pageCount);
        for (int32_t r : listRanks) {
            auto* e = resp->add_list();
            e->set_rank(r);
            e->set_userid("u" + std::to_string(r));
        }
        resp->mutable_self()->set_rank(selfRank);
        resp->mutable_self()->set_userid("me");
        return GameplayRankEvent{resp};
    }

    EventBus bus;
    WorldRankScenario ranks;
    std::vector<request::GameplayRankReq> asked;
    std::vector<NetworkState> network;
    bool loading = false;
    uint64_t rankSub = 0;
};

// The packaged ranking dialog, opened as the mini-games list opens it: its list is built in its
// weekly area and shows the server's first page; the loading marker stands while the page is
// asked for; without network the panel replaces the season clock and the rows go.
TEST_F(WorldRankTest, ThePackagedDialogShowsTheServersFirstPage) {
    LogIn();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    ActivityDialogTemplates::Install();
    ASSERT_TRUE(ActivityDialogTemplates::LoadPackaged("Dialog/RankingListDialog"));  // over any code form
    RankingListDialog* dialog = RankingListDialog::Open(1, nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->rankList.Get();
    ASSERT_NE(list, nullptr);
    // The list component sits on the weekly area object itself, not on a child of it.
    EXPECT_EQ(list->GetGameObject(), dialog->WeeklyOSA.Get());
    // Checked before the Pump below, while page 1 is still awaited; once the reply is in, the
    // marker is gone.
    EXPECT_TRUE(dialog->loadingNode->ActiveSelf());
    EXPECT_TRUE(dialog->clockPanelNode->ActiveSelf());
    EXPECT_FALSE(dialog->netWorkStatePanel->ActiveSelf());
    ASSERT_TRUE(Pump([&] { return list->currentPage == 1; }));
    EXPECT_FALSE(dialog->loadingNode->ActiveSelf());
    EXPECT_EQ(list->Count(), 17);  // ranks 4..20; 1..3 on the podium
    ASSERT_NE(list->top3View.Get(), nullptr);
    EXPECT_EQ(list->top3View->slots[0]->Rank, 1);

    // Reachability is left alone here: the event by itself swaps the panels and empties the list.
    bus.Publish(NetworkStateEvent{NetworkState::NoNetwork});
    EXPECT_TRUE(dialog->netWorkStatePanel->ActiveSelf());
    EXPECT_FALSE(dialog->clockPanelNode->ActiveSelf());
    EXPECT_EQ(list->Count(), 0);
    dialog->Close();
    EXPECT_FALSE(DialogUtil::IsDialogShowing<RankingListDialog>());
}

TEST_F(WorldRankTest, PagesOfTheServerAreAskedOnceAndAppendedOnceUpToTheLast) {
    LogIn();
    auto parts = ListParts::Make();
    parts.list->Show(WorldRankListInit{1});
    ASSERT_TRUE(Pump([&] { return parts.list->currentPage == 1; }));
    EXPECT_FALSE(loading);
    // Show sends this one request itself, with no drag needed.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].sid(), GameplayRankUtil::Season(1));  // the packaged race season now
    EXPECT_GT(asked[0].sid(), 0);
    EXPECT_EQ(parts.list->pageCount, 3);
    EXPECT_EQ(parts.list->Count(), 17);  // ranks 4..20; 1..3 stand on the podium
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(parts.podium->slots[static_cast<size_t>(r - 1)]->Rank, r);
    EXPECT_TRUE(parts.self->GetGameObject()->ActiveSelf());
    EXPECT_EQ(parts.self->rankText->text, "-");  // not on the ranking

    // Scroll position 1 is the top of the list and 0 the bottom, so -0.2 is a pull past the last
    // row. EndDrag reads the position and asks for the page after currentPage.
    for (int page = 2; page <= 3; ++page) {
        parts.list->scrollPos = -0.2;
        parts.list->EndDrag();
        parts.list->EndDrag();  // before the answer: asked once
        EXPECT_TRUE(loading);
        ASSERT_TRUE(Pump([&] { return parts.list->currentPage == page; }));
    }
    // The condition is never met, so this just lets time pass; a surplus request would turn up
    // before the counts are checked, both on the sending side and at the server.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(ranks.Requests(), 3);
    auto got = Ranks(*parts.list);
    // The three pages hold ranks 1 to 45; less the three on the podium, 42 rows remain, 4 to 45. A
    // page appended twice would raise the count.
    ASSERT_EQ(got.size(), 42u);
    EXPECT_EQ(got.front(), 4);
    EXPECT_EQ(got.back(), 45);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));

    parts.list->scrollPos = -0.2;  // past the last page: nothing asked, no loading marker
    parts.list->EndDrag();
    EXPECT_FALSE(loading);
    Pump([] { return false; }, 0.1);
    EXPECT_EQ(asked.size(), 3u);
    parts.list->scrollPos = 1.0;  // past the top: page 1 again
    parts.list->EndDrag();
    // Both conditions are needed: the server counts the request before its answer has reached the
    // list. The new page 1 replaces the 42 rows instead of adding to them.
    ASSERT_TRUE(Pump([&] { return ranks.Requests() == 4 && parts.list->currentPage == 1; }));
    EXPECT_EQ(parts.list->Count(), 17);
}

TEST_F(WorldRankTest, PodiumComesFromPageOneWithTheOwnRowWhenItIsMissing) {
    auto parts = ListParts::Make();
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);  // no request; replies given by hand
    parts.list->Show(WorldRankListInit{1});
    // Rank 2 is missing from the list but is the own rank, so "me" fills slot 1; a slot's index is
    // the rank less one.
    bus.Publish(Reply(1, {1, 3, 4, 5}, 2));
    ASSERT_TRUE(parts.podium->slots[1]);
    EXPECT_EQ(parts.podium->slots[1]->UserId, "me");
    EXPECT_EQ(parts.podium->slots[0]->UserId, "u1");
    EXPECT_EQ(parts.podium->slots[2]->UserId, "u3");
    bus.Publish(Reply(2, {21, 22}, 1));  // a later page leaves the podium alone
    // The page 2 reply gives the own rank as 1, so refilling the podium from it would put "me" in
    // this slot.
    EXPECT_EQ(parts.podium->slots[0]->UserId, "u1");
    EXPECT_EQ(Ranks(*parts.list), (std::vector<int32_t>{4, 5, 21, 22}));
    bus.Publish(Reply(2, {21, 22}, 1));  // the same page again is not appended twice
    EXPECT_EQ(parts.list->Count(), 4);

    // Page 3 is the next page due and rank 41 is new, so the game type is the only reason to
    // ignore this reply. The cast may drop const because Reply created the message as a non-const
    // object.
    auto foreign = Reply(3, {41}, 1);
    std::const_pointer_cast<response::GameplayRankResp>(foreign.Resp)->set_gametype(public_::GameTypeCollect);
    bus.Publish(foreign);
    EXPECT_EQ(parts.list->Count(), 4);
    EXPECT_EQ(parts.list->currentPage, 2);
}

TEST_F(WorldRankTest, WithoutNetworkNothingIsAskedAndTheRowsGo) {
    auto parts = ListParts::Make();
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    parts.list->Show(WorldRankListInit{1});
    bus.Publish(Reply(1, {4, 5}, 364));
    // Makes sure there are rows to lose, so the zero count further down is a real change.
    ASSERT_EQ(parts.list->Count(), 2);
    // With page 1 of 3 loaded, this pull would normally ask for page 2. Without network it clears
    // the rows, hides the own row and publishes NoNetwork instead.
    parts.list->scrollPos = -0.2;
    parts.list->EndDrag();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(parts.list->Count(), 0);
    EXPECT_FALSE(parts.self->GetGameObject()->ActiveSelf());
    ASSERT_FALSE(network.empty());
    EXPECT_EQ(network.back(), NetworkState::NoNetwork);
}

TEST_F(WorldRankTest, BadRepliesAreLoggedAndChangeNothing) {
    auto parts = ListParts::Make();
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    parts.list->Show(WorldRankListInit{1});
    bus.Publish(Reply(1, {4, 5}, 364));
    // Page 2 would be the next to append, so accepting any of it would show as a third row or as
    // currentPage 2.
    const std::string whole = Reply(2, {21}, 364).Resp->SerializeAsString();
    engine::LogCapture log;
    // One reply is cut three bytes short. The other is three 0xff bytes, each with the varint
    // continuation bit set, so not even the first field tag ends.
    for (const std::string& data : {whole.substr(0, whole.size() - 3), std::string("\xff\xff\xff", 3)}) {
        ws_proto::GeneralMsgData m;
        m.set_event("gameplay.rank");
        m.set_data(data);
        RankingListDialog::OnRankMessage(m);
    }
    // Carries an error code and no data, so it tests the refusal path and not the parsing.
    ws_proto::GeneralMsgData refused;
    refused.set_errcode(WorldRankScenario::kErrBadRequest);
    RankingListDialog::OnRankMessage(refused);
    EXPECT_TRUE(log.Contains("world rank: a reply left out"));
    EXPECT_EQ(parts.list->Count(), 2);
    EXPECT_EQ(parts.list->currentPage, 1);
}

TEST_F(WorldRankTest, AGameTypeWithoutConfigurationHasSeasonZeroAndNoEnd) {
    engine::LogCapture log;
    EXPECT_EQ(GameplayRankUtil::Season(2), 0);  // only the race is packaged
    EXPECT_EQ(GameplayRankUtil::SeasonEndTime(2), -1);
    EXPECT_TRUE(log.Contains("no gameplay_info_cfg of game type 2"));
    EXPECT_GT(GameplayRankUtil::Season(1), 0);
}

// The season's end (seasons of a day from 0) on the server clock, written once a second; a game
// type without a season shows none.
TEST_F(WorldRankTest, SeasonCountDownOnTheServerClock) {
    // Replaces this one configuration and lets all other names load from the packaged assets.
    ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (name != std::string(ConfigLoader::FilePrefix) + "gameplay_info_cfg") return engine::Resources::LoadBytes(name);
        const std::string text = R"({"gameInfo": [{"period": 86400, "startTime": 0, "endTime": -1, "gameType": 1}]})";
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    // Configuration read by an earlier test would otherwise still be in use, so both caches are
    // emptied before Show looks up the season.
    ConfigLoader::ClearCache();
    GameData::Reset();
    // Twenty whole days is a season boundary; 18189 seconds before it leaves 0 days, 5 hours, 3
    // minutes and 9 seconds.
    int64_t now = 86400 * 20 - (5 * 3600 + 3 * 60 + 9);
    // Captures now by reference, so each ++now below moves the server clock by one second.
    TimeKit::SetupServerTimeGetter([&] { return now; });
    auto parts = ListParts::Make();
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    parts.list->Show(WorldRankListInit{1});
    player->Tick(0.02f);
    EXPECT_EQ(parts.countDown->rankCountDownText->text, "0D.05H.03'09S");
    // A marker text shows whether the view writes again. Half a second of frame time passes, but
    // the server second has not changed, so the marker stays.
    parts.countDown->rankCountDownText->text = "kept";
    player->Tick(0.5f);
    EXPECT_EQ(parts.countDown->rankCountDownText->text, "kept");  // the same second
    ++now;
    player->Tick(0.5f);
    EXPECT_EQ(parts.countDown->rankCountDownText->text, "0D.05H.03'08S");
    parts.countDown->Init(2);
    // Moves to a new second so that the next write is due; game type 2 has no entry in the
    // configuration above.
    ++now;
    player->Tick(0.5f);
    EXPECT_EQ(parts.countDown->rankCountDownText->text, "");
}

// The jump buttons: hidden when shown, made visible by where a drag ends (top one off at the top,
// bottom one off at the bottom), faded out 5 s after the drag; a jump scrolls there and hides its
// button when the scroll is over.
TEST_F(WorldRankTest, PageTurnButtonsFollowTheDragFadeAndJump) {
    auto parts = ListParts::Make();
    engine::Transform* parent = parts.list->GetTransform()->Parent();
    // The image, button and label are created first, so they are already in place when the view is
    // added.
    auto button = [parent](const char* name) {
        auto* go = engine::GameObject::Create(name, parent);
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::Image>();
        go->AddComponent<engine::ui::Button>();
        engine::GameObject::Create("Label", go->GetTransform())->AddComponent<engine::ui::Text>();
        return go->AddComponent<PageTurnButtonView>();
    };
    PageTurnButtonView* top = button("Top");
    PageTurnButtonView* bottom = button("Bottom");
    parts.list->topPageTurnButtonView = engine::Ref<PageTurnButtonView>(top);
    parts.list->bottomPageTurnButtonView = engine::Ref<PageTurnButtonView>(bottom);
    parts.list->topBtn = engine::Ref<engine::ui::Button>(top->GetGameObject()->GetComponent<engine::ui::Button>());
    parts.list->bottomBtn = engine::Ref<engine::ui::Button>(bottom->GetGameObject()->GetComponent<engine::ui::Button>());
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    parts.list->Show(WorldRankListInit{1});
    std::vector<int32_t> rows;
    for (int32_t r = 1; r <= 20; ++r) rows.push_back(r);
    parts.list->OnRank(Reply(1, rows, 0));
    player->Tick(0.02f);
    ASSERT_EQ(parts.list->Count(), 17);
    auto shown = [](PageTurnButtonView* b) { return b->GetGameObject()->ActiveSelf(); };
    EXPECT_FALSE(shown(top));
    EXPECT_FALSE(shown(bottom));

    struct Case {
        double at;
        bool top, bottom;
    };
    // The positions stay within 0 to 1, because a drag past either end would look for the network
    // and, finding none, clear the rows. Exactly 1.0 already counts as past the top, hence 1.0 -
    // 1e-9.
    for (const Case& c : {Case{0.5, true, true}, Case{0.0, true, false}, Case{1.0 - 1e-9, true, true}}) {
        parts.list->scrollPos = c.at;
        parts.list->EndDrag();
        EXPECT_EQ(shown(top), c.top) << c.at;
        EXPECT_EQ(shown(bottom), c.bottom) << c.at;
    }
    // No tick runs between the three drags, so the time counts from the last one: 4.9 s here is
    // still fully visible, 5.5 s is in the fade and 6.5 s is hidden.
    for (int i = 0; i < 49; ++i) player->Tick(0.1f);
    EXPECT_TRUE(shown(top)) << "a later drag restarted the 5 s";
    EXPECT_FLOAT_EQ(top->bg->color.a, 1);
    for (int i = 0; i < 6; ++i) player->Tick(0.1f);
    EXPECT_TRUE(shown(top));
    EXPECT_LT(top->bg->color.a, 1) << "fading";
    EXPECT_GT(top->text->color.a, 0);
    for (int i = 0; i < 10; ++i) player->Tick(0.1f);
    EXPECT_FALSE(shown(top));
    EXPECT_FALSE(shown(bottom));

    // A new drag brings back buttons that had faded out completely.
    parts.list->scrollPos = 0.5;
    parts.list->EndDrag();
    ASSERT_TRUE(parts.list->bottomBtn->Click());
    player->Tick(0.02f);  // the scroll starts counting in the next frame
    player->Tick(0.3f);
    EXPECT_TRUE(shown(bottom)) << "hidden when the scroll is over";
    // The scroll is still running 0.3 s in and finished by 0.6 s. The jump hides its own button
    // and leaves the other alone.
    player->Tick(0.3f);
    EXPECT_FALSE(shown(bottom));
    EXPECT_TRUE(shown(top));
    EXPECT_NEAR(parts.list->GetNormalizedPosition(), 0.0, 1e-3) << "at the last row";
    ASSERT_TRUE(parts.list->topBtn->Click());
    player->Tick(0.02f);
    player->Tick(0.3f);
    player->Tick(0.3f);
    // Only about 1.2 s have passed since the last drag, well short of 5 s, so it is the jump and
    // not the fade that hides the button.
    EXPECT_FALSE(shown(top));
    EXPECT_NEAR(parts.list->GetNormalizedPosition(), 1.0, 1e-3);
    parts.list->Release();
}

TEST(WorldRankItemViewTest, RowTexts) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    auto* view = WorldRankItemView::Build(nullptr, "Row");
    struct Case {
        int32_t rank;
        const char* name;
        int32_t score;
        const char* shownName;
        const char* rankText;  // empty: a medal
        // Index into rankImages, the rank less one for ranks 1 to 3; -1 means the rank is shown as
        // a number.
        int medal;
        const char* points;
    };
    // Names of up to 13 characters stay whole; the 14-character one keeps its first 13 and gains
    // "...". An empty name becomes "Player".
    const Case cases[] = {
        {4, "ThirteenChars", 1200, "ThirteenChars", "4", -1, "1200pt"},
        {2, "FourteenChars!", 0, "FourteenChars...", "", 1, "0pt"},
        {1, "", 5, "Player", "", 0, "5pt"},
        {364, "Me", 0, "Me", "364", -1, "0pt"},
    };
    for (const auto& c : cases) {
        WorldRankRowData row;
        row.Rank = c.rank;
        row.Nickname = c.name;
        row.Score = c.score;
        // The same view takes every row in turn, so Init must also undo the previous one: after
        // rank 2, rank 1 has to switch medal 1 off, and rank 364 has to clear them all.
        view->Init(row, 0);
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(view->nameText->text, c.shownName);
        EXPECT_EQ(view->levelText->text, c.points);
        EXPECT_EQ(view->rankNumber->ActiveSelf(), c.medal < 0);
        if (c.medal < 0) { EXPECT_EQ(view->rankText->text, c.rankText); }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(view->rankImages[static_cast<size_t>(i)]->ActiveSelf(), i == c.medal);
    }
}

}  // namespace
