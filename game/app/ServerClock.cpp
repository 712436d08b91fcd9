/*
 * Serves time from a replaceable process-wide clock that stores one server stamp with the engine
 * time of its arrival and counts on from there.
 */
#include "game/app/ServerClock.h"

#include "engine/core/Time.h"
#include "foundation/kit/TimeKit.h"

namespace {
std::shared_ptr<ServerClock>& Current() {
    static std::shared_ptr<ServerClock> clock = std::make_shared<ServerClock>();
    return clock;
}
}  // namespace

ServerClock& ServerClock::Instance() { return *Current(); }

void ServerClock::SetInstance(std::shared_ptr<ServerClock> clock) {
    // Null installs a fresh, unsynchronised clock, so Instance has an object to return.
    Current() = clock ? std::move(clock) : std::make_shared<ServerClock>();
}

int64_t ServerClock::Now() { return Instance().NowSeconds(); }

int64_t ServerClock::NowSeconds() const {
    if (!synced_) return TimeKit::GetCurrentUnixTimeStamp();
    // The cast drops the fraction: stamp 1000 set at engine time 5.5 and read at 8.25 gives 1002.
    return serverTime_ + static_cast<int64_t>(engine::Time::RealtimeSinceStartup() - double(syncedAt_));
}

void ServerClock::SetServerTime(int64_t seconds) {
    serverTime_ = seconds;
    syncedAt_ = static_cast<float>(engine::Time::RealtimeSinceStartup());
    synced_ = true;
}

void ServerClock::Reset() {
    synced_ = false;
    serverTime_ = 0;
    syncedAt_ = 0;
}
