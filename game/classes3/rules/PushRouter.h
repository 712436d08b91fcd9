#pragma once
// The fixed routing table of pushed game messages: event name -> handler, filled at construction.
// An event not in the table is dropped.
#include <functional>
#include <string>
#include <unordered_map>

#include "proto/general_proto_msg.pb.h"

class PushRouter {
public:
    using Handler = std::function<void(const ws_proto::GeneralMsgData&)>;
    PushRouter();
    void Dispatch(const ws_proto::GeneralMsgData& message) {
        if (auto it = handlers.find(message.event()); it != handlers.end()) it->second(message);
    }
    std::unordered_map<std::string, Handler> handlers;
};
