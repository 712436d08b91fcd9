#pragma once
// The game's social requests that travel over the game connection: each becomes one game event
// request (identifier 1003, the request code as event, the encoded wrapper as data) handed to
// the game's request queue. Nothing is awaited; the replies arrive as game-server pushes.
#include <functional>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

namespace social_sdk_ws {
class GroupInfo;
}

class DefaultSocialRequest {
public:
    // The game's request queue (GameRequestQueue.Enqueue; set by the game's start-up).
    static inline std::function<void(ws_proto::Req)> EnqueueFunc;

    // The six group operations: the kit's group service builds its request, which travels
    // encoded in the game wrapper's one field.
    static void CreateGroup(const social_sdk_ws::GroupInfo& groupInfo, const std::vector<std::string>& memberIds);
    static void JoinGroup(const std::string& groupId, const std::string& message);
    static void AutoJoinGroup();
    static void QuitGroup(const std::string& groupId);
    static void AcceptGroupApplication(const std::string& groupId, const std::string& userId);
    static void RefuseGroupApplication(const std::string& groupId, const std::string& userId);
    static void KickGroupUser(const std::string& groupId, const std::vector<std::string>& userIds);
    static void GroupBatchQuery(const std::vector<std::string>& groupIds);
    static void UserQuery(const std::string& userId);
    static void UserBatchQuery(const std::vector<std::string>& userIds);
};
