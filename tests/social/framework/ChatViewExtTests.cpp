/*
 * Checks how a chat message becomes display text, which message types count as supported, and how
 * a group invitation is unpacked from a custom message. The fixture resets the SDK and the
 * engine's texts around each test and installs a stub localization that echoes its keys, so the
 * expected content texts are keys with their arguments, not translations. Interval labels are
 * different: they come from engine::Localization, with the English patterns that SetUp registers.
 */
#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "social/framework/ChatViewExt.h"
#include "proto/game/response.pb.h"
#include "social/chat/MsgStruct.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/UsersInterface.h"

using namespace Com::Vantor::SocialSdk;

namespace {

class KeyTexts : public LocalizationInterface {
public:
    std::string Get(const std::string& key) override { return key; }
    // Appends each argument after a bar, so key "k" with argument "B" gives "k|B". An empty
    // argument still leaves its bar, which is how expected texts such as
    // "label_ui_chat_message_notify_2|" come about.
    std::string Get(const std::string& key, const std::vector<std::string>& args) override {
        std::string out = key;
        for (const auto& a : args) out += "|" + a;
        return out;
    }
    // Hands the message back to ChatViewExt, so code that asks the localization for a content text
    // gets the same answer as a direct call.
    std::string GetContentText(const MsgStruct& m) override { return ChatViewExt::GetContentText(m); }
};

class ChatViewExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the SDK and the texts are reached through static calls and so outlive a test; they
        // are cleared here and again in TearDown. The stub has to go in after the reset.
        SocialSdk::Reset();
        SocialSdk::SetLocalization(std::make_shared<KeyTexts>());
        engine::Localization::Clear();
        engine::Localization::SetText("en", "label_ui_chat_justnow", "just now");
        engine::Localization::SetText("en", "label_ui_chat_min", "{0} min");
        engine::Localization::SetText("en", "label_ui_chat_hour", "{0} h");
        engine::Localization::SetText("en", "label_ui_chat_hourmin", "{0} h {1} min");
        engine::Localization::SetText("en", "label_ui_chat_day", "{0} d");
    }
    void TearDown() override {
        SocialSdk::Reset();
        engine::Localization::Clear();
    }
};

}  // namespace

TEST_F(ChatViewExtTest, IntervalLabels) {
    // The values sit on both sides of each unit change. 3659 is one hour and 59 seconds, so the
    // minute part is 0 and the short hour label is used; 3660 is the first value with a minute to
    // show. 86399 is 23 * 3600 + 59 * 60 + 59, one second short of a day. A negative interval
    // reads like a very recent one.
    struct Case {
        int32_t s;
        const char* text;
    } cases[] = {{59, "just now"}, {60, "1 min"},  {3599, "59 min"},   {3600, "1 h"},   {3659, "1 h"},
                 {3660, "1 h 1 min"}, {86399, "23 h 59 min"}, {86400, "1 d"}, {-5, "just now"}};
    for (const auto& c : cases) EXPECT_EQ(ChatViewExt::GetIntervalByStamp(c.s), c.text) << c.s;
}

TEST_F(ChatViewExtTest, ContentTextPerTypeAndCards) {
    MsgStruct m;
    m.SendID = "B";
    m.Content = "raw";
    // All types run on the same message, which has neither an at element nor a card, so 106 and
    // 108 fall back to Content. Type 111 takes SendID as its argument, hence the "B"; the texts
    // ending in a bar were given an empty argument.
    struct Case {
        int32_t type;
        const char* text;
    } cases[] = {{101, "raw"},
                 {106, "raw"},  // no element: the content
                 {114, "raw"},
                 {108, "raw"},
                 {111, "chat_noti_revoke|B"},
                 {1204, "chat_noti_friend_added"},
                 {1501, "label_ui_chat_message_notify_4"},
                 {1502, "chat_noti_group_updated"},
                 {1504, "label_ui_chat_message_notify_2|"},
                 {1508, "label_ui_chat_message_notify_2|"},
                 {1507, "label_ui_chat_message_notify_3|"},
                 {1509, "label_ui_chat_message_notify_1|"},
                 {1510, "label_ui_chat_message_notify_1|"},
                 {2001, "raw"}};
    for (const auto& c : cases) {
        m.ContentType = c.type;
        EXPECT_EQ(ChatViewExt::GetContentText(m), c.text) << c.type;
    }
    // With their elements set, the same two types stop using Content: 106 takes the element's text
    // and 108 the label of the card type. AtElem stays set for the second check and has no effect
    // on type 108.
    m.ContentType = 106;
    m.AtElem = std::make_shared<AtElem>();
    m.AtElem->Text = "at text";
    EXPECT_EQ(ChatViewExt::GetContentText(m), "at text");
    m.ContentType = 108;
    m.ChatCardElem = std::make_shared<ChatCardElem>();
    m.ChatCardElem->ChatCardType = ChatCardType::BattleTeam;
    EXPECT_EQ(ChatViewExt::GetContentText(m), "[战队邀请]");

    // A card whose type was not set gives "None", and a number cast to the enum, here 7, is
    // printed as that number instead of failing.
    ChatCardElem card;
    EXPECT_EQ(ChatViewExt::GetCardContent(card), "[Card-None]");
    card.ChatCardType = ChatCardType(7);
    EXPECT_EQ(ChatViewExt::GetCardContent(card), "[Card-7]");

    // Having a content text and being supported are separate matters: 106, 108 and 111 produce a
    // text above but are not supported. The preview set is narrower again, as 1204 is supported
    // but has no preview.
    for (int32_t t : {101, 110, 114, 1204, 1501, 1502, 1504, 1507, 1508, 1509, 1510}) EXPECT_TRUE(ChatViewExt::IsSupportMsgType(t));
    for (int32_t t : {106, 108, 111, 1503}) EXPECT_FALSE(ChatViewExt::IsSupportMsgType(t));
    for (int32_t t : {101, 110, 114}) EXPECT_TRUE(ChatViewExt::IsPreviewSupportMsgType(t));
    EXPECT_FALSE(ChatViewExt::IsPreviewSupportMsgType(1204));
}

TEST_F(ChatViewExtTest, InviteDataOfCustomMessages) {
    response::CustomMsg invite;
    invite.set_customtype(public_::CustomType_Group_Invite);
    invite.mutable_invitedata()->set_groupid("g1");
    invite.mutable_invitedata()->set_groupname("clan");
    MsgStruct m;
    m.ContentType = 110;
    // The payload is wrapped twice: the protobuf message is serialized to bytes, then Base64
    // encoded into OriginContent. GetInviteData has to undo both steps in reverse.
    m.OriginContent = engine::Base64::Encode(invite.SerializeAsString());
    auto data = ChatViewExt::GetInviteData(m);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->groupid(), "g1");

    // No invitation: another type, or the invitation type with the notification member set.
    response::CustomMsg notify;
    notify.set_customtype(public_::CustomType_Notify);
    // The custom type alone does not make an invitation: here it matches, but the invitation
    // member was not filled in.
    response::CustomMsg inviteTypeWithNotify;
    inviteTypeWithNotify.set_customtype(public_::CustomType_Group_Invite);
    inviteTypeWithNotify.mutable_notifydata()->set_sendid("u1");
    for (const response::CustomMsg* other : {&notify, &inviteTypeWithNotify}) {
        m.OriginContent = engine::Base64::Encode(other->SerializeAsString());
        EXPECT_FALSE(ChatViewExt::GetInviteData(m));
    }

    engine::LogCapture log;
    // The log line names the message by its client id, so one is set for the text checked below.
    m.ClientMsgID = "x";
    m.OriginContent = "%%not base64%%";
    EXPECT_FALSE(ChatViewExt::GetInviteData(m));
    EXPECT_TRUE(log.Contains("invite data of x is not Base64"));
    // Three 0xff bytes encode to valid Base64, so this gets past the first step and fails when the
    // bytes are parsed as a CustomMsg.
    m.OriginContent = engine::Base64::Encode("\xff\xff\xff");
    EXPECT_FALSE(ChatViewExt::GetInviteData(m));
    EXPECT_TRUE(log.Contains("is not a CustomMsg"));
    m.OriginContent.clear();
    EXPECT_FALSE(ChatViewExt::GetInviteData(m));
}
