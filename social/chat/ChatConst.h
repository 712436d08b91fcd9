/*
 * Fixes the numbers and strings by which stored messages, conversations and pushed data are told
 * apart, as plain compile-time values plus one lookup over the group types. Statuses and session
 * types are written into database rows, so renumbering one changes the meaning of rows already
 * stored. The storage code also compares with the bare numbers 1 (single chat) and 3 (last status
 * shown in history), and the message cache starts out with session type 8, so those places must
 * change together with the values here.
 */
#pragma once
// The chat kit's constants: receive options, message statuses, reserved ids, conversation id
// prefixes, session types, option keys of pushed messages and conversation field numbers.
#include <cstdint>

namespace Com::Vantor::SocialSdk {

struct ChatConst {
    static constexpr int32_t ReceiveMessage = 0;
    static constexpr int32_t NotReceiveMessage = 1;
    static constexpr int32_t ReceiveNotNotifyMessage = 2;

    // The order matters: history and message counts from the database take rows with a status up
    // to 3, so 4 to 6 drop out of both, and so would a new status numbered above them.
    static constexpr int32_t MsgStatusSending = 1;
    static constexpr int32_t MsgStatusSendSuccess = 2;
    static constexpr int32_t MsgStatusSendFailed = 3;
    static constexpr int32_t MsgStatusHasDeleted = 4;
    static constexpr int32_t MsgStatusRevoked = 5;
    static constexpr int32_t MsgStatusFiltered = 6;

    static constexpr int32_t UserMsgType = 100;
    static constexpr int32_t SysMsgType = 200;

    static constexpr const char* WorldRecvID = "WorldChannel";
    static constexpr const char* SysSendId = "SysChannel";
    static constexpr const char* EmailSendId = "EmailChannel";

    static constexpr const char* Single = "single_";
    static constexpr const char* Group = "group_";
    static constexpr const char* SuperGroup = "super_group_";
    static constexpr const char* Notification = "notification_";

    static constexpr int32_t SingleChatType = 1;
    static constexpr int32_t GroupChatType = 2;
    static constexpr int32_t SuperGroupChatType = 3;
    static constexpr int32_t NotificationChatType = 4;
    static constexpr int32_t ClanChatType = 5;
    static constexpr int32_t TeamChatType = 6;
    static constexpr int32_t WorldChannelChatType = 8;
    // Repeats the values of the group, clan, team and world channel types above. Type 3 is not
    // among them, so a super group conversation gets no source id from its GroupID.
    static constexpr int32_t GroupChatTypes[] = {2, 5, 6, 8};

    static constexpr const char* History = "history";
    static constexpr const char* Persistent = "persistent";
    static constexpr const char* IsOfflinePush = "offlinePush";
    static constexpr const char* IsUnreadCount = "unreadCount";
    static constexpr const char* IsConversationUpdate = "conversationUpdate";
    static constexpr const char* IsSenderSync = "senderSync";
    static constexpr const char* IsNotPrivate = "notPrivate";
    static constexpr const char* IsSenderConversationUpdate = "senderConversationUpdate";
    static constexpr const char* IsSenderNotificationPush = "senderNotificationPush";

    static constexpr int32_t FieldRecvMsgOpt = 1;
    static constexpr int32_t FieldIsPinned = 2;
    static constexpr int32_t FieldAttachedInfo = 3;
    static constexpr int32_t FieldIsPrivateChat = 4;
    static constexpr int32_t FieldGroupAtType = 5;
    static constexpr int32_t FieldIsNotInGroup = 6;
    static constexpr int32_t FieldEx = 7;
    static constexpr int32_t FieldUnread = 8;

    static constexpr bool IsGroupChatType(int32_t sessionType) {
        for (int32_t t : GroupChatTypes)
            if (t == sessionType) return true;
        return false;
    }
};

// The mention state of a conversation (its GroupAtType) and the all-members name.
struct AtConstant {
    static constexpr int32_t AtNormal = 0;
    static constexpr int32_t AtMe = 1;
    static constexpr int32_t AtAll = 2;
    static constexpr int32_t AtAllAtMe = 3;
    static constexpr const char* AtAllName = "All";
};

// A new value also needs its name in the card writer and reader of ChatContent; until then it is
// written as a bare number.
enum class ChatCardType : int32_t { None = 0, BattleTeam = 1 };

// The contentType of a pushed GeneralMsgData.
enum class MsgContentType : int32_t { None = 0, Changes = 1, LastState = 2 };

}  // namespace Com::Vantor::SocialSdk
