/*
 * Builds event requests through the protocol helpers, picking the overload without a payload when
 * the message pointer is null.
 */
#include "game/app/EventRequestFactory.h"

#include "protocol/envelope/EventRequest.h"

ws_proto::Req EventRequestFactory::Create(std::string_view eventName, const google::protobuf::MessageLite* message) {
    return message ? protocol::MakeEventRequest(eventName, *message) : protocol::MakeEventRequest(eventName);
}

ws_proto::Req EventRequestFactory::CreateFromBytes(std::string_view eventName, std::string data) {
    return protocol::MakeEventRequestFromBytes(eventName, std::move(data));
}
