// Lenient parsing of outside bytes: invalid UTF-8 is repaired, malformed input fails alone.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/codec/MessageCodec.h"
#include "proto/protocol/kcp.pb.h"
#include "proto/public/public.pb.h"

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

std::string Field(int number, const std::string& payload) {
    std::string s;
    s += static_cast<char>(number << 3 | 2);
    s += static_cast<char>(payload.size());
    return s + payload;
}

TEST(SanitizeUtf8, ReplacesEachMaximalInvalidSubpart) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},                    // valid two-byte sequences
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                        // valid four-byte sequence
        {"a\xFF" "b", "a" + kReplacement + "b"},                        // byte never valid
        {"\xE2\x82", kReplacement},                                     // truncated three-byte sequence
        {"\xE2\x82" "A", kReplacement + "A"},                           // cut by an ASCII byte
        {"\xC0\xAF", kReplacement + kReplacement},                      // overlong form
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},   // surrogate
        {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // above U+10FFFF
        {"\x80\x80", kReplacement + kReplacement},                      // lone continuation bytes
    };
    for (const auto& c : cases) {
        std::string out;
        const bool replaced = protocol::SanitizeUtf8(c.in, out);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(replaced, c.in != c.out);
    }
}

TEST(ParseLenient, KeepsAMessageWithInvalidUtf8InNestedTextsAndMapKeys) {
    // Resp{operation "op\xFF", pushData{event "chat", errMsg "bad\xC3"}}
    const std::string push = Field(1, "chat") + Field(7, "bad\xC3");
    const std::string bytes = Bytes({0x08, 0xD1, 0x0F}) + Field(2, "op\xFF") + Field(6, push);
    ws_proto::Resp strict;
    {
        google::protobuf::LogSilencer quiet;
        EXPECT_FALSE(strict.ParseFromString(bytes));  // what protobuf's runtime alone does
    }
    engine::LogCapture log;
    ws_proto::Resp resp;
    std::string error;
    ASSERT_TRUE(protocol::ParseLenient(resp, bytes, &error)) << error;
    EXPECT_EQ(resp.identifier(), 2001);
    EXPECT_EQ(resp.operation(), "op" + kReplacement);
    EXPECT_EQ(resp.pushdata().event(), "chat");
    EXPECT_EQ(resp.pushdata().errmsg(), "bad" + kReplacement);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ws_proto.Resp"));

    // Map with string keys and values: LoginInfo.header {"k\xFE": "v"}.
    const std::string entry = Field(1, "k\xFE") + Field(2, "v");
    protocol::LoginInfo login;
    ASSERT_TRUE(protocol::ParseLenient(login, Field(1, "token") + Field(2, entry)));
    EXPECT_EQ(login.token(), "token");
    EXPECT_EQ(login.header().at("k" + kReplacement), "v");
}

TEST(ParseLenient, LeavesBytesAndUnknownFieldsAsTheyCame) {
    // GeneralMsgData.data (bytes) holds invalid UTF-8; field 15 is unknown and holds some too.
    const std::string bytes = Field(1, "e\x80") + Field(5, "\xFF\xFE") + Field(15, "\xC3");
    ws_proto::GeneralMsgData message;
    ASSERT_TRUE(protocol::ParseLenient(message, bytes));
    EXPECT_EQ(message.event(), "e" + kReplacement);
    EXPECT_EQ(message.data(), "\xFF\xFE");
    EXPECT_EQ(message.SerializeAsString(), Field(1, "e" + kReplacement) + Field(5, "\xFF\xFE") + Field(15, "\xC3"));
}

TEST(ParseLenient, MalformedInputFailsWithAClearError) {
    const std::string good = Bytes({0x08, 0x03, 0x10, 0x02, 0x28, 0x0A});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated varint", Bytes({0x08, 0x80})},
        {"length past the end", Bytes({0x0A, 0x05, 'a'})},
        {"field number zero", Bytes({0x00, 0x01})},
        {"end group without start", Bytes({0x0C})},
        {"wire type 7", Bytes({0x0F, 0x00})},
        {"invalid UTF-8 and truncated", Field(2, "\xFF") + Bytes({0x08})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws_proto::Resp resp;
        std::string error;
        EXPECT_FALSE(protocol::ParseLenient(resp, c.bytes, &error));
        EXPECT_EQ(error, "Protocol message ws_proto.Resp could not be parsed from " + std::to_string(c.bytes.size()) +
                             " bytes: the input is truncated or malformed.");
        // The next message parses as usual.
        public_::Item item;
        EXPECT_TRUE(protocol::ParseLenient(item, good));
    }
    try {
        protocol::ParseFrom<public_::Item>(Bytes({0x28}));
        FAIL() << "no exception";
    } catch (const protocol::InvalidProtocolBufferException& e) {
        EXPECT_STREQ(e.TypeName(), "InvalidProtocolBufferException");
        EXPECT_NE(std::string(e.what()).find("public.Item"), std::string::npos);
    }
    EXPECT_EQ(protocol::ParseFrom<public_::Item>(good).count(), 10);
}

TEST(ParseLenient, DeepNestingIsBounded) {
    // FrameMsgPacket.msgList -> GeneralMsgData is not recursive; PushFrameMsgList nests packets.
    // Build Resp.frameMsgPacket with an unknown group nested 200 deep.
    std::string groups;
    for (int i = 0; i < 200; ++i) groups += static_cast<char>(15 << 3 | 3);
    for (int i = 0; i < 200; ++i) groups += static_cast<char>(15 << 3 | 4);
    ws_proto::Resp resp;
    EXPECT_FALSE(protocol::ParseLenient(resp, Field(2, "\xFF") + groups));
}

}  // namespace
