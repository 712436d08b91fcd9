#pragma once
// Watchers of what the player does to one element or tile of the world (least form: a watcher
// made by ObserveOnce completes once when its kind and id are reported, then releases itself).
#include <cstdint>
#include <functional>
#include <vector>

enum class WorldObserverKind : int32_t { Product = 1, Upgrade = 2, Exchange = 4, TileUnlock = 5, BalanceChange = 6 };

class WorldObserverFactory {
public:
    struct Watch {
        WorldObserverKind kind;
        int32_t id;
        std::function<void()> onComplete;
    };
    static void ObserveOnce(WorldObserverKind kind, int32_t id, std::function<void()> onComplete) {
        Watches().push_back({kind, id, std::move(onComplete)});
    }
    // The change happened: every watcher of that kind and id completes and is released.
    static void Report(WorldObserverKind kind, int32_t id) {
        std::vector<std::function<void()>> done;
        auto& all = Watches();
        for (auto it = all.begin(); it != all.end();) {
            if (it->kind == kind && it->id == id) {
                done.push_back(std::move(it->onComplete));
                it = all.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& f : done)
            if (f) f();
    }
    static std::vector<Watch>& Watches() {
        static std::vector<Watch> watches;
        return watches;
    }
    static void Reset() { Watches().clear(); }
};
