#pragma once
// Settings of automatic reconnection, put by the owner into a KCP or WebSocket configuration.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tasks/Task.h"

namespace Vantor::Framework::Network::Client {

enum class NoInternetMode : int32_t { None = 0, Waiting = 1, ReturnFail = 2 };

class AutoReconnectConfig {
public:
    bool isEnable = true;
    // Unit of the delay: the n-th failure since the last open waits n x waitTime seconds.
    float waitTime = 1.5f;
    // Pause after finding the network unreachable in Waiting mode, seconds.
    float waitTimeOnNoInternet = 1.0f;
    int32_t maxReconnectAttempts = 5;
    // Source of the address for each automatic attempt, awaited anew every time; unset yields
    // no address.
    std::function<engine::Task<std::string>()> GetConnectUrlTask;
    std::function<void()> ReconnectFailAction;
    std::function<void()> StartReconnectAction;
    std::function<void()> NoInternetAction;
    Client::NoInternetMode NoInternetMode = Client::NoInternetMode::Waiting;
};

}  // namespace Vantor::Framework::Network::Client
