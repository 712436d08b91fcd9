/*
 * Drives the conversation handler with server pushes, received messages and direct calls, and
 * checks the stored records, the requests sent and the events raised. A received message creates
 * or updates the conversation of its peer or group, such as single_B or group_G. Sync lists and
 * notification tips then merge server fields into those records, while text and unread counts of
 * known conversations stay local. The fixture gathers events over a whole test, so tests clear its
 * lists before the step they measure. Red dots are summed from the same records, grouped by the
 * type of the joined group.
 */
#include "engine/core/Log.h"
#include "social/ChatTestSupport.h"
#include "social/chat/ChatContent.h"
#include "social/chat/ChatDbUtil.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/group/LocalGroup.h"
#include "social/sdk/DbInterface.h"

using namespace chat_test;
using namespace Com::Vantor::SocialSdk;

namespace {

// Listens to both announcements of the handler: changed keeps a copy of each single conversation
// announced, and syncs counts the calls that concern the list as a whole. Most tests check which
// of the two a step raises.
class ConversationTest : public ChatKitTest {
protected:
    void SetUp() override {
        ChatKitTest::SetUp();
        handler().Listener->OnConvChanged.Add([this](const LocalConversation& c) { changed.push_back(c); });
        handler().Listener->OnConvSync.Add([this] { ++syncs; });
    }
    static ConversationHandler& handler() { return *controller().ConvHandler; }
    // Builds the server's view of a conversation owned by A, the local user here. Type 1 puts the
    // source in the user id, any other type in the group id.
    static sw::Conversation Server(const std::string& id, int32_t type, const std::string& source, int32_t unread = 0) {
        sw::Conversation c;
        c.set_conversationid(id);
        c.set_conversationtype(type);
        c.set_owneruserid("A");
        (type == 1 ? c.mutable_userid() : c.mutable_groupid())->assign(source);
        c.set_unreadcount(unread);
        return c;
    }
    // An empty list is pushed as an empty payload, which is also what a response without entries
    // serialises to. The push uses topic 10, the number that later shows up in topicsFinished.
    void Sync(const std::vector<sw::Conversation>& list) {
        sw::SyncConversationResp resp;
        for (const auto& c : list) *resp.add_conversationlist() = c;
        Push("topic.conversation.sync", list.empty() ? std::string() : resp.SerializeAsString(), 0, 10);
    }
    // The conversation is packed twice: into the update tips, whose bytes become the detail of a
    // TipsComm of type 1300, which is then the data of the push.
    void Tip(const sw::Conversation& c) {
        sw::ConversationUpdateTips tips;
        *tips.mutable_conversation() = c;
        sw::TipsComm comm;
        comm.set_tipstype(1300);
        comm.set_detail(tips.SerializeAsString());
        Push("conversation.notification", comm.SerializeAsString(), 0, 10);
    }
    // Stores a group as joined. Its GroupType decides which red dot its messages count for; the
    // conversation type does not.
    void Join(const std::string& id, int32_t type) {
        LocalGroup g;
        g.GroupID = id;
        g.GroupType = type;
        SocialSdk::Db().InsertOrReplace(g);
    }
    // Returns the field updates sent since the test began, so the expected sizes and indexes below
    // go on growing from step to step.
    std::vector<sw::ModifyConversationFieldReq> Updates() const {
        return websocket->Requests<sw::ModifyConversationFieldReq>("conv.field.update");
    }
    std::vector<LocalConversation> changed;
    int syncs = 0;
};

using RedDots = std::vector<std::pair<std::string, int32_t>>;

}  // namespace

TEST_F(ConversationTest, SyncNeverDeletesAndRecountsFromTheLogWithoutOwnMessages) {
    Receive(Message("b1", "B", "A", 1, "one", 100));
    Receive(Message("b2", "B", "A", 1, "two", 200));
    Receive(Message("a1", "A", "B", 1, "mine", 300));
    // single_Z is missing from the sync list below, so it shows that a sync leaves conversations
    // the server does not name.
    auto keep = ConversationDBUtil::CreateConv("single_Z", "Z", 1);
    keep.LatestMsg = "local only";
    ConversationDBUtil::InsertOrUpdateCommonMessage(keep);

    sw::Conversation b = Server("single_B", 1, "B", 40);
    b.set_ispinned(true);
    Sync({b, Server("single_C", 1, "C", 9)});
    auto storedB = ConversationDBUtil::GetLocalConversation("single_B");
    EXPECT_EQ(storedB->UnreadCount, 2);  // recounted, own left out, not the service's 40
    EXPECT_TRUE(storedB->IsPinned);
    EXPECT_EQ(storedB->LatestMsg, "mine");  // kept local data
    // The server said 9, but the log holds no message from C, so the recount gives 0.
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_C")->UnreadCount, 0);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_Z")->LatestMsg, "local only");
    EXPECT_TRUE(changed.size() == 3u && syncs == 0);  // only the three receipts raised
    EXPECT_EQ(topicsFinished, std::vector<int32_t>{10});

    // Differing only in unread count or mention: nothing written.
    storedB->UnreadCount = 7;
    ConversationDBUtil::InsertOrUpdateCommonMessage(*storedB);
    b.set_unreadcount(1);
    b.set_groupattype(1);
    Sync({b});
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_B")->UnreadCount, 7);

    // Empty data still recounts the red dots and ends the topic.
    redDots.clear();
    Sync({});
    // One entry for each of the five chat names, sent although no conversation came in.
    EXPECT_EQ(redDots.size(), 5u);
    EXPECT_EQ(topicsFinished.size(), 3u);

    // The same id twice in one list: one record, logged.
    engine::LogCapture log;
    // A repeated key would make a plain insert of both entries collide, so the list has to be
    // reduced to one entry per id before it is stored.
    Sync({Server("single_D", 1, "D"), Server("single_D", 1, "D")});
    EXPECT_TRUE(log.Contains("repeated keys"));
    EXPECT_TRUE(ConversationDBUtil::GetLocalConversation("single_D"));
}

TEST_F(ConversationTest, TipsForUnknownAndKnownConversations) {
    // An unknown conversation has nothing to recount from, so the server's 4 is stored as it is.
    // The step is announced as a list sync, not as a change of one conversation.
    Tip(Server("single_N", 1, "N", 4));
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_N")->UnreadCount, 4);
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(changed.empty());

    Receive(Message("n1", "N", "A", 1, "hello", 100));
    // The receipt above raised a change of its own; it is dropped here so that the tip's change is
    // counted alone.
    changed.clear();
    sw::Conversation n = Server("single_N", 1, "N", 30);
    n.set_recvmsgopt(2);
    Tip(n);
    auto c = ConversationDBUtil::GetLocalConversation("single_N");
    EXPECT_EQ(c->LatestMsg, "hello");
    // For a known conversation the log decides: one message from N gives 1, not the server's 30.
    // The receive option does come from the server, and this time a single change is raised
    // instead of a sync.
    EXPECT_EQ(c->UnreadCount, 1);
    EXPECT_EQ(c->RecvMsgOpt, 2);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(syncs, 1);

    // Same event, other tips type: it must be passed over, so the number of changes stays at 1.
    sw::TipsComm other;
    other.set_tipstype(1301);
    Push("conversation.notification", other.SerializeAsString(), 0, 10);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(ConversationTest, MarkReadSendsCountThenMentionAndClearsALoneMention) {
    AtElem at;
    // Naming the local user in the list is what sets GroupAtType to 1 when the message arrives.
    at.AtUserList = {"A"};
    Receive(Message("g1", "B", "G", 2, ChatContent::ToJson(at), 100, 106));
    ASSERT_EQ(ConversationDBUtil::GetLocalConversation("group_G")->GroupAtType, 1);
    handler().MarkConversationRead("group_G");
    auto updates = Updates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].fieldtype(), 8);
    EXPECT_EQ(updates[1].fieldtype(), 5);
    EXPECT_NE(updates[0].operationid(), updates[1].operationid());
    // Both requests carry the same conversation, with unread count and mention already at 0. They
    // differ in field type and operation id, so each can be told apart on its own.
    EXPECT_EQ(updates[0].conversation().SerializeAsString(), updates[1].conversation().SerializeAsString());
    EXPECT_EQ(updates[0].conversation().unreadcount(), 0);
    EXPECT_EQ(updates[0].conversation().groupattype(), 0);
    EXPECT_EQ(updates[0].conversation().updateunreadcounttime(), kServerSeconds * 1000);
    for (const auto& u : updates) EXPECT_EQ(std::vector<std::string>(u.useridlist().begin(), u.useridlist().end()),
                                            std::vector<std::string>{"A"});

    // Nothing unread and no mention: nothing at all.
    changed.clear();
    handler().MarkConversationRead("group_G");
    handler().MarkConversationRead("group_unknown");
    EXPECT_EQ(Updates().size(), 2u);
    EXPECT_TRUE(changed.empty());

    // A mention left on a muted conversation (nothing counted): one mention update.
    auto g = ConversationDBUtil::GetLocalConversation("group_G");
    g->RecvMsgOpt = 2;
    ConversationDBUtil::InsertOrUpdateCommonMessage(*g);
    // Sent one millisecond after the read time that the first MarkConversationRead stored, so the
    // message counts as newer than that mark. Option 2 keeps the unread count at 0 while the
    // mention is still set.
    Receive(Message("g2", "B", "G", 2, ChatContent::ToJson(at), kServerSeconds * 1000 + 1, 106));
    g = ConversationDBUtil::GetLocalConversation("group_G");
    ASSERT_EQ(g->UnreadCount, 0);
    ASSERT_EQ(g->GroupAtType, 1);
    changed.clear();
    handler().MarkConversationRead("group_G");
    ASSERT_EQ(Updates().size(), 3u);
    EXPECT_EQ(Updates()[2].fieldtype(), 5);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("group_G")->GroupAtType, 0);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(ConversationTest, PinReceiveOptionDeleteAndUnknownIds) {
    Receive(Message("b1", "B", "A", 1, "one", 100));
    handler().MarkConversationPinned("single_B");
    EXPECT_TRUE(ConversationDBUtil::GetLocalConversation("single_B")->IsPinned);
    EXPECT_EQ(Updates().back().fieldtype(), 2);
    // Pinning is announced as a sync of the list, not as a change of one conversation.
    EXPECT_EQ(syncs, 1);
    handler().MarkConversationRecvMsgOpt("single_B", 2);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_B")->RecvMsgOpt, 2);
    EXPECT_EQ(Updates().back().fieldtype(), 1);

    engine::LogCapture log;
    // Counts everything sent, not just field updates, so a request of any kind for an unknown id
    // would be noticed.
    size_t before = websocket->sent.size();
    handler().MarkConversationPinned("single_none");
    handler().MarkConversationRecvMsgOpt("single_none", 2);
    EXPECT_EQ(websocket->sent.size(), before);
    EXPECT_TRUE(log.Contains("MarkConversationPinned: no conversation single_none"));
    EXPECT_FALSE(ConversationDBUtil::GetLocalConversation("single_none"));

    // Pinned first, then newest.
    Receive(Message("c1", "C", "A", 1, "c", 500));
    Receive(Message("d1", "D", "A", 1, "d", 400));
    auto all = ConversationDBUtil::GetAllLocalConversationList();
    ASSERT_EQ(all.size(), 3u);
    // B's message is the oldest, at 100, and leads only because it is pinned; C at 500 then comes
    // before D at 400.
    EXPECT_EQ(all[0].ConversationID, "single_B");
    EXPECT_EQ(all[1].ConversationID, "single_C");

    handler().DeleteConversation("single_B", "B", 1);
    EXPECT_FALSE(ConversationDBUtil::GetLocalConversation("single_B"));
    // Deleting removes the messages of the conversation as well as its record, and the server is
    // told with a single request.
    EXPECT_FALSE(ChatDbUtil::GetLocalChatLog("b1", 1));
    auto del = websocket->Requests<sw::DelConversationReq>("conv.delete");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del[0].conversationid(), "single_B");
    EXPECT_EQ(del[0].owneruserid(), "A");
}

TEST_F(ConversationTest, RedDotsByJoinedGroupTypeAndTheWorldChannel) {
    // The expected dots show the mapping: group type 1 counts for TeamChat, 2 for ClanChat and 4
    // for WorldChat, while 0 falls under GroupChat.
    Join("T", 1);
    Join("C", 2);
    Join("W", 4);
    Join("X", 0);
    Receive(Message("p", "B", "A", 1, "x", 100));
    Receive(Message("t", "B", "T", 6, "x", 100));
    Receive(Message("c1", "B", "C", 5, "x", 100));
    Receive(Message("c2", "B", "C", 5, "x", 101));
    Receive(Message("x", "B", "X", 2, "x", 100));
    Receive(Message("gone", "B", "Old", 5, "x", 100));  // a clan no longer joined
    redDots.clear();
    ConversationHandler::CheckRedChat();
    // ClanChat is 2, from c1 and c2; the message in "Old" counts nowhere because that group was
    // not joined, even though its conversation type is 5 as well. WorldChat is listed with 0
    // before it has a message, and the order of the entries is part of the check.
    EXPECT_EQ(redDots, (RedDots{{"PrivateChat", 1}, {"ClanChat", 2}, {"GroupChat", 1}, {"TeamChat", 1}, {"WorldChat", 0}}));

    changed.clear();
    ConversationHandler::InsertWorldChannel();
    // The second call finds the conversation in place and must change nothing, hence one event for
    // two calls.
    ConversationHandler::InsertWorldChannel();
    EXPECT_EQ(changed.size(), 1u);
    // The id comes from the joined group of type 4, W, so that group has to be stored before the
    // channel is inserted.
    auto world = ConversationDBUtil::GetLocalConversation("group_W");
    ASSERT_TRUE(world);
    EXPECT_EQ(world->ConversationType, 8);
    Receive(Message("w", "B", "W", 8, "x", 100));
    EXPECT_EQ(LastRedDots().back(), (std::pair<std::string, int32_t>{"WorldChat", 1}));
}
