#pragma once
// The game's clock of the server: Unix seconds. Until a server-time response synchronises it, the
// device clock; afterwards the synchronised server time plus the whole seconds of the engine's
// real-time clock since then. The launcher installs Now as the time kit's source.
#include <cstdint>
#include <memory>

class ServerClock {
public:
    // The process-wide clock (replaceable, e.g. by tests).
    static ServerClock& Instance();
    static void SetInstance(std::shared_ptr<ServerClock> clock);

    // Now of the instance.
    static int64_t Now();
    int64_t NowSeconds() const;
    // A server-time response (Unix seconds): stamped with the engine's real time.
    void SetServerTime(int64_t seconds);
    // Back to the device clock (the player left the game).
    void Reset();

    bool synced() const { return synced_; }
    int64_t serverTime() const { return serverTime_; }
    float syncedAt() const { return syncedAt_; }

    // Static forms used by the time kit's callers.
    static void Sync(int64_t serverSeconds) { Instance().SetServerTime(serverSeconds); }
    static void ClearSync() { Instance().Reset(); }
    static bool IsSynced() { return Instance().synced_; }

private:
    bool synced_ = false;
    int64_t serverTime_ = 0;
    float syncedAt_ = 0;
};
