#pragma once
// The device's network reachability. Headless here: the app or a test sets it; reads are
// thread-safe.
namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Reachability {
public:
    static NetworkReachability Current();
    static void Set(NetworkReachability value);
    static bool IsReachable() { return Current() != NetworkReachability::NotReachable; }
};

}  // namespace engine
