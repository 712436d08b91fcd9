#pragma once
// The well's entry on the main interface: its fill is the counter's progress (pendingPg of the
// rule's totalPg) and moves at half the bar per second; a progress that wrapped runs to the end
// first, then starts again from empty. While shown it is the display of the counted resource and
// of the flying rewards: each landing redraws the count.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/CounterReward.h"
#include "game/kit/ui/UiModuleEntity.h"

namespace engine::tween {
class Tween;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class ShellWishingEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity, public IResourceCounter {
public:
    ShellWishingEntry() { moduleType = ModuleType::ShellWishing; }
    static constexpr float kSpeed = 0.5f;  // of the full bar per second
    float fill = 0.0f;                     // the slider image's fill
    engine::Ref<engine::ui::Image> sliderImg;
    CounterRewardType rewardType = CounterRewardType::ShellWishing;
    int32_t countRestType = 0;  // item key of the counted resource
    engine::Ref<engine::ui::Text> resCount;
    engine::Ref<engine::ui::Image> resIcon;
    int32_t animRestType = 0;  // item key of flying rewards it also receives
    std::function<void()> pendingAction;

    // pendingPg / totalPg; 0 when totalPg is below 1.
    static float Progress(int64_t pendingPg, int64_t totalPg);
    void SetFill(float value);
    void AnimateProgress(int64_t pendingPg, int64_t totalPg);
    // Opens the well's rules on the dialog stack.
    void OnClick();
    // The module became available: the fill from the counter, the count and the icon.
    void OnModuleEnabled() override;
    void OnModuleDisabled() override;
    // The fill at once (0 without the counter or its rule), then the count.
    void RefreshAll();
    // The stored count of the counted resource, then the fill runs to the counter's progress.
    void RefreshCount();

    void SetLandingPoint(std::optional<engine::Vector3> point) override { landingPoint_ = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return landingPoint_; }
    engine::Vector3 LandingPosition() override;
    bool IsActive() const override { return active_; }
    void SetIsActive(bool active) override { active_ = active; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override {}
    // The count, a short soft pulse, then the pending action.
    void RefreshNow() override;
    void Receive(std::function<void()> caughtUp) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Register(bool on);
    void RunPending();
    std::shared_ptr<engine::tween::Tween> sequence_;
    std::optional<engine::Vector3> landingPoint_;
    bool active_ = true;
    std::vector<int32_t> registeredKeys_;
};
