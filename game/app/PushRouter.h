#pragma once
// The fixed routing table of pushed game messages: event name -> handler, filled when the router
// is created from the spine's own rows and the rows the domains added at start-up; a message goes
// to the handler of its event (none: nothing).
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "proto/general_proto_msg.pb.h"

class PushRouter {
public:
    using Handler = std::function<void(const ws_proto::GeneralMsgData&)>;
    // Adds a row for the routers made from now on (a later row of the same event replaces it);
    // the domains add theirs once at start-up.
    static void Add(std::string eventName, Handler handler);

    PushRouter();
    void Dispatch(const ws_proto::GeneralMsgData& message);
    bool Handles(const std::string& eventName) const { return handlers_.count(eventName) != 0; }

private:
    static std::vector<std::pair<std::string, Handler>>& Rows();
    std::unordered_map<std::string, Handler> handlers_;
};
