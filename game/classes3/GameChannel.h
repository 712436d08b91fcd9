#pragma once
// The entry point to the game-server connection (least form: no connection yet, so the pump does
// nothing and InsureConnect answers false; calls counted and logged).
#include <cstdint>

#include "engine/tasks/Task.h"

class GameChannel {
public:
    static GameChannel& Instance();
    bool IsConnected() const { return false; }
    void DispatchMessageQueue();
    engine::Task<bool> InsureConnect();
    void Close();

    int64_t dispatchCount = 0;
    int32_t insureConnectCount = 0;
    int32_t closeCount = 0;
};
