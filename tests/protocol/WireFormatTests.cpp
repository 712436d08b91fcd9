// Encodings of the envelope, public, data-sync and login messages.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/codec/MessageCodec.h"
#include "proto/protocol/dataSync.pb.h"
#include "proto/protocol/kcp.pb.h"
#include "proto/public/public.pb.h"

namespace {

using google::protobuf::Message;

// Pins the exact bytes that messages produce and what happens when unusual bytes are read.
// Expected encodings are written as number lists, turned into strings here and compared as hex
// text so that a failure is readable. The table test runs each message through encode, measure,
// decode and encode again; the tests after it cover negative zero, unknown fields, JSON, maps,
// packed lists and merging. Parsing goes partly through the project's lenient parser and partly
// through protobuf's own.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Two upper-case digits per byte with a space between bytes, so {0x08, 0xEB} becomes "08 EB" and
// empty input stays empty.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: with a signed char, a byte from 0x80 up would give a negative
    // index into the digits.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One row of the table: a way to make a message and the encoding it must have. The bytes serve
// twice, as the expected output and as the input for decoding.
struct GoldenCase {
    const char* name;
    // The function hands over a raw pointer, and the caller must take ownership of it.
    std::function<void(Message*&)> build;  // allocates and fills the message
    std::string bytes;
};

// Wraps a typed filler so that rows for different message classes fit one function type. T has to
// be named at the call, since it cannot be deduced from a lambda.
template <class T>
std::function<void(Message*&)> Build(std::function<void(T&)> fill) {
    // The filler is captured by value because the returned function outlives this call.
    return [fill](Message*& out) {
        auto* m = new T();
        fill(*m);
        out = m;
    };
}

// A tag byte is field number * 8 + wire type, so 0x22 is field 4 with a length. Singular fields at
// their default write nothing, while a present but empty submessage writes its tag and a zero
// length. An int32 of -1 is sign-extended to 64 bits and takes ten bytes, as in the open interval.
TEST(WireFormat, GoldenBytes) {
    const std::string event = "shop.order.create";
    const GoldenCase cases[] = {
        {"event request", Build<ws_proto::Req>([&](auto& m) {
             // 1003 is 7 * 128 + 107. The low seven bits go first with the continuation bit set,
             // giving EB, then 07.
             m.set_identifier(1003);
             m.mutable_sendmsgreq()->set_event(event);
         }),
         Bytes({0x08, 0xEB, 0x07, 0x22, 0x13, 0x0A, 0x11}) + event},
        {"push of an empty message", Build<ws_proto::Resp>([](auto& m) { m.mutable_pushdata(); }), Bytes({0x32, 0x00})},
        {"seq list packed", Build<ws_proto::SeqList>([](auto& m) { m.add_seqlist(1); m.add_seqlist(2); }),
         Bytes({0x0A, 0x02, 0x01, 0x02})},
        {"topic list packed", Build<ws_proto::GetMsgMaxAndMinSeqReq>([](auto& m) { m.add_topiclist(3); }),
         Bytes({0x0A, 0x01, 0x03})},
        {"all defaults", Build<ws_proto::GeneralMsgData>([](auto&) {}), ""},
        {"item", Build<public_::Item>([](auto& m) { m.set_id(3); m.set_type(2); m.set_lv(0); m.set_count(10); }),
         Bytes({0x08, 0x03, 0x10, 0x02, 0x28, 0x0A})},
        {"tile pos packed", Build<public_::TileInfo>([](auto& m) { m.add_pos(2); m.add_pos(5); }),
         Bytes({0x1A, 0x02, 0x02, 0x05})},
        {"tile world position", Build<public_::TileInfo>([](auto& m) {
             // Elements of a repeated field are written even when zero, so three floats take 12
             // bytes (0x0C). Each is little-endian: 1.0f is 00 00 80 3F.
             m.add_worldpos(1.0f); m.add_worldpos(0.0f); m.add_worldpos(-2.0f);
         }),
         Bytes({0x32, 0x0C, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0})},
        {"element rotate is field 7", Build<public_::ElementInfo>([](auto& m) { m.set_worldrotate(90); }),
         Bytes({0x38, 0x5A})},
        {"present empty level stage", Build<public_::ElementData>([](auto& m) { m.mutable_levelstage(); }),
         Bytes({0x1A, 0x00})},
        {"absent level stage", Build<public_::ElementData>([](auto&) {}), ""},
        {"scale factor", Build<public_::MapData>([](auto& m) { m.set_scalefactor(1.5f); }),
         Bytes({0x1D, 0x00, 0x00, 0xC0, 0x3F})},
        {"scale factor zero", Build<public_::MapData>([](auto& m) { m.set_scalefactor(0.0f); }), ""},
        {"scale factor minus zero", Build<public_::MapData>([](auto& m) { m.set_scalefactor(-0.0f); }), ""},
        {"scale factor NaN", Build<public_::MapData>([](auto& m) {
             // NaN does not compare equal to zero, so it is written, whereas both zeros in the
             // rows above are left out.
             m.set_scalefactor(std::numeric_limits<float>::quiet_NaN());
         }),
         Bytes({0x1D, 0x00, 0x00, 0xC0, 0x7F})},
        {"launch speed minus zero", Build<ws_proto::LaunchInfo>([](auto& m) { m.set_speed(-0.0f); }), ""},
        {"double minus zero", Build<response::StatEvent>([](auto& m) { m.set_value(-0.0); }), ""},
        {"double NaN", Build<response::StatEvent>([](auto& m) { m.set_value(std::nan("")); }),
         Bytes({0x09, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F})},
        {"present empty land data", Build<public_::MapData>([](auto& m) { m.mutable_landdatav2(); }),
         Bytes({0x32, 0x00})},
        {"tile data v2 state", Build<public_::TileDataV2>([](auto& m) { m.set_state(1); }), Bytes({0x10, 0x01})},
        {"tile data state", Build<public_::TileData>([](auto& m) { m.set_state(1); }), Bytes({0x18, 0x01})},
        {"element info v2 tile id", Build<public_::ElementInfoV2>([](auto& m) { m.set_tileid(7); }),
         Bytes({0x40, 0x07})},
        {"tool exposure", Build<public_::ToolExposureExt>([](auto& m) { m.set_id(12); }), Bytes({0x08, 0x0C})},
        {"open interval", Build<public_::Interval>([](auto& m) { m.set_start(5); m.set_end(-1); }),
         Bytes({0x08, 0x05, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"empty interval", Build<public_::Interval>([](auto& m) { m.set_start(0); m.set_end(0); }), ""},
        {"gift without items", Build<public_::GiftExposureExt>([](auto& m) { m.set_id("g"); m.set_sendid("u"); }),
         Bytes({0x0A, 0x01, 'g', 0x12, 0x01, 'u'})},
        {"attribute id zero", Build<public_::ElementAttrInfo>([](auto& m) { m.set_attrid(0); }), ""},
        {"storage items", Build<public_::StorageInfo>([](auto& m) { m.add_storageitems(1); m.add_storageitems(300); }),
         Bytes({0x0A, 0x03, 0x01, 0xAC, 0x02})},
        {"product flag", Build<public_::ProductStageInfo>([](auto& m) {
             // The false flag leaves no trace in the output; only field 5 appears, and a reader
             // sees false for the missing one.
             m.set_updateproductflag(false); m.set_isproductflag(true);
         }),
         Bytes({0x28, 0x01})},
        {"error code version", Build<response::CommonErrInfo>([](auto& m) { m.set_code(public_::ErrCode_Version); }),
         Bytes({0x08, 0xCD, 0x02})},
        {"error code maintenance",
         Build<response::CommonErrInfo>([](auto& m) { m.set_code(public_::ErrCode_Server_Maintenance); }),
         Bytes({0x08, 0xCE, 0x02})},
        {"error code none", Build<response::CommonErrInfo>([](auto& m) { m.set_code(public_::ErrCode_None); }), ""},
        {"login without token", Build<protocol::LoginInfo>([](auto& m) { (*m.mutable_header())["appId"] = "7"; }),
         Bytes({0x12, 0x0A, 0x0A, 0x05, 'a', 'p', 'p', 'I', 'd', 0x12, 0x01, '7'})},
        {"data change item", Build<protocol::DataChangeItem>([](auto& m) {
             m.set_pattern("a"); m.set_value("b"); m.set_reason("c"); m.set_is_delete(true);
         }),
         Bytes({0x0A, 0x01, 'a', 0x12, 0x01, 'b', 0x1A, 0x01, 'c', 0x20, 0x01})},
        {"user data sync", Build<protocol::UserDataSync>([](auto& m) {
             // The added entry has no content but still counts as an element, hence the trailing
             // 12 00.
             m.set_timestamp(1); m.add_data_change_list();
         }),
         Bytes({0x08, 0x01, 0x12, 0x00})},
        {"login result", Build<protocol::LoginResp>([](auto& m) {
             m.set_errcode(1); m.set_errmsg("m"); m.set_userid("u"); m.set_connid("c");
         }),
         Bytes({0x08, 0x01, 0x12, 0x01, 'm', 0x1A, 0x01, 'u', 0x22, 0x01, 'c'})},
    };
    // Each row is checked both ways: building must give the bytes, and parsing the bytes must give
    // a message that encodes to them again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Message* raw = nullptr;
        c.build(raw);
        // Takes over the pointer right after the build, so the message is freed even when an
        // assertion leaves the test early.
        std::unique_ptr<Message> message(raw);
        const std::string encoded = message->SerializeAsString();
        EXPECT_EQ(Hex(encoded), Hex(c.bytes));
        EXPECT_EQ(message->ByteSizeLong(), c.bytes.size());
        // New() makes an empty message of the same concrete class, which lets the loop work
        // without knowing the type.
        std::unique_ptr<Message> decoded(message->New());
        ASSERT_TRUE(protocol::ParseLenient(*decoded, c.bytes));
        // Encodings are compared rather than messages, because a NaN field would not equal itself.
        EXPECT_EQ(decoded->SerializeAsString(), c.bytes);
    }
    // 7 bytes of header and 17 characters of event name, the size the request helper's test also
    // expects.
    EXPECT_EQ(Bytes({0x08, 0xEB, 0x07, 0x22, 0x13, 0x0A, 0x11}).size() + event.size(), 24u);
}

// Negative zero compares equal to zero, so writing and merging both treat it as a default value.
TEST(WireFormat, MinusZeroIsLeftOutAndNotMerged) {
    public_::MapData zero;
    zero.set_scalefactor(-0.0f);
    public_::MapData target;
    target.set_scalefactor(2.0f);
    target.MergeFrom(zero);
    // The merge copies only scalars that differ from zero, so the earlier 2.0 stays.
    EXPECT_EQ(target.scalefactor(), 2.0f);

    public_::MapData decoded;
    ASSERT_TRUE(decoded.ParseFromString(zero.SerializeAsString()));
    // The field was never on the wire and reads as plain zero. signbit is needed here because -0.0
    // == 0.0 is true.
    EXPECT_FALSE(std::signbit(decoded.scalefactor()));
    // A peer that does write -0.0 is read as sent.
    ASSERT_TRUE(decoded.ParseFromString(Bytes({0x1D, 0x00, 0x00, 0x00, 0x80})));
    // The bytes 00 00 00 80 hold nothing but the sign bit, and parsing stores them as they are.
    EXPECT_TRUE(std::signbit(decoded.scalefactor()));
}

// Fields the schema does not know must pass through a read and a write without loss. Their
// position is not kept: they come out after the known fields.
TEST(WireFormat, UnknownFieldsSurviveAndFollowKnownFields) {
    // Item with an unknown field 4 between type and count; LandInfoV2 with an unknown field 6.
    const std::string item = Bytes({0x08, 0x03, 0x20, 0x09, 0x28, 0x0A});
    public_::Item parsed;
    ASSERT_TRUE(protocol::ParseLenient(parsed, item));
    EXPECT_EQ(parsed.count(), 10);
    EXPECT_EQ(parsed.GetReflection()->GetUnknownFields(parsed).field_count(), 1);
    // The pair 20 09 stood in the middle of the input and now stands last.
    EXPECT_EQ(Hex(parsed.SerializeAsString()), Hex(Bytes({0x08, 0x03, 0x28, 0x0A, 0x20, 0x09})));

    public_::Item plain;
    plain.set_id(3);
    plain.set_count(10);
    // The id and the count match, yet the comparison fails because unknown fields take part in it.
    EXPECT_FALSE(google::protobuf::util::MessageDifferencer::Equals(parsed, plain));

    const std::string land = Bytes({0x32, 0x02, 'h', 'i', 0x28, 0x04});
    public_::LandInfoV2 info;
    ASSERT_TRUE(protocol::ParseLenient(info, land));
    EXPECT_EQ(info.envid(), 4);
    // 0x28 (field 5) now precedes 0x32 (field 6), the reverse of the input.
    EXPECT_EQ(Hex(info.SerializeAsString()), Hex(Bytes({0x28, 0x04, 0x32, 0x02, 'h', 'i'})));

    // A known number under another wire type (ElementInfo field 7 as bytes), and a member of the
    // envelope the client does not read.
    public_::ElementInfo element;
    // 30 5A is a varint under field 6 and 3A 00 is an empty length-delimited value under field 7.
    // Neither fits the schema, so parsing succeeds and both are kept as unknown fields.
    ASSERT_TRUE(element.ParseFromString(Bytes({0x30, 0x5A, 0x3A, 0x00})));
    EXPECT_EQ(element.worldrotate(), 0);
    EXPECT_EQ(element.GetReflection()->GetUnknownFields(element).field_count(), 2);

    ws_proto::Resp resp;
    // D8 0F is 15 * 128 + 88 = 2008, and 6A opens field 13, a member of the payload oneof, with
    // two bytes of content.
    ASSERT_TRUE(resp.ParseFromString(Bytes({0x08, 0xD8, 0x0F, 0x6A, 0x02, 0x08, 0x01})));
    EXPECT_EQ(resp.identifier(), 2008);
    EXPECT_EQ(resp.data_case(), ws_proto::Resp::kPushFrameMsgList);
    EXPECT_EQ(Hex(resp.SerializeAsString()), "08 D8 0F 6A 02 08 01");
}

// The JSON text depends on the declared type: an enumeration field prints its name, an integer
// field its number.
TEST(WireFormat, JsonTextOfEnumerations) {
    public_::ElementAttrInfo attr;  // eleType is a plain int32
    attr.set_eletype(8);
    EXPECT_EQ(protocol::ToJsonText(attr), R"({"eleType":8})");

    ws_proto::GeneralMsgData named;
    named.set_contenttype(ws_proto::LastState);
    EXPECT_EQ(protocol::ToJsonText(named), R"({"contentType":"LastState"})");

    ws_proto::GeneralMsgData unnamed;
    ASSERT_TRUE(unnamed.ParseFromString(Bytes({0x18, 0x17})));  // contentType 23
    // proto3 enumerations are open, so a number without a name stays in the field instead of being
    // dropped. JSON then falls back to the number.
    EXPECT_EQ(unnamed.contenttype(), 23);
    EXPECT_EQ(protocol::ToJsonText(unnamed), R"({"contentType":23})");
    EXPECT_EQ(unnamed.SerializeAsString(), Bytes({0x18, 0x17}));

    response::CommonErrInfo none;
    // Fields at their default are left out of the JSON, just as they are on the wire.
    EXPECT_EQ(protocol::ToJsonText(none), "{}");
}

// A map field travels as repeated key and value entries, so the wire can carry one key twice. The
// reader must end up with one entry.
TEST(WireFormat, RepeatedMapKeyKeepsTheLaterValue) {
    // IslandData.resMap {1: 5}, then {1: 9}.
    public_::IslandData island;
    // Each entry is 1A 04, then 08 01 for the key and 10 05 or 10 09 for the value.
    ASSERT_TRUE(island.ParseFromString(Bytes({0x1A, 0x04, 0x08, 0x01, 0x10, 0x05, 0x1A, 0x04, 0x08, 0x01, 0x10, 0x09})));
    ASSERT_EQ(island.resmap().size(), 1u);
    EXPECT_EQ(island.resmap().at(1), 9);

    protocol::LoginInfo login;
    ASSERT_TRUE(login.ParseFromString(Bytes({0x12, 0x06, 0x0A, 0x01, 'k', 0x12, 0x01, 'a',
                                             0x12, 0x06, 0x0A, 0x01, 'k', 0x12, 0x01, 'b'})));
    EXPECT_EQ(login.header().at("k"), "b");

    public_::CalcRule first, second;
    (*first.mutable_itemscore())[604].set_score(1);
    (*second.mutable_itemscore())[604].set_score(2);
    // Merging follows the same rule: both sides hold key 604, and the value of the merged-in
    // message wins.
    first.MergeFrom(second);
    EXPECT_EQ(first.itemscore().at(604).score(), 2);
}

// A list of numbers may arrive as one length-delimited run or as one tag per element. Peers may
// use either form, so both must give the same message.
TEST(WireFormat, PackedAndUnpackedRepeatedFieldsReadTheSame) {
    const struct {
        const char* name;
        // Serves only as a prototype for New() and stays empty.
        std::unique_ptr<Message> message;
        std::string packed;
        std::string unpacked;
    } cases[] = {
        {"SeqList", std::make_unique<ws_proto::SeqList>(), Bytes({0x0A, 0x02, 0x01, 0x02}), Bytes({0x08, 0x01, 0x08, 0x02})},
        {"GetMsgMaxAndMinSeqReq", std::make_unique<ws_proto::GetMsgMaxAndMinSeqReq>(), Bytes({0x0A, 0x02, 0x07, 0x0C}),
         Bytes({0x08, 0x07, 0x08, 0x0C})},
        {"TileInfo.pos", std::make_unique<public_::TileInfo>(), Bytes({0x1A, 0x02, 0x02, 0x05}), Bytes({0x18, 0x02, 0x18, 0x05})},
        {"StorageInfo", std::make_unique<public_::StorageInfo>(), Bytes({0x0A, 0x03, 0x01, 0xAC, 0x02}),
         Bytes({0x08, 0x01, 0x08, 0xAC, 0x02})},
        {"ElementInfoV2.worldPos", std::make_unique<public_::ElementInfoV2>(), Bytes({0x2A, 0x04, 0, 0, 0xC0, 0x3F}),
         Bytes({0x2D, 0, 0, 0xC0, 0x3F})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Message> fromPacked(c.message->New()), fromUnpacked(c.message->New());
        ASSERT_TRUE(protocol::ParseLenient(*fromPacked, c.packed));
        ASSERT_TRUE(protocol::ParseLenient(*fromUnpacked, c.unpacked));
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*fromPacked, *fromUnpacked));
        // Whatever form was read, writing uses the packed one.
        EXPECT_EQ(Hex(fromUnpacked->SerializeAsString()), Hex(c.packed));
    }
    // Mixed: a packed run followed by a plain value appends.
    ws_proto::SeqList mixed;
    // 0A 01 01 is a run holding 1 and 08 02 is a single 2, so the list becomes 1, 2.
    ASSERT_TRUE(mixed.ParseFromString(Bytes({0x0A, 0x01, 0x01, 0x08, 0x02})));
    ASSERT_EQ(mixed.seqlist_size(), 2);
    EXPECT_EQ(mixed.seqlist(1), 2u);
}

TEST(WireFormat, OneofAndMessageFieldMerging) {
    // Two occurrences of one member merge; another member replaces the one before.
    ws_proto::Resp resp;
    // Field 6 occurs twice, first with the event and then with the topic; the result holds both.
    ASSERT_TRUE(resp.ParseFromString(Bytes({0x32, 0x03, 0x0A, 0x01, 'e', 0x32, 0x02, 0x10, 0x03})));
    ASSERT_EQ(resp.data_case(), ws_proto::Resp::kPushData);
    EXPECT_EQ(resp.pushdata().event(), "e");
    EXPECT_EQ(resp.pushdata().topic(), 3);
    // Parsing clears the message first, so only these bytes count. Field 11 follows field 6 in the
    // same oneof, and the push data is dropped.
    ASSERT_TRUE(resp.ParseFromString(Bytes({0x32, 0x03, 0x0A, 0x01, 'e', 0x5A, 0x02, 0x08, 0x05})));
    ASSERT_EQ(resp.data_case(), ws_proto::Resp::kSyncServerTimeResp);
    EXPECT_EQ(resp.syncservertimeresp().timestamp(), 5);

    resp.set_identifier(1004);
    // Clearing the oneof resets its active member but leaves the identifier, which stands outside
    // it.
    resp.clear_data();
    EXPECT_EQ(resp.data_case(), ws_proto::Resp::DATA_NOT_SET);
    EXPECT_EQ(resp.identifier(), 1004);

    // The same singular scalar twice keeps the second value.
    public_::Item item;
    ASSERT_TRUE(item.ParseFromString(Bytes({0x08, 0x01, 0x08, 0x02})));
    EXPECT_EQ(item.id(), 2);
    item.set_count(int64_t{3000000000});
    public_::Item copy;
    ASSERT_TRUE(copy.ParseFromString(item.SerializeAsString()));
    // 3000000000 is above the 32-bit maximum of 2147483647, so a narrowed count would not survive
    // this round trip.
    EXPECT_EQ(copy.count(), int64_t{3000000000});
}

}  // namespace
