#pragma once
// Codes of the KCP client session, shared with its network service.
#include <cstdint>

namespace Vantor::Framework::Network::Kcp {

enum class KcpStates : int32_t {
    None = 0,
    Connecting = 1,
    Connected = 2,
    Closing = 3,
    Closed = 4,
    Reconnecting = 5,
    MuteReconnecting = 6,
};

const char* ToString(KcpStates state);

// The first argument of OnError.
enum class KcpErrorCode : int32_t {
    Normal = 0,
    SendException = 1,
    ReceiveException = 2,
    RunException = 3,
    PingTimeout = 4,
    ConnectFailed = 5,
};

// The first argument of OnClose.
enum class KcpConnectErrorCode : int32_t {
    Normal = 0,
    NotReachable = 1,
    HostParseError = 2,
    InitError = 3,
    ConnectTimeout = 4,
};

// The first byte of every session message.
enum class KcpOpCode : uint8_t {
    Session = 1,
    Connected = 2,
    Data = 3,
    Ping = 4,
    Pong = 5,
};

}  // namespace Vantor::Framework::Network::Kcp
