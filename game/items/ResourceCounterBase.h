#pragma once
// The base of resource counters: registered with the collect-target registry while switched on,
// holding the actions that wait for the running number to finish, and the operations a concrete
// counter supplies. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "engine/math/Vector3.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/items/CollectTargetRegistry.h"

class ResourceCounterBase : public WrappedEngineBehaviour, public IResourceCounter {
public:
    std::optional<engine::Vector3> landingPoint;
    bool isActive = false;
    std::vector<std::function<void()>> pendingDone;

    void SetLandingPoint(std::optional<engine::Vector3> point) override { landingPoint = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return landingPoint; }
    bool IsActive() const override { return isActive; }
    void SetIsActive(bool active) override { isActive = active; }
    bool Accepts() const override { return true; }

    // Appends `done` (when set) to the waiting actions, then AnimateToTarget.
    void AddDoneAndAnimate(std::function<void()> done);
    void CaptureAndWait(std::function<void()> done);
    void RefreshNow() override;
    void Receive(std::function<void()> caughtUp) override { AddDoneAndAnimate(std::move(caughtUp)); }
    void Pulse() override { OnPieceArrived(); }

    void OnEnable() override { Register(); }
    void OnDisable() override { FinishAnimation(); }
    void OnDestroy() override;

    // Runs the waiting actions once and clears them; one added while they run waits for the next run.
    virtual void OnCountAnimationDone();

    virtual int32_t ResourceKey() const = 0;
    engine::Vector3 LandingPosition() override = 0;
    void CaptureTarget() override = 0;
    virtual void AnimateToTarget() = 0;
    virtual void ShowOwnedNow() = 0;
    virtual void OnPieceArrived() {}
    virtual void ShowCount(int64_t count) = 0;
    virtual void FinishAnimation() = 0;
    virtual void KillAnimation() = 0;

    void Register();
    void Deactivate();
    void Reactivate() {
        Register();
        RefreshNow();
    }
};
