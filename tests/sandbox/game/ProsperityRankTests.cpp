// The sandbox's prosperity rank lists: the seeded rows of each list on its one page, the own row
// ranked by the server's prosperity, a later page empty, and requests it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/social_proto_msg.pb.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/ProsperityScenario.h"

namespace {

using sandbox::game::ProsperityScenario;

// Serialized request for the two player lists. The clan list uses another message type, hence the
// separate helper below.
std::string PlayerPage(int32_t page) {
    request::ProsperityRankReq req;
    req.set_page(page);
    return req.SerializeAsString();
}

std::string ClanPage(int32_t page) {
    request::GroupRankReq req;
    req.set_page(page);
    return req.SerializeAsString();
}

// Both objects are built anew for each test, so prosperity raised in one test does not affect the
// ranks in another.
class ProsperityRankTest : public ::testing::Test {
protected:
    sandbox::GameServer server;
    ProsperityScenario prosperity;
};

TEST_F(ProsperityRankTest, ThePlayerListsShowTheSeededRowsAndTheOwnRowRankedByProsperity) {
    prosperity.Raise(server, 5, 650);  // between the 3rd (700) and the 4th (600)
    // Both player lists must follow the same rules, so one body checks them in turn against the
    // same raised prosperity.
    for (const char* event : {"prosperity.rank", "prosperity.stage.rank"}) {
        SCOPED_TRACE(event);
        const auto first = prosperity.RankAnswer(event, PlayerPage(1), "5");
        EXPECT_EQ(first.event(), event);
        ASSERT_EQ(first.errcode(), 1);
        response::ProsperityRankResp resp;
        ASSERT_TRUE(resp.ParseFromString(first.data()));
        EXPECT_EQ(resp.page(), 1);
        EXPECT_EQ(resp.pagecount(), 1);
        // The list keeps its seeded size although user 5 would rank within it. The own row travels
        // only in the self field, so rank 4 appears twice: on the seeded row with 600 and on the
        // own row with 650.
        ASSERT_EQ(resp.list_size(), ProsperityScenario::kRankPlayers);
        for (int32_t i = 0; i < resp.list_size(); ++i) {
            EXPECT_EQ(resp.list(i).rank(), i + 1);
            EXPECT_FALSE(resp.list(i).nickname().empty());
            if (i > 0) {
                // Strictly smaller, so equal scores are not accepted and each rank has one clear
                // holder in the list.
                EXPECT_LT(resp.list(i).score(), resp.list(i - 1).score());
            }
        }
        ASSERT_TRUE(resp.has_self());
        EXPECT_EQ(resp.self().userid(), "5");
        EXPECT_EQ(resp.self().score(), 650);
        EXPECT_EQ(resp.self().rank(), 4);

        // The list has one page: the next is empty, the own row still comes.
        const auto second = prosperity.RankAnswer(event, PlayerPage(2), "5");
        ASSERT_EQ(second.errcode(), 1);
        // The message is reused without clearing because ParseFromString clears it first, so rows
        // of page 1 cannot remain and hide a wrong count.
        ASSERT_TRUE(resp.ParseFromString(second.data()));
        EXPECT_EQ(resp.list_size(), 0);
        EXPECT_EQ(resp.self().rank(), 4);
    }
    // Below every seeded row the own row comes after them.
    response::ProsperityRankResp low;
    // Uses a new scenario in which nobody was raised, so the own prosperity lies below every
    // seeded row and the rank is one past the last of them.
    ASSERT_TRUE(low.ParseFromString(ProsperityScenario().RankAnswer("prosperity.rank", PlayerPage(1), "5").data()));
    EXPECT_EQ(low.self().rank(), ProsperityScenario::kRankPlayers + 1);
}

TEST_F(ProsperityRankTest, TheClanListShowsTheSeededClansWithTheirClanRecords) {
    const auto answer = prosperity.RankAnswer("prosperity.group.rank", ClanPage(1), "5");
    EXPECT_EQ(answer.event(), "prosperity.group.rank");
    ASSERT_EQ(answer.errcode(), 1);
    response::GroupRankResp resp;
    ASSERT_TRUE(resp.ParseFromString(answer.data()));
    ASSERT_EQ(resp.grouplist_size(), ProsperityScenario::kRankClans);
    for (int32_t i = 0; i < resp.grouplist_size(); ++i) {
        const auto& row = resp.grouplist(i);
        EXPECT_EQ(row.rank(), i + 1);
        social_sdk_ws::GroupInfo group;
        // Each row carries its clan record as serialized bytes, which need a parse of their own
        // before the name and member count can be read.
        ASSERT_TRUE(group.ParseFromString(row.socialgroupinfo()));
        EXPECT_FALSE(group.groupname().empty());
        EXPECT_GT(group.membercount(), 0u);
        if (i > 0) {
            EXPECT_LT(row.score(), resp.grouplist(i - 1).score());
        }
    }
    // The user id is passed here too, but the clan list reports no own clan, unlike the player
    // lists with their own row.
    EXPECT_FALSE(resp.has_selfgroup());
    ASSERT_TRUE(resp.ParseFromString(prosperity.RankAnswer("prosperity.group.rank", ClanPage(2), "5").data()));
    EXPECT_EQ(resp.grouplist_size(), 0);
}

TEST_F(ProsperityRankTest, UnreadableRequestsAreRefusedAndOtherEventsLeftAlone) {
    for (const char* event : {"prosperity.rank", "prosperity.stage.rank", "prosperity.group.rank"}) {
        // Three bytes with the continuation bit set never complete a protobuf tag, so the body
        // fails to parse for either request type. The refusal repeats the event, so the caller can
        // match it, and carries no data.
        const auto answer = prosperity.RankAnswer(event, "\xff\xff\xff", "5");
        EXPECT_EQ(answer.event(), event);
        EXPECT_EQ(answer.errcode(), ProsperityScenario::kErrBadRequest) << event;
        EXPECT_TRUE(answer.data().empty()) << event;
    }
    // The body is a valid page request, so only the event name can be the reason for leaving it
    // alone. An empty event in the returned message shows that the scenario did not answer.
    EXPECT_TRUE(prosperity.RankAnswer("arena.rank", PlayerPage(1), "5").event().empty());
}

}  // namespace
