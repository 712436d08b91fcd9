/*
 * Keeps reachability in one atomic, local network until Set changes it; release stores pair with
 * acquire loads across threads.
 */
#include "engine/net/Reachability.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
}

NetworkReachability Reachability::Current() { return g_reachability.load(std::memory_order_acquire); }
void Reachability::Set(NetworkReachability value) { g_reachability.store(value, std::memory_order_release); }

}  // namespace engine
