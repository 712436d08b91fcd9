#pragma once
// The fixed routing table of pushed game messages: event name -> handler, filled when the router
// is created; a message goes to the handler of its event (none: nothing).
#include <functional>
#include <string>
#include <unordered_map>

#include "proto/general_proto_msg.pb.h"

class PushRouter {
public:
    using Handler = std::function<void(const ws_proto::GeneralMsgData&)>;
    PushRouter();
    void Dispatch(const ws_proto::GeneralMsgData& message);
    bool Handles(const std::string& eventName) const { return handlers_.count(eventName) != 0; }

private:
    std::unordered_map<std::string, Handler> handlers_;
};
