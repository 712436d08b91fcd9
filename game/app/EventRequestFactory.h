#pragma once
// Event requests of the game: Req{1003, SendMsgReq{event, encoded message}}. The operation id is
// stamped by the RequestSender.
#include <string>
#include <string_view>

#include "proto/general_proto_msg.pb.h"

namespace google::protobuf {
class MessageLite;
}

class EventRequestFactory {
public:
    // `message` may be null: the data stays empty.
    static ws_proto::Req Create(std::string_view eventName, const google::protobuf::MessageLite* message = nullptr);
    static ws_proto::Req CreateFromBytes(std::string_view eventName, std::string data);
};
