/*
 * Drives the chat service through a test websocket and checks what reaches the wire, the database
 * and the listeners. A send stores a row with status 1 and frames the message; a reply, an echo or
 * a time-out then settles it as 2 or 3. Incoming pushes are checked for storage, unread counts,
 * mentions, revokes and bad data, and history pages arrive over the same socket. The fixture
 * appends every listener event to its vectors, so tests clear them before counting again.
 * Time-outs pass by ticking the player.
 */
#include <regex>

#include "engine/base/Base64.h"
#include "engine/core/Log.h"
#include "engine/tasks/Tasks.h"
#include "social/ChatTestSupport.h"
#include "social/chat/ChatContent.h"
#include "social/chat/ChatDbUtil.h"
#include "social/chat/ChatHandler.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/group/LocalGroup.h"
#include "social/sdk/DbInterface.h"

using namespace chat_test;
using namespace Com::Vantor::SocialSdk;

namespace {

class ChatServiceTest : public ChatKitTest {
protected:
    void SetUp() override {
        ChatKitTest::SetUp();
        // The listeners are added after the base SetUp, which has to provide the controller first.
        auto& l = *controller().ChatNotify_->Listener;
        l.OnRecvNewMessage.Add([this](const ChatNotify::MsgPtr& m) { received.push_back(m); });
        l.OnRevokeMessage.Add([this](const ChatNotify::MsgPtr& m) { revoked.push_back(m); });
        l.OnSendMessageError.Add([this](const sw::MsgDataResp& r, const ChatNotify::MsgPtr& m) { errors.emplace_back(r, m); });
        l.OnRecvHistory.Add([this](const std::vector<ChatNotify::MsgPtr>& list) { histories.push_back(list); });
        controller().ConvHandler->Listener->OnConvChanged.Add([this](const LocalConversation& c) { changed.push_back(c); });
        controller().ConvHandler->Listener->OnConvSync.Add([this] { ++syncs; });
    }
    std::vector<sw::MsgData> Sent() const { return websocket->Requests<sw::MsgData>("chat.send"); }
    // Looks the row up by id with session type -1, so callers need not know the type. A missing
    // row gives 0, which the tables below use for "not stored".
    int32_t Status(const std::string& id) const {
        auto row = ChatDbUtil::GetLocalChatLog(id, -1);
        return row ? row->Status : 0;
    }
    // Plays the server's direct answer to a send, matched to it by client message id. It differs
    // from Echo, which pushes the whole message back as if it had been received.
    void Reply(const std::string& id, int32_t errCode) {
        sw::MsgDataResp r;
        r.set_errcode(errCode);
        r.set_clientmsgid(id);
        Push("chat.send", r.SerializeAsString());
    }
    void Echo(const sw::MsgData& d) { Receive(d); }
    // The id is not set here: SendNormalMessage writes it into the message it is given, and tests
    // use it to follow the row.
    std::string SendText(const std::string& text, const std::string& to = "B", int32_t type = 1) {
        MsgStruct m;
        m.Content = text;
        controller().Integration->SendNormalMessage(m, to, type);
        return m.ClientMsgID;
    }
    // Steps of 0.1 s, rounded to the nearest count, so 2 seconds are 20 ticks.
    void RunFor(double seconds) {
        for (int i = 0, n = int(seconds / 0.1 + 0.5); i < n; ++i) player.Tick(0.1f);
    }

    std::vector<ChatNotify::MsgPtr> received, revoked;
    std::vector<std::pair<sw::MsgDataResp, ChatNotify::MsgPtr>> errors;
    std::vector<std::vector<ChatNotify::MsgPtr>> histories;
    std::vector<LocalConversation> changed;
    int syncs = 0;
};

}  // namespace

TEST_F(ChatServiceTest, ATextIsStoredSendingFramedAndTheEchoMakesItSent) {
    std::string id = SendText("hi");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const sw::MsgData& d = sent[0];
    // The id is the sender, a dash, then 36 characters of lower-case hex digits and dashes.
    EXPECT_TRUE(std::regex_match(d.clientmsgid(), std::regex("A-[0-9a-f-]{36}")));
    EXPECT_EQ(d.clientmsgid(), id);
    EXPECT_EQ(d.status(), 1);
    EXPECT_EQ(d.msgfrom(), 100);
    EXPECT_EQ(d.senderplatformid(), 2);
    // The server clock counts seconds while message times are milliseconds, hence the factor of
    // 1000.
    EXPECT_EQ(d.sendtime(), kServerSeconds * 1000);
    EXPECT_EQ(d.createtime(), kServerSeconds * 1000);
    EXPECT_EQ(d.content(), "hi");
    EXPECT_EQ(d.contenttype(), 101);
    EXPECT_EQ(d.recvid(), "B");
    // The target is written to both fields, in a one-to-one chat too.
    EXPECT_EQ(d.groupid(), "B");
    EXPECT_EQ(Status(id), 1);
    // The conversation exists before any answer: sending alone creates it, under "single_" plus
    // the peer.
    auto conv = ConversationDBUtil::GetLocalConversation("single_B");
    ASSERT_TRUE(conv);
    EXPECT_EQ(conv->LatestMsg, "hi");
    EXPECT_EQ(conv->UserID, "B");

    Echo(d);
    EXPECT_EQ(Status(id), 2);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_B")->UnreadCount, 0);  // own message
}

TEST_F(ChatServiceTest, MentionWithQuoteTravelsInsideTheMentionAndResendDropsTheList) {
    MsgStruct m;
    m.Content = "hi";
    m.AtElem = std::make_shared<AtElem>();
    // A mention list with entries makes the message type 106 and takes priority over the quote,
    // which then travels inside the mention's content.
    m.AtElem->AtUserList = {"B"};
    m.QuoteElem = std::make_shared<QuoteElem>();
    m.QuoteElem->QuoteMessage = std::make_shared<MsgStruct>();
    m.QuoteElem->QuoteMessage->ClientMsgID = "old";
    controller().Integration->SendNormalMessage(m, "G", 2);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].contenttype(), 106);
    EXPECT_EQ(sent[0].atuseridlist_size(), 1);
    auto at = ChatContent::ParseAtElem(sent[0].content());
    EXPECT_EQ(at->Text, "hi");
    ASSERT_TRUE(at->QuoteMessage);
    EXPECT_EQ(at->QuoteMessage->ClientMsgID, "old");

    Reply(m.ClientMsgID, 220);
    ASSERT_EQ(errors.size(), 1u);
    controller().ChatHandler_->Send(m);
    EXPECT_EQ(Sent().size(), 1u);  // failed: a plain send sends nothing
    // Resend is the way out of status 3. It keeps the id and the content, so no second row
    // appears, and sets the status back to 1. Only the separate list of mentioned users is left
    // out of the frame.
    controller().ChatHandler_->Resend(m);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].clientmsgid(), m.ClientMsgID);
    EXPECT_EQ(sent[1].content(), sent[0].content());
    EXPECT_EQ(sent[1].atuseridlist_size(), 0);
    EXPECT_EQ(Status(m.ClientMsgID), 1);

    // An empty mention list and a quote make a quote message.
    MsgStruct q;
    q.Content = "re";
    // The mention element is present but names nobody. The choice of type depends on the list and
    // not on the pointer, so the quote decides and gives 114.
    q.AtElem = std::make_shared<AtElem>();
    q.QuoteElem = std::make_shared<QuoteElem>();
    controller().Integration->SendNormalMessage(q, "G", 2);
    EXPECT_EQ(Sent().back().contenttype(), 114);
}

TEST_F(ChatServiceTest, SendRepliesAndTimeOuts) {
    // Reply codes 0 and 1 both settle the send as status 2 without an error. The other codes
    // listed, -1 among them, give status 3 and one error event.
    struct Case {
        int32_t code;
        int32_t status;
        bool error;
    } cases[] = {{0, 2, false}, {1, 2, false}, {220, 3, true}, {601, 3, true}, {1009, 3, true}, {-1, 3, true}};
    for (const auto& c : cases) {
        errors.clear();
        std::string id = SendText("x");
        Reply(id, c.code);
        EXPECT_EQ(Status(id), c.status) << c.code;
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u) << c.code;
        if (c.error) {
            EXPECT_EQ(errors[0].first.errcode(), c.code);
            ASSERT_TRUE(errors[0].second);
            EXPECT_EQ(errors[0].second->ClientMsgID, id);
            EXPECT_EQ(errors[0].second->Status, 3);
        }
    }
    errors.clear();
    // An error reply for an unknown id still reaches the listener, but with a null message, so
    // listeners must check the pointer.
    Reply("nobody", 220);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].second);

    // No reply and no echo: failed after the time-out, then a late echo still makes it sent.
    errors.clear();
    std::string silent = SendText("lost");
    // Stops one second short of the limit, where the send must still be pending. The next two
    // seconds carry it one second past.
    RunFor(ChatHandler::SendTimeoutSeconds - 1);
    EXPECT_EQ(Status(silent), 1);
    RunFor(2);
    EXPECT_EQ(Status(silent), 3);
    ASSERT_EQ(errors.size(), 1u);
    // No reply ever came, so the client makes this response itself, with code -1 and the id of the
    // lost message.
    EXPECT_EQ(errors[0].first.errcode(), -1);
    EXPECT_EQ(errors[0].first.clientmsgid(), silent);
    // The echo proves that the server has the message, so it overrides the failure: status 3
    // becomes 2.
    Echo(Sent().back());
    EXPECT_EQ(Status(silent), 2);

    // A resend is watched anew; an answered send is left alone.
    errors.clear();
    std::string answered = SendText("ok");
    Reply(answered, 0);
    // Runs past the limit to show that the reply ended the watch on this send.
    RunFor(ChatHandler::SendTimeoutSeconds + 1);
    EXPECT_EQ(Status(answered), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ChatServiceTest, AStoppedSendChangesNothingAndInterruptedSendsFailAtStart) {
    std::string id = SendText("first");
    Reply(id, 220);
    auto before = ConversationDBUtil::GetLocalConversation("single_B");
    // Rebuilds the message from its failed row, then gives it a later time and other text. If a
    // plain send touched the conversation before noticing status 3, one of the two comparisons
    // below would show it.
    MsgStruct again = *ChatDbUtil::ToMsgStruct(*ChatDbUtil::GetLocalChatLog(id, 1));
    again.SendTime += 5000;
    again.Content = "changed";
    controller().ChatHandler_->Send(again);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_B")->LatestMsg, before->LatestMsg);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_B")->LatestMsgSendTime, before->LatestMsgSendTime);

    std::string pending = SendText("mid-send");
    EXPECT_EQ(Status(pending), 1);
    controller().OnInit();  // the home scene entered again: a send under way stays
    EXPECT_EQ(Status(pending), 1);
    // Closing and reopening the database stands for a restart. No reply can be expected for a send
    // of the earlier run, so its status 1 becomes 3, while the repeated OnInit above left it
    // alone.
    DB::Close();
    OpenDb();
    controller().OnInit();  // a new run over the same database
    EXPECT_EQ(Status(pending), 3);
}

TEST_F(ChatServiceTest, ReceivedOptionsDecideStorageConversationAndListener) {
    // One row is one received message: its options, sender and type, then the stored status,
    // whether the listener hears of it, and the unread count. With history off nothing is stored,
    // yet the conversation and the listener are still served. With conversationUpdate off it is
    // the reverse: a row with status 6 and nothing else. Messages from A, the player, are not
    // counted as unread.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> options;
        std::string from;
        int32_t contentType;
        int64_t timeOffset;
        int32_t stored;  // status, 0 for none
        bool passed;
        int32_t unread;
    } cases[] = {
        {"none set", {}, "B", 101, 0, 2, true, 1},
        {"history off", {{"history", false}}, "B", 101, 0, 0, true, 1},
        {"conversationUpdate off", {{"conversationUpdate", false}}, "B", 101, 0, 6, false, 0},
        {"unreadCount off", {{"unreadCount", false}}, "B", 101, 0, 2, true, 0},
        {"own echo, senderConversationUpdate off", {{"senderConversationUpdate", false}}, "A", 101, 0, 2, false, 0},
        {"own echo", {}, "A", 101, 0, 2, true, 0},
        {"friend added", {}, "B", 1204, 0, 2, true, 1},
        {"group created", {}, "B", 1501, 0, 2, true, 1},
        {"business", {}, "B", 2001, 0, 2, true, 1},
        {"1000", {}, "B", 1000, 0, 0, false, 0},
        {"1203", {}, "B", 1203, 0, 0, false, 0},
        {"1600", {}, "B", 1600, 0, 0, false, 0},
        {"2000", {}, "B", 2000, 0, 0, false, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh peer for each case keeps rows and conversations apart. For the player's own
        // messages the peer becomes the receiver, so the conversation id still follows the peer.
        std::string peer = "P" + std::to_string(n++);
        received.clear();
        std::string to = c.from == "A" ? peer : "A";
        std::string from = c.from == "A" ? "A" : peer;
        sw::MsgData d = Message("m" + peer, from, to, 1, "x", kServerSeconds * 1000, c.contentType);
        for (const auto& [k, v] : c.options) (*d.mutable_options())[k] = v;
        Receive(d);
        EXPECT_EQ(Status(d.clientmsgid()), c.stored) << c.name;
        EXPECT_EQ(received.size(), c.passed ? 1u : 0u) << c.name;
        auto conv = ConversationDBUtil::GetLocalConversation("single_" + peer);
        // In all these cases a conversation appears exactly when the message is passed to the
        // listener.
        EXPECT_EQ(conv.has_value(), c.passed) << c.name;
        if (conv) { EXPECT_EQ(conv->UnreadCount, c.unread) << c.name; }
        // A row with status 6 can be found by id but must not show up in the chat's page.
        EXPECT_TRUE(ChatDbUtil::GetLocalChatLog(peer, 1, 10, 0).size() == (c.stored == 2 ? 1u : 0u)) << c.name;
    }

    // Older than the latest, muted, or sent before the last read: stored and passed on, not counted.
    Receive(Message("new", "B", "A", 1, "new", 5000));
    // Arrives after "new" but was sent earlier, 4000 against 5000. It is stored, but neither
    // replaces the latest text nor raises the count.
    Receive(Message("older", "B", "A", 1, "older", 4000));
    auto conv = ConversationDBUtil::GetLocalConversation("single_B");
    EXPECT_EQ(conv->LatestMsg, "new");
    EXPECT_EQ(conv->UnreadCount, 1);
    EXPECT_EQ(Status("older"), 2);
    // With option 2 the latest text still moves on; just the unread count stands still.
    conv->RecvMsgOpt = 2;
    ConversationDBUtil::InsertOrUpdateCommonMessage(*conv);
    Receive(Message("muted", "B", "A", 1, "muted", 6000));
    conv = ConversationDBUtil::GetLocalConversation("single_B");
    EXPECT_EQ(conv->LatestMsg, "muted");
    EXPECT_EQ(conv->UnreadCount, 1);
    conv->RecvMsgOpt = 0;
    // The read mark at 8000 lies after the send time of 7000, so the message counts as already
    // read although it arrives later.
    conv->UpdateUnreadCountTime = 8000;
    ConversationDBUtil::InsertOrUpdateCommonMessage(*conv);
    Receive(Message("read", "B", "A", 1, "read", 7000));
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("single_B")->UnreadCount, 1);
}

TEST_F(ChatServiceTest, MentionsRevokesAndBadPayloads) {
    AtElem at;
    at.Text = "hey";
    at.AtUserList = {"A"};
    Receive(Message("at", "B", "G", 2, ChatContent::ToJson(at), 1000, 106));
    ASSERT_EQ(received.size(), 1u);
    ASSERT_TRUE(received[0]->AtElem);
    EXPECT_TRUE(received[0]->AtElem->IsAtSelf);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("group_G")->GroupAtType, 1);
    EXPECT_EQ(ConversationDBUtil::GetLocalConversation("group_G")->LatestMsg, "hey");
    auto stored = ChatDbUtil::ToMsgStruct(*ChatDbUtil::GetLocalChatLog("at", 2));
    ASSERT_TRUE(stored->AtElem);
    // The flag is worked out on receipt for the listener and is not part of the stored content, so
    // a message loaded from the database has it off.
    EXPECT_FALSE(stored->AtElem->IsAtSelf);

    // The content of a type 111 message is the id of the message to revoke. C did not send "at",
    // so its status stays 2, while the revoke message itself is stored like any other.
    Receive(Message("rv1", "C", "G", 2, "at", 1100, 111));  // not the sender: no effect
    EXPECT_EQ(Status("at"), 2);
    EXPECT_TRUE(revoked.empty());
    EXPECT_EQ(Status("rv1"), 2);
    Receive(Message("rv2", "B", "G", 2, "at", 1200, 111));
    EXPECT_EQ(Status("at"), 5);
    ASSERT_EQ(revoked.size(), 1u);
    EXPECT_EQ(revoked[0]->ClientMsgID, "rv2");
    // A revoke that takes effect reaches both listeners, the one for revokes and the one for new
    // messages.
    EXPECT_EQ(received.back()->ClientMsgID, "rv2");

    engine::LogCapture log;
    received.clear();
    // Three damaged messages, then a good one, to show that none of them stops the handling of
    // later pushes. Bytes that do not parse are logged and a message without an id is dropped.
    // Broken mention JSON is still delivered, with its raw text and no mention element.
    Push("im.msg.receive", "\xff\xff\xff", 7);
    Receive(Message("badElem", "B", "G", 2, "{not json", 1300, 106));
    Receive(Message("", "B", "G", 2, "no id", 1400));
    Receive(Message("after", "B", "G", 2, "after", 1500));
    EXPECT_TRUE(log.Contains("push 7 is not a MsgData"));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FALSE(received[0]->AtElem);
    EXPECT_EQ(received[0]->Content, "{not json");
    EXPECT_EQ(received[1]->ClientMsgID, "after");
}

TEST_F(ChatServiceTest, HistoryRequestsAndPages) {
    controller().ChatHandler_->GetHistoryMessageListFromServer("B", 1, "");
    auto reqs = websocket->Requests<sw::GetChatLogReq>("chat.pull.history");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].conversationid(), "B");
    EXPECT_EQ(reqs[0].lastmsgtime(), 0);
    // A protobuf tag is the field number shifted left by 3 plus the wire type, so field 4 as a
    // varint starts with 4 * 8 + 0 = 0x20. That byte must appear nowhere in the request.
    EXPECT_EQ(reqs[0].SerializeAsString().find('\x20'), std::string::npos);  // no field 4
    EXPECT_FALSE(reqs[0].operationid().empty());

    sw::GetChatLogResp page;
    *page.add_items() = Message("h1", "B", "A", 1, "one", 100);
    *page.add_items() = Message("h2", "B", "A", 1, "tip", 200, 1300);
    *page.add_items() = Message("h3", "A", "B", 1, "three", 300);
    Push("chat.pull.history", page.SerializeAsString());
    ASSERT_EQ(histories.size(), 1u);
    // Three items came in, but the tip with content type 1300 is left out of the list for the
    // listener.
    ASSERT_EQ(histories[0].size(), 2u);
    EXPECT_EQ(histories[0][1]->ClientMsgID, "h3");
    controller().ChatHandler_->GetHistoryMessageListFromServer("B", 1, "h3");
    // The start message is given by id and sent as its time. The 300 comes from the row for h3, so
    // the page received above must have been stored.
    EXPECT_EQ(websocket->Requests<sw::GetChatLogReq>("chat.pull.history").back().lastmsgtime(), 300);

    auto local = controller().ChatHandler_->GetHistoryMessageList("B", 1, 10, "h3");
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[1]->ClientMsgID, "h3");  // the start message is included

    // A response with no fields set serialises to zero bytes, and the listener is not called for
    // it. Setting one field below makes the data non-empty, so a page without items does reach the
    // listener, as an empty list.
    Push("chat.pull.history", sw::GetChatLogResp().SerializeAsString());
    ASSERT_EQ(histories.size(), 1u);  // empty data: nothing
    sw::GetChatLogResp empty;
    empty.set_lastmsgtime(1);
    Push("chat.pull.history", empty.SerializeAsString());
    ASSERT_EQ(histories.size(), 2u);
    EXPECT_TRUE(histories[1].empty());
}

TEST_F(ChatServiceTest, BattleTeamCard) {
    LocalGroup team;
    team.GroupID = "T1";
    team.GroupName = "team";
    team.GroupType = 1;
    controller().Integration->SendShareBattleTeamMessage(team, "G", 2);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].contenttype(), 108);
    auto card = ChatContent::ParseChatCardElem(sent[0].content());
    EXPECT_EQ(card->ChatCardType, ChatCardType::BattleTeam);
    // The card's details are a small JSON text, with a space on both sides of the colon, around
    // the Base64 form of a serialised GroupInfo. The prefix is compared exactly, so changing the
    // spacing breaks this check.
    const std::string prefix = "{\"group\" : \"";
    ASSERT_EQ(card->Details.rfind(prefix, 0), 0u);
    // Cuts the prefix from the front and the closing quote and brace, 2 characters, from the end,
    // leaving the Base64 text.
    std::string b64 = card->Details.substr(prefix.size(), card->Details.size() - prefix.size() - 2);
    EXPECT_EQ(card->Details.substr(card->Details.size() - 2), "\"}");
    sw::GroupInfo info;
    ASSERT_TRUE(info.ParseFromString(engine::Base64::Decode(b64)));
    EXPECT_EQ(info.groupid(), "T1");
    EXPECT_EQ(info.grouptype(), 1);
    // The card type travels as its name, not as a number.
    EXPECT_NE(sent[0].content().find("\"ChatCardType\":\"BattleTeam\""), std::string::npos);
}
