/*
 * Pins the social protocol schema to its wire format, so that a changed field number, type or
 * message order fails here before it breaks an exchange with a peer. The descriptor tests walk the
 * generated file description for names, positions, enums, maps and imports. The byte tests set one
 * field or a few, serialize, and compare with hex text written out by hand; in those bytes a tag
 * is the field number times 8 plus the wire type, where 0 is a varint and 2 is length-delimited.
 * The rest covers parsing and merging: oneofs, unknown fields, repeated map keys, wrappers and
 * truncated input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <google/protobuf/descriptor.pb.h>

#include "protocol/codec/MessageCodec.h"
#include "social/protocol/SocialProto.h"

namespace sw = social_sdk_ws;

namespace {

// Two upper-case digits per byte with a space between bytes, and an empty string for empty input.
// The loop variable is unsigned because a signed char of 80 or more would turn negative and index
// outside digits. Example: EA gives digits[14] and digits[10], "EA".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes ints so that zero bytes and values above 127 can be listed plainly; a string literal would
// end at the first zero when turned into a std::string.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(char(v));
    return out;
}

// The order is the rule here: a name's index must equal the message's position in the schema file,
// counted from 0. A message inserted in the middle shifts all that follow, so the list and the
// fixed indexes in the test below have to change with it.
const char* const kNames[] = {
    "UserInfo", "UserWatchInfo", "UserWatchlistTips", "SyncUserStatusResp", "UserInfoUpdateReq",
    "UserInfoUpdateResp", "UserInfoQueryReq", "UserInfoQueryResp", "UserInfoListQueryReq",
    "UserInfoListQueryResp", "SyncUserInfoResp", "FriendInfo", "BlackInfo", "FriendRequest", "GroupInfo",
    "GroupRole", "RoleInfo", "GroupInfoForSet", "GroupMemberFullInfo", "GroupInfoWithOpUserInfo",
    "GroupRequest", "FilterOptInfo", "PullMessageBySeqListReq", "PullMessageBySeqListResp",
    "GetMaxAndMinSeqReq", "GetMaxAndMinSeqResp", "UserSendMsgResp", "MsgData", "OfflinePushInfo",
    "MsgDataResp", "TipsComm", "GroupCreatedTips", "GroupInfoSetTips", "JoinGroupApplicationTips",
    "MemberQuitTips", "GroupApplicationRespTips", "GroupOwnerTransferredTips", "MemberKickedTips",
    "MemberAddedTips", "BeInvitedToGroupTips", "MemberBeInvitedToGroupTips", "MemberEnterTips",
    "GroupDismissedTips", "GroupMemberMutedTips", "GroupMemberCancelMutedTips", "GroupMutedTips",
    "GroupCancelMutedTips", "GroupMemberInfoSetTips", "GroupSwitchTips", "GroupRoleAddedTips",
    "GroupRoleAssignedTips", "GroupRoleUpdateTips", "GroupRoleDelTips", "GroupRoleCancelTips", "GroupListInfo",
    "SyncGroupResp", "FriendApplication", "FromToUserID", "FriendApplicationTips",
    "FriendApplicationCanceledTips", "FriendApplicationResultTips", "MultiFriendApplicationResultTips",
    "FriendAllApplicationResultTips", "FriendAddedTips", "MultiFriendAddedTips", "FriendDeletedTips",
    "FriendUpdatedTips", "BlackAddedTips", "BlackDeletedTips", "FriendInfoChangedTips", "SyncFriendResp",
    "UserInfoUpdatedTips", "ConversationUpdateTips", "ConversationSetPrivateTips", "SyncConversationResp",
    "DeleteMessageTips", "RequestPagination", "ResponsePagination", "CommonResp", "Req", "SendMsgReq",
    "PullMsgBySeqListReq", "SeqList", "GetMsgMaxAndMinSeqReq", "Resp", "GeneralMsgData",
    "PullMsgBySeqListResp", "MsgDataList", "PushMinAndMaxReq", "GetMsgMaxAndMinSeqResp", "MaxAndMinSeq",
    "SyncServerTimeResp", "GroupAddMemberInfo", "CreateGroupReq", "CreateGroupResp", "SetGroupInfoReq",
    "SetGroupInfoResp", "JoinGroupReq", "JoinGroupResp", "QuitGroupReq", "QuitGroupResp",
    "TransferGroupOwnerReq", "TransferGroupOwnerResp", "GetGroupApplicationListReq",
    "GetGroupApplicationListResp", "GroupApplicationResponseReq", "GroupApplicationResponseResp",
    "GetUserReqApplicationListReq", "GetUserReqApplicationListResp", "GetJoinedGroupListReq",
    "GetJoinedGroupListResp", "GetGroupMemberListReq", "GetGroupMemberListResp", "GetGroupMembersInfoReq",
    "GetGroupMembersInfoResp", "MemberListByPageReq", "Pagination", "MemberListByPageResp", "Id2Result",
    "AddUserToGroupReq", "AddUserToGroupResp", "KickGroupMemberReq", "KickGroupMemberResp", "GetGroupsInfoReq",
    "GetGroupsInfoResp", "SetGroupMemberInfoReq", "SetGroupMemberInfoResp", "RecommendGroupsReq",
    "RecommendGroupsResp", "InviteUserToGroupReq", "InviteUserToGroupResp", "ResponseBeInvitedToGroupReq",
    "ResponseBeInvitedToGroupResp", "GroupSwitchReq", "GroupSwitchResp", "GroupRoleAddReq",
    "GroupRoleGetAllReq", "GroupRoleAddResp", "GroupRoleGetAllResp", "GroupAssignRoleReq",
    "GroupAssignRoleResp", "GroupRoleUpdateReq", "GroupRoleUpdateResp", "GroupRoleDelReq", "GroupRoleDelResp",
    "GroupRoleCancelReq", "GroupRoleCancelResp", "SearchGroupsReq", "SearchGroupsResp", "CommID",
    "GetFriendListReq", "GetFriendListResp", "AddFriendReq", "AddFriendResp", "CancelAddFriendReq",
    "CancelAddFriendResp", "DeleteFriendReq", "DeleteFriendResp", "GetFriendApplyListReq",
    "GetFriendApplyListResp", "AddFriendResponseReq", "AddFriendResponseResp", "AddFriendResponseAllReq",
    "GetSelfApplyListReq", "GetSelfApplyListResp", "GetBlacklistReq", "GetBlacklistResp", "AddBlacklistReq",
    "AddBlacklistResp", "RemoveBlacklistReq", "RemoveBlacklistResp", "GetUsersReq", "CmsUser", "GetUsersResp",
    "GetAllConversationsReq", "GetAllConversationsResp", "Conversation", "ModifyConversationFieldReq",
    "ModifyConversationFieldResp", "BatchSetConversationsReq", "BatchSetConversationsResp",
    "DelConversationReq", "DelConversationResp", "GroupCreateMsg", "MemberEnterMsg", "MemberQuitMsg",
    "MemberKickedMsg", "MemberRoleUpdateMsg", "AvatarAddSync", "AvatarChangeReq", "NicknameChangeReq",
    "TranslateMsg", "PullSeqFinishResp", "ServerInfo", "ServerMemberInfo", "ProtoRequestMsg",
    "protoResponseMsg", "GetChatLogReq", "GetChatLogResp", "CustomRecommendFriendResp"
};

}  // namespace

TEST(SocialSchema, MessagesStandAtTheirPositions) {
    // The descriptor of any message leads to the file that declares it, so Req stands in for the
    // whole schema.
    const auto* file = sw::Req::descriptor()->file();
    EXPECT_EQ(file->package(), "social_sdk_ws");
    // These two asserts guard the loop: with fewer than 200 entries on either side it would read
    // past the end.
    ASSERT_EQ(file->message_type_count(), 200);
    ASSERT_EQ(std::size(kNames), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(file->message_type(i)->name(), kNames[i]) << "position " << i;
    // Three positions are also fixed as numbers, so reordering the schema and the name list
    // together still fails.
    EXPECT_EQ(sw::Req::descriptor()->index(), 79);
    EXPECT_EQ(sw::GeneralMsgData::descriptor()->index(), 85);
    EXPECT_EQ(sw::CustomRecommendFriendResp::descriptor()->index(), 199);
}

TEST(SocialSchema, EnumsMapsAndWrapperImport) {
    const auto* file = sw::Req::descriptor()->file();
    ASSERT_EQ(file->enum_type_count(), 3);
    EXPECT_EQ(sw::TopicType_descriptor()->value_count(), 23);
    EXPECT_EQ(sw::MsgContentType_descriptor()->value_count(), 3);
    EXPECT_EQ(sw::ChatMsgContentType_descriptor()->value_count(), 93);
    EXPECT_EQ(sw::Topic_GroupMailEnd, 199);
    EXPECT_EQ(sw::NotificationEnd, 3000);
    // A map field is compiled into a nested entry message marked map_entry, so counting the marked
    // types counts the maps. The flag adds 0 or 1. Only types nested directly in a top-level
    // message are visited.
    int maps = 0;
    for (int i = 0; i < file->message_type_count(); ++i)
        for (int j = 0; j < file->message_type(i)->nested_type_count(); ++j)
            maps += file->message_type(i)->nested_type(j)->options().map_entry();
    EXPECT_EQ(maps, 8);
    // The wrapper types are the sole import; they let a field such as pvelimit tell "set to 0"
    // from "not set".
    ASSERT_EQ(file->dependency_count(), 1);
    EXPECT_EQ(file->dependency(0)->name(), "google/protobuf/wrappers.proto");
}

TEST(SocialSchema, GoldenBytes) {
    sw::SeqList seq;
    for (uint32_t v : {1u, 2u, 3u}) seq.add_seqlist(v);
    // 0A is field 1, length-delimited (1 * 8 + 2), followed by 3 bytes of payload. The numbers are
    // packed: one tag for the whole list.
    EXPECT_EQ(Hex(seq.SerializeAsString()), "0A 03 01 02 03");
    sw::SeqList unpacked;
    // The same list unpacked, with tag 08 (field 1, varint) before each number. A parser has to
    // accept both forms, and writing it again gives the packed one.
    ASSERT_TRUE(unpacked.ParseFromString(Bytes({0x08, 1, 0x08, 2, 0x08, 3})));
    EXPECT_EQ(unpacked.SerializeAsString(), seq.SerializeAsString());

    sw::ResponsePagination page;
    page.set_currentpage(2);
    // 28 is 40, or 5 * 8 + 0: field 5 as a varint. The fields left at their defaults add no bytes.
    EXPECT_EQ(Hex(page.SerializeAsString()), "28 02");

    sw::GroupInfoForSet set;
    set.mutable_pvelimit()->set_value(0);
    // 62 is 98, or 12 * 8 + 2: field 12. The wrapper's inner 0 is a default and is not written,
    // but the wrapper itself is, with length 0. That is how a limit set to 0 differs from one left
    // out.
    EXPECT_EQ(Hex(set.SerializeAsString()), "62 00");

    sw::GroupInfo group;
    group.set_oldgroupid("x");
    // Field 29 gives the tag 29 * 8 + 2 = 234, which is over 127 and so takes two varint bytes, EA
    // 01. Then come length 1 and 78, the letter x.
    EXPECT_EQ(Hex(group.SerializeAsString()), "EA 01 01 78");

    sw::MsgData msg;
    msg.set_isreact(true);
    // Field 40 as a varint: 40 * 8 = 320, written as C0 02 (64 + 2 * 128).
    EXPECT_EQ(Hex(msg.SerializeAsString()), "C0 02 01");

    sw::FriendRequest request;
    request.set_handleresult(-1);
    // Field 9 as a plain int32. A negative value is extended to 64 bits before it is written, so
    // -1 takes ten bytes. A zigzag type would need a single byte and would not be compatible.
    EXPECT_EQ(Hex(request.SerializeAsString()), "48 FF FF FF FF FF FF FF FF FF 01");

    sw::GetMsgMaxAndMinSeqReq ask;
    ask.add_topiclist(3);
    // A single element is packed as well: tag, length 1, value 3.
    EXPECT_EQ(Hex(ask.SerializeAsString()), "0A 01 03");

    sw::SetGroupMemberInfoReq member;
    member.mutable_rolelevel()->set_value(0);
    // 3A is 58, or 7 * 8 + 2: field 7, again a wrapper that is present but holds 0.
    EXPECT_EQ(Hex(member.SerializeAsString()), "3A 00");

    sw::Conversation c16;
    c16.set_burnduration(1);
    // 16 is the first field number whose tag needs two bytes: 16 * 8 = 128, written as 80 01.
    // Field 17 below follows with 136, or 88 01.
    EXPECT_EQ(Hex(c16.SerializeAsString()), "80 01 01");
    sw::Conversation c17;
    c17.set_singlechatonlinestatus(true);
    EXPECT_EQ(Hex(c17.SerializeAsString()), "88 01 01");

    sw::AddUserToGroupReq add;
    add.set_operationid("op");
    // Field number 1 is unused in this message. The operation id is field 2, hence the first byte
    // 12 (2 * 8 + 2).
    EXPECT_EQ(sw::AddUserToGroupReq::descriptor()->FindFieldByNumber(1), nullptr);
    EXPECT_EQ(Hex(add.SerializeAsString()).substr(0, 2), "12");
}

TEST(SocialSchema, DefaultsOneofUnknownFieldsMapsAndWrappers) {
    // Every message at its defaults encodes to nothing.
    const auto* file = sw::Req::descriptor()->file();
    for (int i = 0; i < file->message_type_count(); ++i) {
        // The factory makes an instance from the descriptor alone, so no message type has to be
        // named here. New() hands over ownership, which the unique_ptr takes.
        std::unique_ptr<google::protobuf::Message> m(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(file->message_type(i))->New());
        EXPECT_EQ(m->ByteSizeLong(), 0u) << file->message_type(i)->name();
    }

    sw::Resp resp;
    EXPECT_EQ(resp.data_case(), sw::Resp::DATA_NOT_SET);
    resp.mutable_pushdata()->set_event("e");
    // Setting a second member of the oneof drops the first, so the push written just before is
    // gone.
    resp.mutable_pullseqfinishresp()->set_topic(sw::Topic_Chat);
    EXPECT_EQ(resp.data_case(), sw::Resp::kPullSeqFinishResp);
    EXPECT_FALSE(resp.has_pushdata());

    // Field 26 of GroupInfo is not declared: kept and written after 29.
    std::string withUnknown = Bytes({0xD0, 0x01, 0x05, 0xEA, 0x01, 0x01, 'x'});  // 26:5 then 29:"x"
    // The unknown field comes first in the input, with tag D0 01 (26 * 8 = 208) and value 5.
    // Reading and writing keeps it but moves it behind the known field, so the bytes are not
    // identical to the input.
    sw::GroupInfo group;
    ASSERT_TRUE(group.ParseFromString(withUnknown));
    EXPECT_EQ(group.oldgroupid(), "x");
    EXPECT_EQ(Hex(group.SerializeAsString()), "EA 01 01 78 D0 01 05");

    // Two entries for topic 3: the later wins.
    sw::PullMsgBySeqListResp list;
    // A map entry is a small message: field 1 is the key (08 03) and field 2 the value (12, length
    // 2). Inside the value, 10 is its field 2.
    std::string e1 = Bytes({0x08, 3, 0x12, 2, 0x10, 1});  // key 3, value {needSync 1}
    std::string e2 = Bytes({0x08, 3, 0x12, 2, 0x10, 2});
    // Each entry is 6 bytes long and goes out under its own 0A tag, as a repeated field 1 would.
    std::string wire = Bytes({0x0A, int(e1.size())}) + e1 + Bytes({0x0A, int(e2.size())}) + e2;
    ASSERT_TRUE(list.ParseFromString(wire));
    ASSERT_EQ(list.topicmsgdatalist().size(), 1u);
    EXPECT_EQ(list.topicmsgdatalist().at(3).needsync(), 2);

    // An incoming wrapper holding 0 keeps a value already set; absent stays absent.
    sw::GroupInfoForSet target;
    target.mutable_pvelimit()->set_value(5);
    sw::GroupInfoForSet incoming;
    incoming.mutable_pvelimit()->set_value(0);
    // A merge goes into the wrapper because it is present on both sides, but the inner 0 is a
    // default and counts as not set. The 5 therefore stays: a merge cannot bring such a value back
    // to 0.
    target.MergeFrom(incoming);
    EXPECT_EQ(target.pvelimit().value(), 5);
    EXPECT_FALSE(target.has_needverification());
}

TEST(SocialSchema, LenientParseRefusesTruncatedBytes) {
    sw::Resp resp;
    std::string error;
    // 32 is field 6, length-delimited. The length says 5 bytes, yet only one follows, so even the
    // lenient parse has to fail and fill in the error text.
    EXPECT_FALSE(protocol::ParseLenient(resp, Bytes({0x32, 0x05, 0x0A}), &error));
    EXPECT_FALSE(error.empty());
}
