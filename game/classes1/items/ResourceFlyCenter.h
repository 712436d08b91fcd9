#pragma once
// The targets that flying items head for (counters, bars), by item key. A target registers while
// it shows and unregisters before it goes; main thread only.
#include <cstdint>

class IResourceFlyTarget {
public:
    virtual ~IResourceFlyTarget() = default;
    bool FlyActive() const { return flyActive_; }
    void SetFlyActive(bool on) { flyActive_ = on; }
    // The first item of a batch starts towards the target.
    virtual void FlyStarted() = 0;

private:
    bool flyActive_ = false;
};

class ResourceFlyCenter {
public:
    // Adds the target to those of the item key (once) and sets its active flag.
    static void Register(int32_t resourceType, IResourceFlyTarget* target);
    static void Unregister(int32_t resourceType, IResourceFlyTarget* target);
    // FlyStarted on every active target of the item key; a target that a call unregisters is
    // not called afterwards.
    static void NotifyTargets(int32_t itemKey);
};
