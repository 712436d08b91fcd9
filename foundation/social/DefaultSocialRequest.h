#pragma once
// The game's social requests that travel over the game connection: each becomes one game event
// request (identifier 1003, the request code as event, the encoded wrapper as data) handed to
// the game's request queue. Nothing is awaited; the replies arrive as game-server pushes.
#include <functional>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"

class DefaultSocialRequest {
public:
    // The game's request queue (GameRequestQueue.Enqueue; set by the game's start-up).
    static inline std::function<void(ws_proto::Req)> EnqueueFunc;

    static void AutoJoinGroup();
    static void GroupBatchQuery(const std::vector<std::string>& groupIds);
    static void UserQuery(const std::string& userId);
    static void UserBatchQuery(const std::vector<std::string>& userIds);
};
