#pragma once
// The fixed routing table of pushed game messages: an event's own handler, before the handlers
// subscribed to it.
#include "proto/general_proto_msg.pb.h"

class PushRouter {
public:
    void Dispatch(const ws_proto::GeneralMsgData& message);
};
