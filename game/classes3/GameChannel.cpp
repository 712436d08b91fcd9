/*
 * Stands in for a server connection by counting calls and refusing to connect.
 */
#include "game/classes3/GameChannel.h"

#include "engine/core/Log.h"

GameChannel& GameChannel::Instance() {
    static GameChannel instance;
    return instance;
}

void GameChannel::DispatchMessageQueue() { ++dispatchCount; }

engine::Task<bool> GameChannel::InsureConnect() {
    ++insureConnectCount;
    engine::Log::Info("[GameChannel] InsureConnect: no connection");
    // The task is already complete, so an awaiting caller gets its answer at once.
    return engine::Task<bool>::FromResult(false);
}

void GameChannel::Close() {
    ++closeCount;
    engine::Log::Info("[GameChannel] Close");
}
