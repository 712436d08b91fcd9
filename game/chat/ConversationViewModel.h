#pragma once
// One row of the private-chat conversation list.
#include <cstdint>
#include <string>

struct ConversationViewModel {
    std::string ConversationID;
    int32_t SessionType = 0;
    std::string Name;
    std::string FaceUrl;
    int32_t Gender = 0;
    std::string LatestMsg;
    int64_t LatestMsgSendTime = 0;  // milliseconds
    std::string UserID;
    std::string GroupID;
    int32_t UnreadCount = 0;
    int32_t RecvMsgOpt = 0;  // 0 receive, 1 do not receive, 2 receive without notice
    bool IsPinned = false;
    int32_t GroupAtType = 0;

    const std::string& DisplayName() const { return Name.empty() ? ConversationID : Name; }
};
