// The arena's stage rules and rank lists against the sandbox server's 250 players.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "game/app/RedDotService.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/app/ServerClock.h"
#include "game/app/UserStorage.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/app/GameMessageRouter.h"
#include "game/arena/ArenaState.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/arena/ui/ArenaRankPanels.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "proto/game/request.pb.h"
#include "proto/social_proto_msg.pb.h"
#include "protocol/model/json/DocumentJson.h"
#include "sandbox/game/ArenaServer.h"

namespace {

// The stages come from the packaged resource file, not from a hand-made table, so a change to that
// file changes the numbers expected below. A caller checks the pointer first.
std::shared_ptr<Core::Model::Arena::ArenaCfgBundle> PackagedStages() {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_arena_basic_config.json");
    return protocol::LoadDocument<Core::Model::Arena::ArenaCfgBundle>("arena_basic_config", engine::File::ReadAllText(path));
}

TEST(StageDisplayTest, PackagedStagesBarsAndTexts) {
    auto config = PackagedStages();
    ASSERT_TRUE(config);
    ASSERT_EQ(config->arenaStage.size(), 3u);
    // ArenaState keeps the config in static state that outlives the test: the stage lookups below
    // read it from there, and Reset at the end takes it away from the tests that follow.
    ArenaState::SetConfig(config);
    // A stage takes in its lower end and leaves out its upper end, so 99 is still stage 1 and 100
    // already stage 2. The bar measures the way through the stage, (299 - 100) / (300 - 100) =
    // 0.995, while the text sets the whole score against the upper end. The last stage is open, so
    // it has a full bar and the bare score.
    struct Case {
        int32_t score;
        int32_t stage;  // 0: none
        float bar;
        const char* text;
    } cases[] = {{99, 1, 0.99f, "99/100"}, {100, 2, 0.f, "100/300"}, {299, 2, 0.995f, "299/300"},
                 {450, 3, 1.f, "450"},     {300, 3, 1.f, "300"},     {-5, 0, 0.f, "-5"}};
    for (const auto& c : cases) {
        auto stage = ArenaState::GetStage(c.score);
        EXPECT_EQ(stage ? stage->stage : 0, c.stage) << c.score;
        EXPECT_NEAR(StageDisplay::Progress(stage.get(), c.score), c.bar, 1e-6) << c.score;
        EXPECT_EQ(StageDisplay::ProgressText(stage.get(), c.score), c.text);
    }
    EXPECT_EQ(StageDisplay::IconName(ArenaState::GetStage(0).get()), "Icon_Arena_Stage_1_normal");
    EXPECT_EQ(StageDisplay::IconName(ArenaState::GetStage(0).get(), StageIconVariant::outline), "Icon_Arena_Stage_1_outline");
    EXPECT_EQ(StageDisplay::IconName(nullptr), "");  // the loader's default sprite
    EXPECT_EQ(StageDisplay::ScoreRange(*ArenaState::GetStage(450)), "300+");
    EXPECT_EQ(StageDisplay::ScoreRange(*ArenaState::GetStage(1)), "0-100");
    EXPECT_EQ(StageDisplay::DisplayName(*ArenaState::GetStage(1)), "label_arena_stage_1");
    EXPECT_EQ(StageDisplay::DisplayName(*ArenaState::GetStage(450)), "label_arena_stage_3 I");
    EXPECT_TRUE(ArenaState::GetPeriodRewards(-5).empty());  // no stage: no rewards
    ArenaState::Reset();
}

TEST(RankBadgeTest, MedalsTextsAndUnranked) {
    // A medal's sprite index is rank - 1. Rank 3 with two sprites would need index 2, past the
    // end, so it gets -1 but still counts as a medal rank: the image stays on and no number takes
    // its place.
    struct Case {
        int32_t rank, sprites;
        bool image;
        int32_t index;
        const char* text;
    } cases[] = {{1, 3, true, 0, ""}, {3, 3, true, 2, ""}, {3, 2, true, -1, ""}, {4, 3, false, -1, "4"},
                 {0, 3, false, -1, "label_ui_unranked"}, {-2, 3, false, -1, "label_ui_unranked"}};
    for (const auto& c : cases) {
        const auto v = RankBadge::Apply(c.rank, c.sprites);
        EXPECT_EQ(v.showImage, c.image) << c.rank;
        EXPECT_EQ(v.showText, !c.image);
        EXPECT_EQ(v.spriteIndex, c.index);
        EXPECT_EQ(v.text, c.text);
    }
}

// Requests wait in RequestSender's queue until a test moves them on: Answer runs them through the
// sandbox server and Deliver hands the replies to the router. Keeping the two apart lets a test
// count requests, drop them or put in replies of its own.
class ArenaRankPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        GameMessageRouter::Instance().SetTarget(GameData::UserPtr());
    }
    void TearDown() override {
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        GameMessageRouter::Instance().SetTarget(nullptr);
    }
    // The queued requests, answered by the sandbox in order (or as given by `reply`).
    std::vector<ws_proto::GeneralMsgData> Answer() {
        std::vector<ws_proto::GeneralMsgData> replies;
        for (const auto& req : RequestSender::Instance().queue()) {
            auto out = server.Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data());
            for (auto& m : out.messages) replies.push_back(m);
        }
        // The queue is emptied before the replies are delivered, so requests that a reply sets off
        // belong to the next Answer and no request is answered twice.
        RequestSender::Instance().Reset();
        return replies;
    }
    void Deliver(const std::vector<ws_proto::GeneralMsgData>& replies) {
        for (const auto& m : replies) GameMessageRouter::Instance().OnMessage(m);
    }
    size_t Sent() const { return RequestSender::Instance().QueueLength(); }
    // A reply made by hand, to bring pages and page counts out of their order. Ranks start at 1 on
    // each page, so tests go by the number of rows and not by their ranks.
    static ws_proto::GeneralMsgData Page(int32_t page, int32_t pageCount, int32_t rows) {
        response::GameplayRankResp resp;
        resp.set_page(page);
        resp.set_pagecount(pageCount);
        for (int i = 0; i < rows; ++i) resp.add_list()->set_rank(i + 1);
        ws_proto::GeneralMsgData m;
        m.set_event("arena.rank");
        m.set_errcode(1);
        m.set_data(resp.SerializeAsString());
        return m;
    }
    sandbox::game::ArenaServer server;
};

TEST_F(ArenaRankPanelTest, PagesByPullsUntilThePageCount) {
    ArenaWorldRankPanel panel;
    std::vector<int32_t> heard;
    // The listener is set before Init because Init calls it with null while no reply has come yet;
    // -1 stands for that call in the record.
    panel.SetRankRespListener([&](const response::GameplayRankResp* r) { heard.push_back(r ? r->page() : -1); });
    panel.Init();
    ASSERT_EQ(Sent(), 1u);
    Deliver(Answer());
    EXPECT_EQ(panel.Items.size(), 100u);
    for (int pull = 0; pull < 2; ++pull) {
        panel.RefreshSign(-1);
        Deliver(Answer());
    }
    // The first page brought 100 rows and the two pulls the other 150. NextPage is now 4, past the
    // last page, and that stops further requests.
    EXPECT_EQ(panel.Items.size(), 250u);
    EXPECT_EQ(panel.Items.back().rank(), 250);
    EXPECT_EQ(panel.NextPage, 4);
    panel.RefreshSign(-1);  // a fourth pull sends nothing
    panel.RefreshSign(1);
    EXPECT_EQ(Sent(), 0u);
    panel.Init();  // later calls only tell the listener
    EXPECT_EQ(Sent(), 0u);
    // -1 comes from the first Init, 1 to 3 from the replies, and the last 3 from the second Init,
    // which passes on the kept reply instead of asking again.
    EXPECT_EQ(heard, (std::vector<int32_t>{-1, 1, 2, 3, 3}));
    EXPECT_EQ(panel.lastResp->self().rank(), 251);
    EXPECT_FALSE(panel.noMemberVisible);
}

TEST_F(ArenaRankPanelTest, EmptyRepeatedAndStrayReplies) {
    ArenaWorldRankPanel panel;
    panel.Init();
    RequestSender::Instance().Reset();
    const int32_t pulls = panel.pullsEnded;
    Deliver({Page(1, 3, 0)});  // an empty first reply
    EXPECT_TRUE(panel.noMemberVisible);
    EXPECT_EQ(panel.NextPage, 1);
    EXPECT_EQ(panel.pullsEnded, pulls + 1);  // the pull does not stay open
    panel.RefreshSign(-1);
    EXPECT_EQ(Sent(), 1u);  // page 1 again
    RequestSender::Instance().Reset();

    Deliver({Page(1, 5, 10)});
    EXPECT_FALSE(panel.noMemberVisible);
    // NextPage moves when a reply is taken in, not when a request goes out, so both pulls ask for
    // page 2.
    panel.RefreshSign(-1);
    panel.RefreshSign(-1);
    EXPECT_EQ(Sent(), 2u);  // two pulls before the reply: two requests for page 2
    // The first copy adds 10 rows and sets NextPage to 3; the second then has a page below
    // NextPage, and taking it in would put its rows in the list twice.
    Deliver({Page(2, 5, 10), Page(2, 5, 10)});
    EXPECT_EQ(panel.Items.size(), 20u);  // the second reply dropped
    Deliver({Page(5, 5, 10)});            // page 5 while NextPage is 3
    EXPECT_EQ(panel.NextPage, 6);
    engine::LogCapture capture;
    // The largest int32 has no page number after it, since adding one would overflow, and page 0
    // lies below NextPage. Both leave the rows at 30 and NextPage at 6.
    Deliver({Page(std::numeric_limits<int32_t>::max(), 5, 10), Page(0, 5, 10)});
    EXPECT_EQ(panel.NextPage, 6);
    EXPECT_EQ(panel.Items.size(), 30u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "dropped"));
    Deliver({Page(7, 0, 10)});  // a page count of 0 stops all further requests
    // The two requests for page 2 are still queued, as Deliver does not empty the queue; without
    // this Reset the count below could not be 0.
    RequestSender::Instance().Reset();
    panel.RefreshSign(-1);
    EXPECT_EQ(Sent(), 0u);
    panel.Reload();
    EXPECT_EQ(Sent(), 1u);
    EXPECT_TRUE(panel.Items.empty());
}

TEST_F(ArenaRankPanelTest, ClanListAsksForTheLastPeriod) {
    // The period has to be set before Init, which writes it into the queued request as sid.
    ArenaState::ArenaData().lastPid.SetValue(4);
    ArenaWorldGuildRankPanel panel;
    panel.Init();
    request::ArenaRankReq req;
    ASSERT_TRUE(req.ParseFromString(RequestSender::Instance().queue().at(0).sendmsgreq().data()));
    EXPECT_EQ(req.sid(), 4);
    EXPECT_EQ(req.page(), 1);
    Deliver(Answer());
    EXPECT_EQ(panel.Items.size(), size_t(sandbox::game::ArenaServer::kRankClans));
    GameData::Reset();
}


TEST(ArenaBattleReportTest, RowsBarsAndTheSeenMark) {
    std::map<std::string, int32_t> ints;
    UserStorage::SetUp(3);
    // Both hooks work on the local map by reference, so they hold only while this test runs. The
    // count comes first because ints[k] alone would add the key with 0 and hide the default d.
    UserStorage::getInt = [&](const std::string& k, int32_t d) { return ints.count(k) ? ints[k] : d; };
    UserStorage::setInt = [&](const std::string& k, int32_t v) { ints[k] = v; };
    RedDotService::Instance().Reset();
    ArenaState::SetBattleLogRedDot(true);
    bool empty = false;
    EXPECT_TRUE(ArenaBattleReport::Open(empty).empty());
    EXPECT_TRUE(empty);
    EXPECT_EQ(RedDotService::Instance().GetCount(RedDotPaths::ArenaReport), 0);  // an empty log still clears it

    response::BattleLogInfo defence;
    defence.set_logtype(2);
    defence.set_result(1);
    defence.set_ts(1000);
    defence.mutable_selfinfo()->set_scorechange(5);
    defence.mutable_otherinfo()->set_name("<color=red>Rival</color>");
    defence.mutable_otherinfo()->set_beforescore(120);
    ArenaState::BattleReport().LogList.push_back(defence);
    ServerClock::Instance().SetServerTime(1030);
    auto rows = ArenaBattleReport::Open(empty);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(rows[0].IsAttack);
    EXPECT_TRUE(rows[0].Victory);
    EXPECT_EQ(rows[0].ResultKey, ArenaBattleReport::kVictory);
    EXPECT_EQ(rows[0].ScoreChangeText, "+5");
    EXPECT_EQ(rows[0].OpponentName, "&lt;color=red&gt;Rival&lt;/color&gt;");
    EXPECT_EQ(rows[0].AgeSeconds, 30);
    EXPECT_EQ(ArenaState::GetSeenBattleLogTs(), 1000);
    ServerClock::Instance().Reset();
    ArenaState::BattleReport().LogList.clear();
    UserStorage::Clear();

    // The bar is own / (own + other): 30 / 40 = 0.75. Totals that add up to 0, as 0 and 0 or -5
    // and 5, give the middle instead of a division by 0, and an own total of 0 against 40 keeps a
    // sliver of 0.01.
    struct Bar {
        int32_t own, other;
        float bar;
    } bars[] = {{0, 0, 0.5f}, {0, 40, 0.01f}, {30, 10, 0.75f}, {-5, 5, 0.5f}};
    for (const auto& b : bars) EXPECT_FLOAT_EQ(ArenaBattleReport::TotalsBar(b.own, b.other), b.bar) << b.own << ":" << b.other;
    response::BattleInfo own;
    own.add_animal()->set_score(8);
    own.add_animal()->set_score(20);
    // The best own score, here the second animal's 20, is the measure for the animal bars: 10 / 20
    // gives half, 50 / 20 is cut to 1, and a best of 0 gives an empty bar instead of a division by
    // 0.
    EXPECT_EQ(ArenaBattleReport::TopOwnScore(own), 20);
    EXPECT_FLOAT_EQ(ArenaBattleReport::AnimalBar(10, 20), 0.5f);
    EXPECT_FLOAT_EQ(ArenaBattleReport::AnimalBar(50, 20), 1.f);  // the opponent's better animal: full
    EXPECT_FLOAT_EQ(ArenaBattleReport::AnimalBar(5, 0), 0.f);
}

}  // namespace

namespace {

TEST(ArenaRankPlayerRowTest, ClanOnlyWhenItDecodesAndNamesEscaped) {
    social_sdk_ws::GroupInfo clan;
    clan.set_groupname("<b>Farmers</b>");
    clan.set_faceurl("https://example.org/c.png");
    // Empty bytes parse as a GroupInfo with nothing set, so a successful parse is not enough to
    // show a clan; the second case does not parse at all.
    struct Case {
        std::string bytes;
        bool shown;
    } cases[] = {{"", false}, {"\xff\xff\xff", false}, {clan.SerializeAsString(), true}};
    for (const auto& c : cases) {
        response::RankUserInfo record;
        record.set_rank(4);
        record.set_score(450);
        record.set_nickname("Player <7>");
        record.set_socialgroupinfo(c.bytes);
        const auto row = ArenaRankPlayerRow::Of(record, true);
        EXPECT_EQ(row.ClanShown, c.shown);
        EXPECT_EQ(row.Name, "Player &lt;7&gt;");
        EXPECT_EQ(row.ScoreText, "450");
        if (c.shown) { EXPECT_EQ(row.ClanName, "&lt;b&gt;Farmers&lt;/b&gt;"); }
    }
    EXPECT_FALSE(ArenaRankPlayerRow::Of(response::RankUserInfo(), false).StageShown);
}

}  // namespace
