#pragma once
// The counters that flying collect items can land on, by item key (type + id * 100). Of the
// counters of a key, the one nearest the end of its list that is active and accepts the item
// receives it, so the most recently registered live counter wins. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "engine/math/Vector3.h"

class IResourceCounter {
public:
    virtual ~IResourceCounter() = default;
    virtual void SetLandingPoint(std::optional<engine::Vector3> point) = 0;
    virtual std::optional<engine::Vector3> GetLandingPoint() const = 0;
    virtual engine::Vector3 LandingPosition() = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool active) = 0;
    virtual bool Accepts() const = 0;
    // Re-reads the owned amount and starts showing it.
    virtual void CaptureTarget() = 0;
    // Shows the owned amount at once.
    virtual void RefreshNow() = 0;
    // Shows the new amount; `caughtUp` runs once the display has caught up.
    virtual void Receive(std::function<void()> caughtUp) {
        RefreshNow();
        if (caughtUp) caughtUp();
    }
    // One landed icon (a short punch of the icon).
    virtual void Pulse() {}
    void RefreshAndReceive(std::function<void()> caughtUp) {
        CaptureTarget();
        Receive(std::move(caughtUp));
    }
};
// The collect manager's name of a counter that receives flying icons.
using ICollectTargetUpdater = IResourceCounter;

class CollectTargetRegistry {
public:
    // Adds the counter to its key's list unless present; marks it active.
    static void Register(int32_t key, IResourceCounter* counter);
    // Moves the counter to the front of its key's list; marks it inactive.
    static void Deactivate(int32_t key, IResourceCounter* counter);
    static void Remove(int32_t key, IResourceCounter* counter);
    // The receiving counter of a key; when none takes it, the key's last listed counter when
    // `fallBackToLast` is asked and the key has one, else the fallback (none when there is none).
    static IResourceCounter* Find(int32_t key, bool fallBackToLast = false);
    // The counters of a key, oldest first (none when the key has no list).
    static const std::vector<IResourceCounter*>* Targets(int32_t key);
    // Items started flying to the key: CaptureTarget on each of its active counters, oldest
    // first; a counter that a call removes is not called afterwards.
    static void NotifyTargets(int32_t key);
    // Every counter of the key shows its owned amount at once; without one, the fallback does.
    static void RefreshNow(int32_t key);
    static void Clear();
    // The target of the keys no live counter takes (the reward bar's fallback updater).
    static void SetFallback(IResourceCounter* counter);
    static IResourceCounter* Fallback();
    // Clears the fallback only while it is `counter`.
    static void ClearFallback(IResourceCounter* counter);
};
