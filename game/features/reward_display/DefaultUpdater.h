#pragma once
// The reward bar's stand-in: while it exists it is the collect targets' fallback, so rewards
// flying for a resource without a bar on screen still land (on its position, or the one set).
// Destroying it clears the fallback only while the fallback is this one.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/classes1/collect/CollectTargetRegistry.h"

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

private:
    std::optional<engine::Vector3> target_;
    bool active_ = false;
};
