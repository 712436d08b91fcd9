#pragma once
// The fixed routing table of pushed game messages: one handler per event name, called before
// the router's subscribers.
#include <string>
#include <unordered_map>

#include "proto/general_proto_msg.pb.h"

class PushRouter {
public:
    using Handler = void (*)(const ws_proto::GeneralMsgData&);

    PushRouter();
    void Dispatch(const ws_proto::GeneralMsgData& message) const {
        if (auto it = table_.find(message.event()); it != table_.end()) it->second(message);
    }
    bool Handles(const std::string& eventName) const { return table_.contains(eventName); }

private:
    std::unordered_map<std::string, Handler> table_;
};
