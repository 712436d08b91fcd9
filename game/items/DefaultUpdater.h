#pragma once
// The reward bar's fallback updater: while it exists it is the collect targets' fallback, so rewards
// flying for a resource without a bar on screen still land (on its position, or the one set).
// Destroying it clears the fallback only while the fallback is this one. The reward bar's own
// members name the same state; its collect steps do nothing and leave their callbacks uncalled
// (the collect manager's `Receive` still ends its chain).
#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/items/CollectTargetRegistry.h"

class DefaultUpdater : public engine::Behaviour, public IResourceCounter {
public:
    void Awake() override { CollectTargetRegistry::SetFallback(this); }
    void OnDestroy() override { CollectTargetRegistry::ClearFallback(this); }

    void SetLandingPoint(std::optional<engine::Vector3> point) override { target_ = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return target_; }
    engine::Vector3 LandingPosition() override { return target_ ? *target_ : GetTransform()->Position(); }
    bool IsActive() const override { return active_; }
    void SetIsActive(bool active) override { active_ = active; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override {}
    void RefreshNow() override {}

    std::optional<engine::Vector3> TargetPosition() const { return target_; }
    void SetTargetPosition(std::optional<engine::Vector3> point) { target_ = point; }
    engine::Vector3 GetFlyTarget() { return LandingPosition(); }
    std::function<void()> PendingCallback;  // kept, never run
    bool CanAccept() const { return true; }
    void BeginCollect() {}
    void Refresh() {}
    void OnItemArrive() {}
    void CompleteCollect(const std::function<void()>&) {}
    void UpdateImmediately(const std::function<void()>&) {}

private:
    std::optional<engine::Vector3> target_;
    bool active_ = false;
};
