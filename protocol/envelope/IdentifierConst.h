/*
 * Holds the envelope's identifier numbers and a few event names as compile-time constants;
 * MakeEventRequestFromBytes takes SendMsg from here.
 */
#pragma once
// Values of `identifier` in the envelope's `Req` and `Resp`, and the idle/launch event names.
#include <cstdint>
#include <string_view>

namespace Vantor::server_message_process::Core {

// These numbers travel inside the envelope, so changing one breaks the agreement with the other
// side. They have gaps (2002 is followed by 2005) and cannot serve as array indexes.
struct IdentifierConst {
    static constexpr int32_t MaxAndMinSeq = 1001;
    static constexpr int32_t PullMsgBySeqList = 1002;
    static constexpr int32_t SendMsg = 1003;
    static constexpr int32_t ServerTimeSync = 1004;
    static constexpr int32_t SendFrameMsg = 1005;
    static constexpr int32_t PullBatchFrameMsg = 1006;
    static constexpr int32_t PushMsg = 2001;
    static constexpr int32_t KickOut = 2002;
    static constexpr int32_t PushFrameMsg = 2005;
    static constexpr int32_t PushBatchFrameMsg = 2006;
    static constexpr int32_t PushFrameMsgList = 2007;
    static constexpr std::string_view GuLaunched = "gu.launched";
    static constexpr std::string_view GuIdlePing = "gu.idle.ping";
    static constexpr std::string_view GuIdlePong = "gu.idle.pong";
};

}  // namespace Vantor::server_message_process::Core
