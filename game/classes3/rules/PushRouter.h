#pragma once
// The fixed routing table of pushed game messages (event name -> handler).
#include "proto/general_proto_msg.pb.h"

class PushRouter {
public:
    void Dispatch(const ws_proto::GeneralMsgData& message);
};
