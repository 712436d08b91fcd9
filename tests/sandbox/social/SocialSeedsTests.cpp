#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox/social/SocialFriends.h"
#include "sandbox/social/SocialGroups.h"
#include "sandbox/social/SocialSeeds.h"
#include "sandbox/social/SocialServer.h"

namespace sw = social_sdk_ws;
using sandbox::SocialSeeds;

namespace {

// The seeded world of player "1001", whose pushes are decoded as they come.
class SocialSeedsTest : public ::testing::Test {
protected:
    void SetUp() override {
        seeds.Seed("1001", {.playerInClan = true});
        server.AddToken("tp", "1001");
        sandbox::SocialServer::Handshake h{"tp", "1", "", "71", "Basic-Info={}"};
        player = server.Open(h, [this](const std::string& bytes) {
            sw::Resp resp;
            resp.ParseFromString(bytes);
            if (resp.has_pushdata()) inbox.push_back(resp.pushdata());
        });
        ASSERT_NE(player, 0u);
    }
    void Send(const sw::MsgData& m) {
        sw::Req req;
        req.set_identifier(1003);
        req.mutable_sendmsgreq()->set_event("chat.send");
        req.mutable_sendmsgreq()->set_topic(sw::TopicType(3));
        req.mutable_sendmsgreq()->set_data(m.SerializeAsString());
        server.OnFrame(player, req.SerializeAsString());
    }
    static sw::MsgData Text(const std::string& id, const std::string& to, int32_t sessionType, const std::string& text) {
        sw::MsgData d;
        d.set_clientmsgid(id);
        d.set_sendid("1001");
        d.set_recvid(to);
        if (sessionType != 1) d.set_groupid(to);
        d.set_sessiontype(sessionType);
        d.set_contenttype(101);
        d.set_content(text);
        d.set_sendtime(1700000000000);
        return d;
    }
    std::vector<sw::MsgData> Received() const {
        std::vector<sw::MsgData> out;
        for (const auto& m : inbox)
            if (m.event() == "im.msg.receive") out.emplace_back().ParseFromString(m.data());
        return out;
    }
    std::vector<int32_t> SendCodes() const {
        std::vector<int32_t> out;
        for (const auto& m : inbox)
            if (m.event() == "chat.send") {
                sw::MsgDataResp r;
                r.ParseFromString(m.data());
                out.push_back(r.errcode());
            }
        return out;
    }

    sandbox::SocialServer server;
    sandbox::SocialFriends friends{server};
    sandbox::SocialGroups groups{server};
    SocialSeeds seeds{server, friends, groups};
    uint64_t player = 0;
    std::vector<sw::GeneralMsgData> inbox;
};

TEST_F(SocialSeedsTest, SeededPeopleClanAndWorldConversation) {
    EXPECT_EQ(friends.FriendsOf("1001"), std::set<std::string>{SocialSeeds::kFriend});
    const auto clan = groups.Get(SocialSeeds::kClan);
    EXPECT_EQ(clan.info.owneruserid(), SocialSeeds::kOwner);
    EXPECT_EQ(groups.RoleLevelOf(SocialSeeds::kClan, SocialSeeds::kManager), 50);
    EXPECT_EQ(groups.RoleLevelOf(SocialSeeds::kClan, "1001"), 99);
    ASSERT_EQ(clan.applications.size(), 1u);
    EXPECT_EQ(clan.applications[0].userinfo().userid(), SocialSeeds::kApplicant);
    auto world = server.Chat().ConversationOf("1001", std::string("group_") + SocialSeeds::kWorld);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->conversationtype(), 8);
    bool synced = false;
    for (const auto& m : inbox) synced |= m.event() == "topic.conversation.sync";
    EXPECT_TRUE(synced);
}

TEST_F(SocialSeedsTest, FriendAnswersOneToOneAndInTheWorldChannel) {
    struct Case {
        std::string to;
        int32_t sessionType;
        std::string answerFrom;
    };
    const std::vector<Case> cases = {{SocialSeeds::kFriend, 1, SocialSeeds::kFriend},
                                     {SocialSeeds::kWorld, 8, SocialSeeds::kFriend}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sessionType);
        inbox.clear();
        Send(Text("m" + std::to_string(++n), c.to, c.sessionType, "hello"));
        const auto got = Received();
        ASSERT_EQ(got.size(), 2u);  // the echo, then the answer
        EXPECT_EQ(got[0].sendid(), "1001");
        EXPECT_EQ(got[1].sendid(), c.answerFrom);
        EXPECT_EQ(got[1].content(), "Hi Player 1001! You said: hello");
        EXPECT_EQ(got[1].sessiontype(), c.sessionType);
        EXPECT_EQ(got[1].sendtime(), 1700000001000);
        EXPECT_EQ(SendCodes(), std::vector<int32_t>{0});
    }
    EXPECT_EQ(seeds.AnswersSent(), 2u);
}

TEST_F(SocialSeedsTest, RefusesStrangersAndMutedClanTakingNothing) {
    Send(Text("s1", SocialSeeds::kStranger, 1, "hi"));
    EXPECT_EQ(SendCodes(), std::vector<int32_t>{SocialSeeds::kNotFriend});
    EXPECT_TRUE(Received().empty());

    inbox.clear();
    seeds.SetGroupMuted(SocialSeeds::kClan, true);
    EXPECT_EQ(groups.Get(SocialSeeds::kClan).info.muteswitch(), 1);
    Send(Text("c1", SocialSeeds::kClan, 5, "hi"));
    EXPECT_EQ(SendCodes(), std::vector<int32_t>{SocialSeeds::kGroupMuted});
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(server.Chat().AcceptedCount("s1") + server.Chat().AcceptedCount("c1"), 0u);

    // Unmuted, the clan's owner answers.
    inbox.clear();
    seeds.SetGroupMuted(SocialSeeds::kClan, false);
    Send(Text("c2", SocialSeeds::kClan, 5, "hi"));
    const auto got = Received();
    ASSERT_EQ(got.size(), 3u);  // the echo and the answers of the friend and the owner
    EXPECT_EQ(got[0].clientmsgid(), "c2");
}

}  // namespace
