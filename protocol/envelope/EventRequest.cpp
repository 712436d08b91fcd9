/*
 * Wraps an event name and its encoded data in a Req envelope, and formats operation texts. Both
 * MakeEventRequest overloads end in MakeEventRequestFromBytes, so the identifier is set in one
 * place; the operation is not filled in here.
 */
#include "protocol/envelope/EventRequest.h"

#include "protocol/envelope/IdentifierConst.h"

namespace protocol {

using Vantor::server_message_process::Core::IdentifierConst;

ws_proto::Req MakeEventRequestFromBytes(std::string_view event, std::string data) {
    ws_proto::Req req;
    req.set_identifier(IdentifierConst::SendMsg);
    ws_proto::SendMsgReq* send = req.mutable_sendmsgreq();
    send->set_event(std::string(event));
    // data is the function's own copy, so moving it spares another one.
    send->set_data(std::move(data));
    return req;
}

ws_proto::Req MakeEventRequest(std::string_view event) { return MakeEventRequestFromBytes(event, {}); }

ws_proto::Req MakeEventRequest(std::string_view event, const google::protobuf::MessageLite& request) {
    return MakeEventRequestFromBytes(event, request.SerializeAsString());
}

// User "7", second 1700 and counter 3 give "7_1700_3".
std::string FormatOperation(std::string_view userId, int64_t serverSeconds, int64_t counter) {
    std::string text(userId);
    text += '_';
    text += std::to_string(serverSeconds);
    text += '_';
    text += std::to_string(counter);
    return text;
}

}  // namespace protocol
