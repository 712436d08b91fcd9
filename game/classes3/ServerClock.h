#pragma once
// The game's clock of the server: Unix seconds. Until a server-time response synchronises it, the
// device clock; afterwards the synchronised server time plus the whole seconds of the engine's
// real-time clock since then. The launcher installs Now as the time kit's source.
#include <cstdint>

class ServerClock {
public:
    static int64_t Now();
    // A server-time response (Unix seconds).
    static void Sync(int64_t serverSeconds);
    // The reset of the logged-in state.
    static void ClearSync();
    static bool IsSynced();
};
