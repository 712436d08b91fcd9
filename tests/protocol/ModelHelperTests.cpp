// Model constants, item keys, ranges and the event request envelope.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "protocol/envelope/EventRequest.h"
#include "protocol/envelope/IdentifierConst.h"
#include "protocol/model/ItemKey.h"
#include "protocol/model/ModelConstants.h"
#include "protocol/model/activity/ActivityType.h"
#include "protocol/model/component/utils/RangeModelUtils.h"
#include "proto/public/public.pb.h"

namespace {

namespace Range = Core::Model::Component::Utils::RangeModelUtils;
using Core::Model::Activity::ActivityType;
using Vantor::server_message_process::Core::IdentifierConst;

// Checks small value helpers against literal numbers, so a changed constant or rounding rule shows
// up as a failed expectation. The tests share no state and can run in any order. The first three
// pin the arithmetic of composite ids and range bounds; the request tests build envelopes through
// the helpers and read them back through the generated accessors, down to the encoded size.
TEST(ModelConstants, ValuesAndSinglePrecision) {
    EXPECT_EQ(ModelConstants::Hundred, 100);
    EXPECT_EQ(ModelConstants::MaxAvoidancePriority, 99);
    EXPECT_EQ(ModelConstants::OneHundredTwenty, 120);
    EXPECT_EQ(ModelConstants::Percent, 0.0099999998f);
    EXPECT_EQ(static_cast<double>(ModelConstants::Permille), static_cast<double>(0.001f));
    // A share of 0.29995 counts as unlocked against 0.3.
    EXPECT_FALSE(0.29995f + ModelConstants::PerTenThousand < 0.3f);
    // Composite ids: kind + number * 100.
    EXPECT_EQ(5 + 7 * ModelConstants::Hundred, 705);
    // The remainder undoes the composition above, which works as long as the kind stays below 100.
    EXPECT_EQ(705 % ModelConstants::Hundred, 5);
}

// The key is id * 100 + type in 32 bits, so id 6 with type 4 gives 604. At the largest id the
// product wraps: (2^31 - 1) * 100 modulo 2^32 reads as -100.
TEST(ItemKey, KeyAndSplit) {
    public_::Item item;
    item.set_id(6);
    item.set_type(4);
    EXPECT_EQ(protocol::ItemKeyOf(item), 604);
    EXPECT_EQ(protocol::ItemKeyOf(0, 5), 5);
    // Dividing 604 by 100 gives the id and the remainder gives the type. The count is not part of
    // the key, and this one exceeds the 32-bit range.
    const public_::Item back = protocol::ItemFromKey(604, 3000000000LL);
    EXPECT_EQ(back.id(), 6);
    EXPECT_EQ(back.type(), 4);
    EXPECT_EQ(back.count(), 3000000000LL);
    // Overflow wraps like the 32-bit arithmetic of the key's users instead of being undefined.
    EXPECT_EQ(protocol::ItemKeyOf(std::numeric_limits<int32_t>::max(), 0),
              static_cast<int32_t>(static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) * 100u));
    // Negative keys split truncating toward zero.
    EXPECT_EQ(protocol::ItemFromKey(-705, 1).id(), -7);
    // Quotient and remainder share the sign, so the key can be rebuilt: -7 * 100 - 5 = -705.
    EXPECT_EQ(protocol::ItemFromKey(-705, 1).type(), -5);
}

// Only an end of -1 means "no upper bound"; -2 is an ordinary bound and 0..0 is empty. The huge
// values guard the 64-bit comparison: 2^40 cut to 32 bits would become 0 and wrongly fall inside
// 0..2147483647.
TEST(RangeModelUtils, HalfOpenRangesAndOpenEnd) {
    const struct {
        int32_t start, end;
        int64_t value;
        bool in;
    } cases[] = {
        {10, 20, 10, true},  {10, 20, 19, true},  {10, 20, 20, false}, {10, 20, 9, false},
        {5, -1, 5, true},    {5, -1, 4, false},   {5, -1, std::numeric_limits<int64_t>::max(), true},
        {0, 0, 0, false},    {-10, -2, -3, true}, {-10, 5, std::numeric_limits<int64_t>::min(), false},
        {0, std::numeric_limits<int32_t>::max(), int64_t{1} << 40, false},
    };
    for (const auto& c : cases) {
        public_::Interval range;
        range.set_start(c.start);
        range.set_end(c.end);
        EXPECT_EQ(Range::InRange(range, c.value), c.in) << c.start << ".." << c.end << " " << c.value;
        EXPECT_EQ(Range::IsMax(range), c.end == -1);
    }
}

TEST(ActivityType, Numbers) {
    EXPECT_EQ(static_cast<int32_t>(ActivityType::Prosperity), 8);
    EXPECT_EQ(static_cast<int32_t>(ActivityType::SocialOrderMemberRank), 10);
    EXPECT_EQ(static_cast<int32_t>(ActivityType::ActivityLandBp), 13);
}

TEST(EventRequest, WrapsTheEncodedRequest) {
    const ws_proto::Req plain = protocol::MakeEventRequest("shop.order.create");
    EXPECT_EQ(plain.identifier(), IdentifierConst::SendMsg);
    EXPECT_EQ(plain.sendmsgreq().event(), "shop.order.create");
    EXPECT_TRUE(plain.sendmsgreq().data().empty());
    EXPECT_TRUE(plain.operation().empty());
    // 3 bytes of identifier, 2 of tag and length for the nested message, then 2 more before the 17
    // characters of the event: 3 + 2 + 2 + 17 = 24.
    EXPECT_EQ(plain.SerializeAsString().size(), 24u);

    public_::Item item;
    item.set_id(3);
    item.set_type(2);
    item.set_count(10);
    const ws_proto::Req wrapped = protocol::MakeEventRequest("item.destroy", item);
    EXPECT_EQ(wrapped.sendmsgreq().data(), item.SerializeAsString());
    EXPECT_EQ(wrapped.sendmsgreq().topic(), 0);
    EXPECT_TRUE(wrapped.sendmsgreq().srvname().empty());

    // A message with only default values encodes to no bytes, so its request looks like one made
    // without a payload.
    EXPECT_TRUE(protocol::MakeEventRequest("x", public_::Item()).sendmsgreq().data().empty());
    EXPECT_EQ(protocol::MakeEventRequestFromBytes("x", "ab").sendmsgreq().data(), "ab");
}

TEST(EventRequest, OperationText) {
    EXPECT_EQ(protocol::FormatOperation("10086", 1700000000, 7), "10086_1700000000_7");
    // An empty first part still leaves its separator, which keeps the text at three parts.
    EXPECT_EQ(protocol::FormatOperation("", 0, 1), "_0_1");
    EXPECT_EQ(IdentifierConst::PushMsg, 2001);
    EXPECT_EQ(IdentifierConst::GuIdlePing, "gu.idle.ping");
}

}  // namespace
