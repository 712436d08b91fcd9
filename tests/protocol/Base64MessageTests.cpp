// Messages carried as Base64 text: exposure extensions and chat custom content.
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "protocol/codec/Base64Message.h"
#include "proto/public/public.pb.h"

namespace {

namespace Chat = protocol::ChatCustomContent;

TEST(Base64Message, ExposureExtensions) {
    public_::ToolExposureExt tool;
    tool.set_id(12);
    EXPECT_EQ(protocol::ToBase64Text(tool), "CAw=");  // the bytes 08 0C
    EXPECT_EQ(protocol::FromBase64Text<public_::ToolExposureExt>("CAw=").id(), 12);

    public_::GiftExposureExt gift;
    gift.set_id("g1");
    gift.set_sendid("u9");
    auto* item = gift.add_items();
    item->set_id(6);
    item->set_type(4);
    item->set_count(2);
    const auto back = protocol::FromBase64Text<public_::GiftExposureExt>(protocol::ToBase64Text(gift));
    EXPECT_EQ(back.sendid(), "u9");
    ASSERT_EQ(back.items_size(), 1);
    EXPECT_EQ(back.items(0).count(), 2);

    const auto empty = protocol::FromBase64Text<public_::GiftExposureExt>("");
    EXPECT_TRUE(empty.id().empty());
    EXPECT_EQ(empty.items_size(), 0);
}

TEST(Base64Message, BadTextAndBadBytesFail) {
    EXPECT_THROW(protocol::FromBase64Text<public_::ToolExposureExt>("CAw"), engine::FormatException);
    EXPECT_THROW(protocol::FromBase64Text<public_::ToolExposureExt>("C*w="), engine::FormatException);
    // "CA==" is the single byte 08: a tag without its value.
    EXPECT_THROW(protocol::FromBase64Text<public_::ToolExposureExt>("CA=="), protocol::InvalidProtocolBufferException);
}

response::CustomMsg Invite(const std::string& groupName) {
    response::CustomMsg custom;
    custom.set_customtype(public_::CustomType_Group_Invite);
    custom.mutable_invitedata()->set_groupname(groupName);
    custom.mutable_invitedata()->set_groupid("42");
    return custom;
}

TEST(ChatCustomContent, InvitationOnlyForStructuredInviteContent) {
    const std::string invite = protocol::ToBase64Text(Invite("Clan"));
    const auto found = Chat::TryGetInvite(Chat::StructuredContentType, invite);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->groupname(), "Clan");
    EXPECT_EQ(found->groupid(), "42");

    EXPECT_FALSE(Chat::TryGetInvite(101, invite).has_value());                         // not structured
    EXPECT_FALSE(Chat::TryGetInvite(Chat::StructuredContentType, "").has_value());      // no content
    EXPECT_FALSE(Chat::Decode(Chat::StructuredContentType, "").has_value());

    response::CustomMsg notifyWithInviteType;
    notifyWithInviteType.set_customtype(public_::CustomType_Group_Invite);
    notifyWithInviteType.mutable_notifydata()->set_sendid("u1");
    EXPECT_FALSE(Chat::TryGetInvite(110, protocol::ToBase64Text(notifyWithInviteType)).has_value());

    response::CustomMsg inviteWithNotifyType = Invite("Clan");
    inviteWithNotifyType.set_customtype(public_::CustomType_Notify);
    EXPECT_FALSE(Chat::TryGetInvite(110, protocol::ToBase64Text(inviteWithNotifyType)).has_value());
}

TEST(ChatCustomContent, OneBadByteKeepsTheInvitationAndBadTextIsLogged) {
    // A clan name with an invalid byte still yields the invitation, the byte replaced.
    const std::string bytes = Invite(std::string("Cl\xFF" "an")).SerializeAsString();
    const auto found = Chat::TryGetInvite(110, engine::Base64::Encode(bytes));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->groupname(), "Cl\xEF\xBF\xBD" "an");

    engine::LogCapture log;
    EXPECT_FALSE(Chat::TryGetInvite(110, "not base64!").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "FormatException"));
    EXPECT_FALSE(Chat::TryGetInvite(110, "Eg==").has_value());  // 12: field 2 without its length
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "InvalidProtocolBufferException"));
}

}  // namespace
