#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "sandbox/social/SocialServer.h"

namespace sw = social_sdk_ws;

namespace {

// Two connected users of the service, their frames decoded as they come.
class SocialChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.AddToken("ta", "a");
        server.AddToken("tb", "b");
        a = Open("ta", inA);
        b = Open("tb", inB);
        inA.clear();
        inB.clear();
    }
    uint64_t Open(const std::string& token, std::vector<sw::GeneralMsgData>& inbox) {
        sandbox::SocialServer::Handshake h{token, "1", "", "71", "Basic-Info={}"};
        return server.Open(h, [&inbox](const std::string& bytes) {
            sw::Resp resp;
            resp.ParseFromString(bytes);
            if (resp.has_pushdata()) inbox.push_back(resp.pushdata());
        });
    }
    void Send(uint64_t conn, int32_t topic, const std::string& event, const google::protobuf::Message& m) {
        sw::Req req;
        req.set_identifier(1003);
        req.mutable_sendmsgreq()->set_event(event);
        req.mutable_sendmsgreq()->set_topic(sw::TopicType(topic));
        req.mutable_sendmsgreq()->set_data(m.SerializeAsString());
        server.OnFrame(conn, req.SerializeAsString());
    }
    static sw::MsgData Msg(const std::string& id, const std::string& from, const std::string& to, int64_t time,
                           int32_t type = 101, const std::string& content = "x") {
        sw::MsgData d;
        d.set_clientmsgid(id);
        d.set_sendid(from);
        d.set_recvid(to);
        d.set_groupid(to);
        d.set_sessiontype(1);
        d.set_contenttype(type);
        d.set_content(content);
        d.set_sendtime(time);
        return d;
    }
    static std::vector<sw::GeneralMsgData> Of(const std::vector<sw::GeneralMsgData>& in, const std::string& event) {
        std::vector<sw::GeneralMsgData> out;
        for (const auto& m : in)
            if (m.event() == event) out.push_back(m);
        return out;
    }
    template <class M>
    static M Data(const sw::GeneralMsgData& m) {
        M out;
        out.ParseFromString(m.data());
        return out;
    }

    sandbox::SocialServer server;
    std::vector<sw::GeneralMsgData> inA, inB;
    uint64_t a = 0, b = 0;
};

}  // namespace

TEST_F(SocialChatTest, RepliesEchoesDedupAndRevokes) {
    server.Chat().ScriptReplies({220, std::nullopt});
    server.Chat().SetOptions({{"history", false}});
    Send(a, 3, "chat.send", Msg("m1", "a", "b", 1));  // refused
    Send(a, 3, "chat.send", Msg("m2", "a", "b", 2));  // silence: delivered, the sender hears nothing
    Send(a, 3, "chat.send", Msg("m2", "a", "b", 2));  // a resend: answered, not delivered again
    auto replies = Of(inA, "chat.send");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(Data<sw::MsgDataResp>(replies[0]).errcode(), 220);
    EXPECT_EQ(Data<sw::MsgDataResp>(replies[1]).errcode(), 0);
    EXPECT_TRUE(Of(inA, "im.msg.receive").empty());
    auto toB = Of(inB, "im.msg.receive");
    ASSERT_EQ(toB.size(), 1u);
    EXPECT_EQ(toB[0].topic(), 3);
    EXPECT_GT(toB[0].seqid(), 0u);
    auto echoed = Data<sw::MsgData>(toB[0]);
    EXPECT_EQ(echoed.clientmsgid(), "m2");
    EXPECT_FALSE(echoed.options().at("history"));
    EXPECT_EQ(server.Chat().AcceptedCount("m2"), 2u);
    EXPECT_EQ(server.Chat().ConversationOf("b", "single_a")->unreadcount(), 1);

    // A revoke from anyone but the sender is refused and delivered nowhere.
    inB.clear();
    Send(b, 3, "chat.send", Msg("r1", "b", "a", 3, 111, "m2"));
    EXPECT_EQ(Data<sw::MsgDataResp>(Of(inB, "chat.send").back()).errcode(), 400);
    EXPECT_TRUE(Of(inA, "im.msg.receive").empty());
    Send(a, 3, "chat.send", Msg("r2", "a", "b", 4, 111, "m2"));
    EXPECT_EQ(Data<sw::MsgData>(Of(inB, "im.msg.receive").back()).clientmsgid(), "r2");
    // A message naming another sender than the connection's user has no effect.
    Send(b, 3, "chat.send", Msg("forged", "a", "b", 5));
    EXPECT_EQ(server.Chat().AcceptedCount("forged"), 0u);
}

TEST_F(SocialChatTest, HistoryTranslationAndConversations) {
    for (int i = 1; i <= 25; ++i) Send(a, 3, "chat.send", Msg("h" + std::to_string(i), "a", "b", i * 10));
    sw::GetChatLogReq ask;
    ask.set_sessiontype(1);
    ask.set_conversationid("a");
    Send(b, 3, "chat.pull.history", ask);
    auto page = Data<sw::GetChatLogResp>(Of(inB, "chat.pull.history").back());
    ASSERT_EQ(page.items_size(), 20);
    EXPECT_EQ(page.items(0).clientmsgid(), "h6");
    EXPECT_EQ(page.items(19).clientmsgid(), "h25");
    ask.set_lastmsgtime(60);
    Send(b, 3, "chat.pull.history", ask);
    page = Data<sw::GetChatLogResp>(Of(inB, "chat.pull.history").back());
    ASSERT_EQ(page.items_size(), 5);
    EXPECT_EQ(page.items(4).clientmsgid(), "h5");

    sw::TranslateMsg t;
    t.set_clientmsgid("h1");
    t.set_text("hallo");
    t.set_targetlang("en");
    Send(b, 3, "chat.msg.translate", t);
    EXPECT_EQ(Data<sw::TranslateMsg>(Of(inB, "chat.msg.translate").back()).text(), "hello");

    sw::ModifyConversationFieldReq pin;
    *pin.mutable_conversation() = *server.Chat().ConversationOf("b", "single_a");
    pin.mutable_conversation()->set_ispinned(true);
    pin.set_fieldtype(2);
    Send(b, 10, "conv.field.update", pin);
    EXPECT_TRUE(server.Chat().ConversationOf("b", "single_a")->ispinned());
    sw::DelConversationReq del;
    del.set_owneruserid("b");
    del.set_conversationid("single_a");
    Send(b, 10, "conv.delete", del);
    EXPECT_FALSE(server.Chat().ConversationOf("b", "single_a"));

    server.Chat().SetLoginSync(true);
    sw::Conversation c;
    c.set_conversationid("single_z");
    server.Chat().NotifyConversation("b", c);
    auto tip = Data<sw::TipsComm>(Of(inB, "conversation.notification").back());
    EXPECT_EQ(tip.tipstype(), 1300);
    std::vector<sw::GeneralMsgData> again;
    Open("tb", again);
    auto sync = Of(again, "topic.conversation.sync");
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_EQ(sync[0].topic(), 10);
    EXPECT_EQ(Data<sw::SyncConversationResp>(sync[0]).conversationlist(0).conversationid(), "single_z");
}
