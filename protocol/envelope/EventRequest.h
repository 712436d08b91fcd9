#pragma once
// Builds the envelope of a game event request: Req{identifier SendMsg (1003), SendMsgReq{event, data}}.
#include <cstdint>
#include <string>
#include <string_view>

#include <google/protobuf/message_lite.h>

#include "proto/general_proto_msg.pb.h"

namespace protocol {

// An event request without data (an operation that takes no message).
ws_proto::Req MakeEventRequest(std::string_view event);
// An event request whose data is the encoded `request` (empty when all its fields are defaults).
ws_proto::Req MakeEventRequest(std::string_view event, const google::protobuf::MessageLite& request);
// An event request whose data is already encoded.
ws_proto::Req MakeEventRequestFromBytes(std::string_view event, std::string data);

// The operation text "{userId}_{serverSeconds}_{counter}" that the request queue stamps on a Req.
std::string FormatOperation(std::string_view userId, int64_t serverSeconds, int64_t counter);

}  // namespace protocol
