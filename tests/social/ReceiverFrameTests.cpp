// Frames decoded into the receiver's reused message read exactly as fresh decodes, whatever frame
// came before, and a push keeps its buffers for the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/codec/MessageCodec.h"
#include "social/sdk/SocialMsgReceiver.h"

namespace {

namespace sw = social_sdk_ws;
using Com::Vantor::SocialSdk::SocialMsgReceiver;

// One serialized frame; the name serves only to tell the pairs apart in a failure message.
struct Frame {
    const char* name;
    std::string bytes;
};

// Builds the wire bytes of a push answer. Only errMsg and seq vary freely besides event and data,
// so a frame can carry text in one field that the next frame leaves empty.
std::string Push(const std::string& event, const std::string& data, const std::string& errMsg = {}, uint32_t seq = 0) {
    sw::Resp r;
    r.set_identifier(2001);
    r.set_operation("op-" + event);
    auto* p = r.mutable_pushdata();
    p->set_event(event);
    p->set_data(data);
    p->set_errmsg(errMsg);
    p->set_seqid(seq);
    return r.SerializeAsString();
}

// The frames differ in length, in which fields are filled and in which answer is set. Data of 300
// bytes next to "short" or an empty string would show leftover text, and a push next to another
// answer would show one that was not dropped.
std::vector<Frame> Frames() {
    sw::Resp none;
    none.set_identifier(7);
    none.set_msgid("m");
    sw::Resp empty;
    empty.mutable_pushdata();  // a push with nothing set: field 6 of length 0
    sw::Resp other;
    other.mutable_maxandminseqresp()->set_errcode(3);
    // A push whose event is not UTF-8: only the lenient decode repairs it.
    std::string bad = Push("e\xff", "x");
    return {
        {"bounds answer", Push("topic.get.seq", std::string(300, 'b'))},
        {"push with error", Push("chat.push", "short", "refused: a long enough message", 9)},
        {"push without data", Push("user.online", "")},
        {"no data", none.SerializeAsString()},
        {"empty push", empty.SerializeAsString()},
        {"other answer", other.SerializeAsString()},
        {"invalid text", bad},
        {"empty frame", ""},
    };
}

TEST(ReceiverFrameTest, EveryFrameAfterEveryOtherReadsAsAFreshDecode) {
    const auto frames = Frames();
    // Ordered pairs, so A then B and B then A both run, as does a frame after itself: 8 frames
    // give 64 pairs.
    for (const auto& before : frames)
        for (const auto& frame : frames) {
            SCOPED_TRACE(std::string(before.name) + " then " + frame.name);
            sw::Resp reused;
            ASSERT_TRUE(SocialMsgReceiver::DecodeFrame(reused, before.bytes));
            ASSERT_TRUE(SocialMsgReceiver::DecodeFrame(reused, frame.bytes));
            sw::Resp fresh;
            // The expected value comes from the lenient parse too, because the frame with invalid
            // text has to be repaired the same way on both sides.
            ASSERT_TRUE(protocol::ParseLenient(fresh, frame.bytes));
            EXPECT_EQ(reused.data_case(), fresh.data_case());
            EXPECT_EQ(reused.has_pushdata(), fresh.has_pushdata());
            // Comparing the serialized bytes covers the fields not named above, such as an error
            // text or sequence number left from the frame before.
            EXPECT_EQ(reused.SerializeAsString(), fresh.SerializeAsString());
        }
}

TEST(ReceiverFrameTest, APushKeepsItsDataBufferAndBadBytesAreRefused) {
    sw::Resp resp;
    ASSERT_TRUE(SocialMsgReceiver::DecodeFrame(resp, Push("topic.get.seq", std::string(300, 'a'))));
    // Both addresses are taken before the second decode. The second payload is shorter, 200 bytes
    // against 300, so it fits the storage already there and nothing forces a new allocation.
    const char* buffer = resp.pushdata().data().data();
    const sw::GeneralMsgData* message = &resp.pushdata();
    ASSERT_TRUE(SocialMsgReceiver::DecodeFrame(resp, Push("topic.get.seq", std::string(200, 'c'))));
    EXPECT_EQ(&resp.pushdata(), message);
    EXPECT_EQ(resp.pushdata().data().data(), buffer) << "the data was decoded into a new buffer";
    EXPECT_EQ(resp.pushdata().data(), std::string(200, 'c'));

    std::string error;
    // 0A opens field 1 as length-delimited, and FF is a length byte that promises another one, but
    // the input ends there.
    EXPECT_FALSE(SocialMsgReceiver::DecodeFrame(resp, "\x0a\xff", &error));
    EXPECT_FALSE(error.empty());
    // A refused frame must not spoil the message: the next good frame decodes into the same
    // object.
    ASSERT_TRUE(SocialMsgReceiver::DecodeFrame(resp, Push("chat.push", "after")));
    EXPECT_EQ(resp.pushdata().data(), "after");
}

}  // namespace
