#pragma once
// The activity requests, built as event requests and handed to the game server's request queue.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "proto/general_proto_msg.pb.h"

namespace Core::Model::Activity {
struct LocalActivityBasicData;
struct LocalActivityTaskData;
}  // namespace Core::Model::Activity

class ActivityMsgHandler {
public:
    // The request queue (`RequestSender.Send`): wired by the connection that owns it. Without it
    // a request is logged and dropped.
    static inline std::function<void(ws_proto::Req)> Sender;

    static void Send(ws_proto::Req request);

    static void ActivityJoinReq(std::string_view actId, int32_t templateType);
    static void ActivityClaimTaskReq(const Core::Model::Activity::LocalActivityBasicData& basic,
                                     const Core::Model::Activity::LocalActivityTaskData& task, int32_t stage);
    static void ActivityClaimRoomReq(std::string_view actId, int32_t claimPid);
    static void ActivityRankReq(std::string_view actId, int32_t season);

    // The replies under an event name, through the game's message router; the id is the key of
    // UnregisterHandler.
    static uint64_t RegisterHandler(const std::string& eventName, std::function<void(const ws_proto::GeneralMsgData&)> handler);
    static void UnregisterHandler(const std::string& eventName, uint64_t id);
};
