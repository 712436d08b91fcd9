#pragma once
// One general message of the game server: an event, its data, its error code (1: none) and the
// error's text.
#include <cstdint>
#include <string>

#include "proto/general_proto_msg.pb.h"

namespace sandbox::game {

inline ws_proto::GeneralMsgData GameMessage(const std::string& event, const std::string& data, int32_t err = 1,
                                            const std::string& errMsg = {}) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(data);
    msg.set_errcode(err);
    msg.set_errmsg(errMsg);
    return msg;
}

}  // namespace sandbox::game
