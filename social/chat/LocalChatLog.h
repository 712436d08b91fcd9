#pragma once
// One stored chat message: the table "LocalChatLog" of the player's database, keyed by
// ClientMsgID, with an index on (SessionType, SendTime) for history pages.
#include <cstdint>
#include <string>

#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

struct LocalChatLog {
    std::string ClientMsgID;
    std::string SendID;
    std::string RecvID;
    std::string GroupID;
    std::string ServerMsgID;
    int32_t SenderPlatformID = 0;
    std::string SenderNickname;
    std::string SenderFaceURL;
    int32_t SessionType = 0;
    int32_t MsgFrom = 0;
    int32_t ContentType = 0;
    std::string Content;
    int32_t Seq = 0;
    int64_t SendTime = 0;
    int64_t CreateTime = 0;
    int32_t Status = 0;
    std::string OriginContent;
    friend bool operator==(const LocalChatLog&, const LocalChatLog&) = default;
};
ENGINE_REFLECT(LocalChatLog, ENGINE_PROP(ClientMsgID).PrimaryKey(), ENGINE_PROP(SendID), ENGINE_PROP(RecvID),
               ENGINE_PROP(GroupID), ENGINE_PROP(ServerMsgID), ENGINE_PROP(SenderPlatformID), ENGINE_PROP(SenderNickname),
               ENGINE_PROP(SenderFaceURL), ENGINE_PROP(SessionType), ENGINE_PROP(MsgFrom), ENGINE_PROP(ContentType),
               ENGINE_PROP(Content), ENGINE_PROP(Seq), ENGINE_PROP(SendTime), ENGINE_PROP(CreateTime), ENGINE_PROP(Status),
               ENGINE_PROP(OriginContent))

}  // namespace Com::Vantor::SocialSdk
