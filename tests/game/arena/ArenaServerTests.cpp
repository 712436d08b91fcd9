/*
 * Drives the sandbox arena server with serialized requests and checks its replies, its counters
 * and the record changes it reports. The fixture's helpers build one battle round trip: start
 * against an opponent, report scores for both sides, read the settled result. An Outcome carries
 * messages for the client and changes for its record, and the last tests take that data through
 * the message router and the MessagePack formatters. One battle can be open at a time and five
 * tickets are in stock, so a test has to finish a battle before it starts the next and cannot
 * start more than five.
 */
#include <gtest/gtest.h>

#include <map>
#include <span>

#include "data/datasync/DataSyncStartup.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/app/GameMessageRouter.h"
#include "model/Animal.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/ArenaServer.h"

using sandbox::game::ArenaServer;

namespace {

class ArenaServerTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because the tests that encode or decode
    // records need the generated formatters to be registered.
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    // Gives each request a new operation id, op1, op2 and so on, since the server acts only once
    // on an id. Tests that call Handle directly use other prefixes to stay clear of these, except
    // where a repeat is wanted.
    ArenaServer::Outcome Send(const std::string& event, const google::protobuf::MessageLite& body) {
        return server.Handle("op" + std::to_string(++ops), event, body.SerializeAsString());
    }
    ArenaServer::Outcome Start(const std::string& otherId) {
        request::ArenaBattleStartReq req;
        req.set_otherid(otherId);
        return Send("arena.battle.start", req);
    }
    // A finish with the given score for every athlete of each side.
    static request::ArenaBattleFinishReq Finish(const response::ArenaBattleStartResp& resp, int32_t mine, int32_t theirs) {
        // Only builds the request. The score goes to each athlete, so a side's total depends on
        // its size: with two athletes against three, 5 and 5 become 10 and 15.
        request::ArenaBattleFinishReq req;
        req.set_battleid(resp.battleid());
        req.set_otherid(resp.other().userid());
        req.set_finishtype(public_::ArenaFinshType_Normal);
        for (const auto& a : resp.self().athletelist()) {
            auto& s = (*req.mutable_self())[a.id()];
            s.set_animalid(a.id());
            s.set_score(mine);
        }
        for (const auto& a : resp.other().athletelist()) {
            auto& s = (*req.mutable_other())[a.id()];
            s.set_animalid(a.id());
            s.set_score(theirs);
        }
        return req;
    }
    // Uses EXPECT and at(0) because a function that returns a value cannot contain ASSERT; with no
    // message, at(0) throws instead of reading past the end.
    response::ArenaBattleStartResp Started(const std::string& otherId = "901") {
        auto out = Start(otherId);
        EXPECT_EQ(out.messages.size(), 1u);
        response::ArenaBattleStartResp resp;
        EXPECT_EQ(out.messages.at(0).errcode(), 1);
        EXPECT_TRUE(resp.ParseFromString(out.messages.at(0).data()));
        return resp;
    }
    static response::ArenaFinishResp Reply(const ArenaServer::Outcome& out) {
        response::ArenaFinishResp resp;
        EXPECT_FALSE(out.messages.empty());
        EXPECT_EQ(out.messages.at(0).event(), "game.arena.battle.finish");
        EXPECT_TRUE(resp.ParseFromString(out.messages.at(0).data()));
        return resp;
    }
    ArenaServer server;
    int ops = 0;
};

TEST_F(ArenaServerTest, StartsSpendOneTicketAndRefusalsSpendNothing) {
    const auto field = Started();
    EXPECT_EQ(server.Tickets(), 4);
    EXPECT_EQ(field.battletime(), 60);
    EXPECT_EQ(field.self().athletelist_size(), 2);
    EXPECT_EQ(field.self().initposlist_size(), field.self().athletelist_size());
    EXPECT_EQ(field.other().athletelist_size(), 3);
    EXPECT_EQ(ArenaServer::FieldYield(field), 36);
    struct Case {
        std::string otherId;
        int32_t code;
    } cases[] = {{"902", ArenaServer::kErrBattleOpen}, {"nobody", ArenaServer::kErrBattleOpen}};
    // Both are refused for the open battle, even "nobody": that check comes before the one on the
    // opponent. Once the battle is finished, the same name gives kErrUnknownOpponent.
    for (const auto& c : cases) {
        auto out = Start(c.otherId);
        ASSERT_EQ(out.messages.size(), 1u);
        EXPECT_EQ(out.messages[0].errcode(), c.code) << c.otherId;
        EXPECT_TRUE(out.changes.empty());
    }
    Send("arena.battle.finish", Finish(field, 1, 0));
    EXPECT_EQ(Start("nobody").messages.at(0).errcode(), ArenaServer::kErrUnknownOpponent);
    for (int i = 0; i < 4; ++i) Send("arena.battle.finish", Finish(Started("902"), 0, 1));
    EXPECT_EQ(server.Tickets(), 0);
    auto none = Start("903");
    EXPECT_EQ(none.messages.at(0).errcode(), ArenaServer::kErrNoTicket);
    EXPECT_TRUE(none.changes.empty());
    EXPECT_FALSE(server.BattleOpen());
    EXPECT_EQ(server.Tickets(), 0);
}

TEST_F(ArenaServerTest, FinishSettlesOnceOnTheServersOwnNumbers) {
    auto field = Started();
    // Each of the two athletes claims 360 where the whole field yields 36, so the total is cut to
    // 36. Athlete 77 is not in the field, and its 1000 points are dropped. The other side stays
    // below the yield with 3 * 5 = 15.
    auto inflated = Finish(field, 10 * 36, 5);  // tenfold the field, per athlete
    auto& foreign = (*inflated.mutable_self())[77];
    foreign.set_animalid(77);
    foreign.set_score(1000);
    auto resp = Reply(Send("arena.battle.finish", inflated));
    EXPECT_EQ(resp.self().totalscore(), 36);   // clamped to the yield
    EXPECT_EQ(resp.self().animal_size(), 2);   // the foreign athlete is not counted
    EXPECT_EQ(resp.other().totalscore(), 15);
    EXPECT_EQ(resp.winstate(), 1);
    EXPECT_EQ(resp.beforescore(), 0);
    EXPECT_EQ(resp.afterscore(), 25);
    EXPECT_EQ(resp.scorechange(), 25);
    int64_t exp = 0;
    for (const auto& item : resp.item())
        if (item.id() * 100 + item.type() == ArenaServer::kBpExpKey) exp += item.count();
    EXPECT_EQ(exp, 10);

    // The same battle again (a re-sent finish under a new operation): the same reply, no settlement.
    auto again = Reply(Send("arena.battle.finish", Finish(field, 0, 100)));
    // The second report claims a clear loss, yet the stored result of the first comes back and
    // neither score nor settlement count moves.
    EXPECT_EQ(again.afterscore(), 25);
    EXPECT_EQ(server.Settlements(), 1);
    EXPECT_EQ(server.Score(), 25);
    // A repeated operation acts once.
    EXPECT_TRUE(server.Handle("op1", "arena.battle.start", "").messages.empty());

    // Scores run on from 25: a win adds 25, anything else takes 12 and ends the streak. So 25 - 12
    // = 13, 13 + 25 = 38, 38 - 12 = 26, 26 - 12 = 14. The 5:5 case is a loss because the totals
    // are 10 to 15, and 0:0 shows that a tie counts as a loss too.
    struct Case {
        int32_t mine, theirs, after, streak;
    } cases[] = {{0, 1, 13, 0}, {2, 1, 38, 1}, {5, 5, 26, 0}, {0, 0, 14, 0}};  // the four tickets left
    for (const auto& c : cases) {
        auto r = Reply(Send("arena.battle.finish", Finish(Started(), c.mine, c.theirs)));
        EXPECT_EQ(r.afterscore(), c.after) << c.mine << ":" << c.theirs;
        EXPECT_EQ(server.Streak(), c.streak);
    }
    EXPECT_EQ(server.Score(), 14);
    EXPECT_EQ(server.Tickets(), 0);
    auto bad = Send("arena.battle.finish", Finish(field, 1, 0));  // settled before: the stored reply
    EXPECT_EQ(Reply(bad).afterscore(), 25);
    request::ArenaBattleFinishReq unknown;
    unknown.set_battleid("forged");
    EXPECT_EQ(Send("arena.battle.finish", unknown).messages.at(0).errcode(), ArenaServer::kErrUnknownBattle);
}

// A loss at score 0 has nothing to take, so the reported change is 0 and not -12. The battle log
// follows the reply as a second message.
TEST_F(ArenaServerTest, FloorAtZeroAndEachFinishLogsTheAttack) {
    auto out = Send("arena.battle.finish", Finish(Started(), 0, 3));
    auto resp = Reply(out);
    EXPECT_EQ(resp.afterscore(), 0);
    EXPECT_EQ(resp.scorechange(), 0);
    ASSERT_EQ(out.messages.size(), 2u);
    EXPECT_EQ(out.messages[1].event(), "game.arena.battle.log.change");
    response::BattleLogInfo log;
    ASSERT_TRUE(log.ParseFromString(out.messages[1].data()));
    EXPECT_EQ(log.logtype(), 1);
    EXPECT_EQ(log.result(), 0);
}

// There are 250 listed players in pages of 100, so page 3 holds 50 and starts at rank (3 - 1) *
// 100 + 1 = 201. Pages outside 1 to 3 come back empty but without an error, with the asked page
// number and the player's own row still filled in.
TEST_F(ArenaServerTest, RankPagesHoldTheSelfRowAtItsRank) {
    struct Case {
        int32_t page, rows;
    } cases[] = {{1, 100}, {2, 100}, {3, 50}, {4, 0}, {0, 0}, {-7, 0}};
    for (const auto& c : cases) {
        request::ArenaRankReq req;
        req.set_page(c.page);
        auto out = Send("arena.rank", req);
        ASSERT_EQ(out.messages.size(), 1u);
        EXPECT_EQ(out.messages[0].event(), "arena.rank");
        response::GameplayRankResp resp;
        ASSERT_TRUE(resp.ParseFromString(out.messages[0].data()));
        EXPECT_EQ(resp.list_size(), c.rows) << c.page;
        EXPECT_EQ(resp.pagecount(), 3);
        EXPECT_EQ(resp.page(), c.page);
        if (c.rows) { EXPECT_EQ(resp.list(0).rank(), (c.page - 1) * 100 + 1); }
        EXPECT_EQ(resp.self().rank(), 251);  // score 0 is below every listed player
    }
    request::ArenaRankReq clans;
    clans.set_page(1);
    response::GroupRankResp groups;
    ASSERT_TRUE(groups.ParseFromString(Send("arena.guide.rank", clans).messages.at(0).data()));
    EXPECT_EQ(groups.grouplist_size(), ArenaServer::kRankClans);
}

TEST_F(ArenaServerTest, LayoutSavesAreCheckedAndRefreshesHaveADailyLimit) {
    // A line-up may hold up to three different athletes that the server knows, and may be empty. A
    // duplicate, a fourth athlete or the unknown id 5 is refused and changes nothing. The order is
    // part of the layout: 11, 8, 9 is stored as sent.
    struct Case {
        std::vector<int32_t> ids;
        bool ok;
    } cases[] = {{{9, 7}, true}, {{7, 7}, false}, {{7, 8, 9, 11}, false}, {{5}, false}, {{}, true}, {{11, 8, 9}, true}};
    for (const auto& c : cases) {
        request::ArenaSaveLayoutReq req;
        req.set_layouttype(public_::LayoutType_Attack);
        for (int32_t id : c.ids) req.add_athleteids(id);
        auto out = Send("arena.save.layout", req);
        EXPECT_EQ(out.messages.at(0).errcode() == 1, c.ok) << c.ids.size();
        EXPECT_EQ(out.changes.empty(), !c.ok);
    }
    EXPECT_EQ(server.Layout(), (std::vector<int32_t>{11, 8, 9}));
    for (int i = 0; i < ArenaServer::kRefreshLimit; ++i)
        EXPECT_EQ(server.Handle("r" + std::to_string(i), "arena.refresh.match.list", "").messages.at(0).errcode(), 1);
    // r9 must be an id the loop above has not used, so kRefreshLimit has to stay at 9 or below;
    // otherwise this would count as a repeated operation instead of a refresh too many.
    EXPECT_EQ(server.Handle("r9", "arena.refresh.match.list", "").messages.at(0).errcode(), ArenaServer::kErrRefreshLimit);
    EXPECT_EQ(Start("901").messages.at(0).errcode(), ArenaServer::kErrUnknownOpponent);  // an old opponent
}

TEST_F(ArenaServerTest, TheAthletesAreTheRecordsAnimalsAndTheRecordsAnimalsMayBeFielded) {
    Core::Model::Base::UserData user;
    auto drawn = std::make_shared<Core::Model::Animal::AnimalData>();
    drawn->id = 104;
    drawn->modelId = 10102;
    user.animal->animalMap.SetItem(104, drawn);
    user.animal->uniqueIncId.SetValueWithoutEvent(104);
    server.FillUser(user);
    // FillUser adds the four athletes 7, 8, 9 and 11 by id, so a second call finds them present
    // and the count stays at 5 with animal 104. The id counter is left at 104.
    server.FillUser(user);  // again: nothing doubled, the record's own animal kept
    const std::map<int32_t, int32_t> athletes{{7, 1001}, {8, 1002}, {9, 1003}, {11, 1004}, {104, 10102}};
    EXPECT_EQ(static_cast<size_t>(user.animal->animalMap.Count()), athletes.size());
    for (const auto& [id, model] : athletes) {
        const auto* a = user.animal->animalMap.Find(id);
        ASSERT_TRUE(a && *a) << id;
        EXPECT_EQ((*a)->modelId, model) << id;
    }
    EXPECT_EQ(user.animal->uniqueIncId.Value(), 104);

    request::ArenaSaveLayoutReq req;
    req.set_layouttype(public_::LayoutType_Attack);
    req.add_athleteids(104);
    req.add_athleteids(7);
    EXPECT_EQ(Send("arena.save.layout", req).messages.at(0).errcode(), ArenaServer::kErrBadLayout);  // not known yet
    // The server checks a layout against the animals it knows, so 104 is refused until Own hands
    // it the record's animals. After that the same request passes and the battle fields 104 first,
    // in the saved order.
    server.Own(*user.animal);
    EXPECT_EQ(Send("arena.save.layout", req).messages.at(0).errcode(), 1);
    const auto resp = Started();
    ASSERT_EQ(resp.self().athletelist_size(), 2);
    EXPECT_EQ(resp.self().athletelist(0).id(), 104);
    EXPECT_EQ(resp.self().athletelist(0).modelid(), 10102);
}

// Each claim has its own operation id, so the last refusal comes from the reward being spent and
// not from a repeated request.
TEST_F(ArenaServerTest, SeasonEndGrantsTheClaimOnce) {
    EXPECT_EQ(server.Handle("c0", "arena.period.reward.claim", "").messages.at(0).errcode(), ArenaServer::kErrNotClaimable);
    Send("arena.battle.finish", Finish(Started(), 1, 0));
    server.EndSeason();
    EXPECT_EQ(server.RewardState(), 1);
    auto out = server.Handle("c1", "arena.period.reward.claim", "");
    ASSERT_EQ(out.messages.at(0).errcode(), 1);
    response::ArenaPeriodClaimResp claim;
    ASSERT_TRUE(claim.ParseFromString(out.messages[0].data()));
    EXPECT_EQ(claim.oldscore(), 25);
    EXPECT_EQ(server.Handle("c2", "arena.period.reward.claim", "").messages.at(0).errcode(), ArenaServer::kErrNotClaimable);
    EXPECT_EQ(server.ClaimsGranted(), 1);
}

TEST_F(ArenaServerTest, RecordChangesReachTheClientsRecord) {
    auto server_user = std::make_shared<Core::Model::Base::UserData>();
    auto client = std::make_shared<Core::Model::Base::UserData>();
    server.FillUser(*server_user);
    server.FillUser(*client);
    GameMessageRouter router;
    router.Init();
    router.SetTarget(client);
    // Brings one outcome to both records by different ways: the client gets the encoded changes
    // through the router, the server's copy gets apply. The checks at the end then hold both to
    // the same values. apply may be empty, hence the test before the call.
    auto deliver = [&](const ArenaServer::Outcome& out) {
        protocol::UserDataSync sync;
        for (const auto& item : out.changes) *sync.add_data_change_list() = item;
        ws_proto::GeneralMsgData m;
        m.set_event("game.arena.change");
        m.set_datachange(sync.SerializeAsString());
        router.OnMessage(m);
        if (out.apply) out.apply(*server_user);
    };
    EXPECT_EQ(client->arena->matchList.size(), 3u);
    // The start inside Started() is not delivered, only the finish is. Both records still have to
    // end at 5 - 2 = 3 tickets once the second start has arrived.
    deliver(Send("arena.battle.finish", Finish(Started(), 1, 0)));
    deliver(Start("902"));
    request::ArenaSaveLayoutReq layout;
    layout.set_layouttype(public_::LayoutType_Attack);
    layout.add_athleteids(9);
    deliver(Send("arena.save.layout", layout));
    deliver(server.Handle("r", "arena.refresh.match.list", ""));
    for (const auto* user : {client.get(), server_user.get()}) {
        const auto* period = user->arena->arenaPeriodInfo.Find(1);
        ASSERT_TRUE(period && *period);
        EXPECT_EQ((*period)->score.Value(), 25);
        EXPECT_EQ((*period)->streakCnt.Value(), 1);
        const auto* ticket = user->baseData->items.Find(ArenaServer::kTicketKey);
        ASSERT_TRUE(ticket && *ticket);
        EXPECT_EQ((*ticket)->count, 3);
        EXPECT_GT(user->arena->ticketRecoverTime.Value(), 0);
        ASSERT_EQ(user->arena->layoutMap.Find(1)->get()->layoutAnimalId.size(), 1u);
        ASSERT_EQ(user->arena->matchList.size(), 3u);
        EXPECT_EQ(user->arena->matchList[0]->userId, "904");
    }
}

}  // namespace

namespace {

// Encoding, decoding and encoding again must give the same bytes, so a value that the formatters
// write but do not read back shows up as a difference, even if no check names it.
TEST_F(ArenaServerTest, TheClientsArenaSectionEncodesToTheServersBytes) {
    Core::Model::Base::UserData server_user;
    server.FillUser(server_user);
    const auto bytes = engine::MessagePackSerializer::Serialize(*server_user.arena);
    auto client = engine::MessagePackSerializer::Deserialize<Core::Model::Arena::ArenaDataBundle>(std::span<const uint8_t>(bytes));
    EXPECT_EQ(engine::MessagePackSerializer::Serialize(client), bytes);
    EXPECT_EQ(client.matchList.size(), 3u);
    EXPECT_EQ(client.layoutMap.Find(1)->get()->layoutAnimalId.size(), 2u);
}

}  // namespace
