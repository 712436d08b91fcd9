#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/base/Base64.h"
#include "engine/core/Log.h"
#include "social/chat/ChatContent.h"
#include "social/chat/ChatUtil.h"
#include "social/chat/HashGenerator.h"
#include "social/chat/MsgConvert.h"
#include "social/protocol/SocialProto.h"

using namespace Com::Vantor::SocialSdk;

TEST(ChatModel, MentionQuoteAndCardJsonKeepDeclarationOrder) {
    AtElem at;
    at.Text = "hi";
    at.AtUserList = {"B"};
    EXPECT_EQ(ChatContent::ToJson(at), R"({"Text":"hi","AtUserList":["B"],"QuoteMessage":null,"IsAtSelf":false})");

    ChatCardElem card;
    card.ChatCardType = ChatCardType::BattleTeam;
    card.Details = "x";
    EXPECT_EQ(ChatContent::ToJson(card), R"({"ChatCardType":"BattleTeam","Details":"x"})");

    auto quoted = std::make_shared<MsgStruct>();
    quoted->ClientMsgID = "q\"1";
    quoted->SendTime = 5;
    quoted->Content = "old";
    QuoteElem quote{"re", quoted};
    EXPECT_EQ(ChatContent::ToJson(quote),
              R"({"Text":"re","QuoteMessage":{"ClientMsgID":"q\"1","CreateTime":0,"SendTime":5,"SessionType":0,"SendID":"",)"
              R"("RecvID":"","MsgFrom":0,"ContentType":0,"SenderPlatformID":0,"GroupID":"","Content":"old","Seq":0,)"
              R"("IsRead":false,"Status":0,"AtElem":null,"QuoteElem":null,"ChatCardElem":null,"OriginContent":""}})");

    at.QuoteMessage = quoted;
    auto back = ChatContent::ParseAtElem(ChatContent::ToJson(at));
    ASSERT_TRUE(back->QuoteMessage);
    EXPECT_EQ(back->QuoteMessage->ClientMsgID, "q\"1");
    EXPECT_EQ(back->QuoteMessage->Content, "old");
    EXPECT_EQ(back->AtUserList, (std::vector<std::string>{"B"}));
    EXPECT_EQ(ChatContent::ParseChatCardElem(ChatContent::ToJson(card))->ChatCardType, ChatCardType::BattleTeam);
}

TEST(ChatModel, ElementsThatDoNotDecodeLeaveTheMessageAsText) {
    std::string deep = R"({"Text":"t","QuoteMessage":null})";
    for (int i = 0; i < ChatContent::MaxQuoteDepth + 1; ++i)
        deep = R"({"Text":"t","QuoteMessage":{"ContentType":114,"QuoteElem":)" + deep + "}}";
    struct Case {
        int32_t type;
        std::string content;
    } cases[] = {
        {106, "not json"},
        {106, R"({"Text":5})"},
        {106, R"({"AtUserList":"B"})"},
        {106, R"(["Text"])"},
        {114, R"({"Text":"t","QuoteMessage":{"SendTime":"soon"}})"},
        {114, deep},
        {114, std::string(ChatContent::MaxElementBytes + 1, ' ')},
        {108, R"({"ChatCardType":"Dragon","Details":""})"},
        {108, R"({"ChatCardType":99999999999,"Details":""})"},
        {106, std::string(100000, '[')},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        MsgStruct m;
        m.ClientMsgID = "m";
        m.ContentType = c.type;
        m.Content = c.content;
        EXPECT_FALSE(ChatContent::DecodeElement(m)) << c.content.substr(0, 60);
        EXPECT_FALSE(m.AtElem || m.QuoteElem || m.ChatCardElem);
        EXPECT_EQ(m.Content, c.content);
        EXPECT_TRUE(log.Contains("chat message m of type")) << c.content.substr(0, 60);
    }
    MsgStruct empty;
    empty.ContentType = 106;
    EXPECT_FALSE(ChatContent::DecodeElement(empty));
    EXPECT_FALSE(empty.AtElem);
    MsgStruct text;
    text.ContentType = 101;
    text.Content = "{";
    EXPECT_TRUE(ChatContent::DecodeElement(text));
}

TEST(ChatModel, IdentifierRules) {
    struct Case {
        int32_t type;
        const char* id;
    } cases[] = {{1, "single_u"}, {2, "group_u"}, {3, "super_group_u"}, {4, "notification_u"}, {5, "group_u"},
                 {6, "group_u"},  {8, "group_u"}, {7, ""},              {0, ""}};
    for (const auto& c : cases) EXPECT_EQ(ChatUtil::GetConvIDBySessionType("u", c.type), c.id) << c.type;
    for (int32_t t : {1, 3, 4, 7}) EXPECT_FALSE(ChatConst::IsGroupChatType(t));
    for (int32_t t : {2, 5, 6, 8}) EXPECT_TRUE(ChatConst::IsGroupChatType(t));

    std::string a = ChatUtil::GetClientMsgId("u1"), b = ChatUtil::GetClientMsgId("u1");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 39u);  // "u1", "-", 36
    EXPECT_TRUE(std::regex_match(a, std::regex("u1-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
}

TEST(ChatModel, MsgDataRoundTripKeepsFieldsButSeqAndGainsOriginContent) {
    MsgStruct m;
    m.ClientMsgID = "id";
    m.CreateTime = 1;
    m.SendTime = 2;
    m.SessionType = 5;
    m.SendID = "s";
    m.RecvID = "r";
    m.MsgFrom = 100;
    m.ContentType = 101;
    m.SenderPlatformID = 2;
    m.GroupID = "g";
    m.Content = "héllo";
    m.Seq = 9;
    m.Status = 1;
    social_sdk_ws::MsgData d;
    MsgConvert::ToMsgData(m, d);
    EXPECT_EQ(d.seq(), 0u);
    EXPECT_EQ(d.content(), "héllo");
    MsgStruct back = MsgConvert::FromMsgData(d);
    EXPECT_EQ(back.Seq, 0);
    EXPECT_EQ(back.OriginContent, engine::Base64::Encode("héllo"));
    back.Seq = 9;
    back.OriginContent.clear();
    LocalChatLog a, b;
    MsgConvert::ToLocalChatLog(m, a);
    MsgConvert::ToLocalChatLog(back, b);
    EXPECT_EQ(a, b);

    b.ServerMsgID = "kept";
    MsgConvert::ToLocalChatLog(m, b);
    EXPECT_EQ(b.ServerMsgID, "kept");
}

TEST(ChatModel, HashGenerator) {
    EXPECT_EQ(HashGenerator::ComputeSha256Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string h = HashGenerator::GenerateHashWithSalt("k");
    EXPECT_EQ(h.size(), 64u);
    EXPECT_NE(h, HashGenerator::GenerateHashWithSalt("k"));
}
