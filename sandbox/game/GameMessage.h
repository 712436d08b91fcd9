#pragma once
// One general message of the game server: an event, its data and its error code (1: none).
#include <cstdint>
#include <string>

#include "proto/general_proto_msg.pb.h"

namespace sandbox::game {

inline ws_proto::GeneralMsgData GameMessage(const std::string& event, const std::string& data, int32_t err = 1) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(data);
    msg.set_errcode(err);
    return msg;
}

}  // namespace sandbox::game
