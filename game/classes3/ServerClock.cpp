/*
 * Estimates the server's time as the last synced second plus the real time passed since, and uses
 * the local Unix time while no sync holds.
 */
#include "game/classes3/ServerClock.h"

#include "engine/core/Time.h"
#include "foundation/kit/TimeKit.h"

namespace {
struct State {
    bool synced = false;
    int64_t serverSeconds = 0;
    double realSeconds = 0;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

int64_t ServerClock::Now() {
    const State& s = S();
    if (!s.synced) return TimeKit::GetCurrentUnixTimeStamp();
    // Synced to 1000 at real time 50.0, a call at 53.9 gives 1003, as the cast drops the fraction.
    return s.serverSeconds + static_cast<int64_t>(engine::Time::RealtimeSinceStartup() - s.realSeconds);
}

void ServerClock::Sync(int64_t serverSeconds) {
    State& s = S();
    s.synced = true;
    s.serverSeconds = serverSeconds;
    s.realSeconds = engine::Time::RealtimeSinceStartup();
}

void ServerClock::ClearSync() { S().synced = false; }

bool ServerClock::IsSynced() { return S().synced; }
