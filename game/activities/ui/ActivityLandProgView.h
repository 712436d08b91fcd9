#pragma once
// The home screen's progress bar of the activity land the player is on: it runs from one reward
// threshold to the next, shows the next reward and the time left, and animates when progress
// points arrive as flying items. A crossed threshold's reward is presented once the server's
// progress has reached it. On the screen of another land it hides itself.
#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/kit/UiEntity.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
class UIParticle;
}  // namespace engine::ui
namespace Core::Model::WorldOperations {
struct OperationsLandData;
struct OperationsLandProgData;
}  // namespace Core::Model::WorldOperations
class WrappedSlider;
class RewardDisplayItem;
struct EventAfterOperate;

class ActivityLandProgView : public UiEntity, public IResourceCounter {
public:
    int32_t scoreResType = 0;
    engine::Ref<engine::ui::Image> scoreImage;
    engine::Ref<WrappedSlider> slider;
    engine::Ref<engine::ui::Text> sliderProgText;
    engine::Ref<engine::Transform> itemRect;
    engine::Ref<RewardDisplayItem> displayItem;
    engine::Ref<RewardDisplayItem> boxDisplayItem;
    engine::Vector3 boxTipOffset;  // x and y offset the box's tip bubble
    engine::Ref<engine::Transform> iconRect;
    engine::Ref<engine::ui::Text> countDownText;
    engine::Ref<engine::ui::UIParticle> scoreParticle, itemParticle;
    // The ease of the rising copy's scale-in (the default ease without one).
    std::function<float(float)> itemAnimCurve;

    int32_t Progress() const { return progress_; }
    int32_t Shown() const { return shown_; }
    int32_t RewardIndex() const { return rewardIndex_; }
    // The threshold index whose reward waits for the server's progress, -1 without one.
    int32_t PendingReward() const { return pending_; }
    const std::string& CountDownKey() const { return countDownKey_; }

    void OnAfterOperate(const EventAfterOperate& e);
    // The current reward's box contents in a tip bubble at the box; a box nobody configured shows
    // nothing, warned.
    void OnPreviewTreasureBox();
    // Opens the reward ladder on the stack.
    void OnButtonShowPreviewDialog();
    // The reward icon's rising copy while it runs (it is destroyed when it has risen).
    engine::GameObject* RisingCopy() const { return rising_.Get(); }
    // The points have arrived: plays the score particle and animates when the progress moved.
    void Arrive();

    // Flying items: the start vibrates, the first and every further arrival animate the bar.
    void SetLandingPoint(std::optional<engine::Vector3> point) override { landingPoint_ = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return landingPoint_; }
    engine::Vector3 LandingPosition() override;
    bool IsActive() const override { return active_; }
    void SetIsActive(bool active) override { active_ = active; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override;
    void RefreshNow() override {}
    void Receive(std::function<void()> caughtUp) override;
    void Pulse() override { Arrive(); }

protected:
    void OnRegister() override;
    // Destroyed while registered: released first, so no registry or observer keeps it.
    void OnDestroy() override;
    void OnUnregister() override;

private:
    int32_t IndexAbove(int32_t value) const;
    int32_t Target(int32_t index) const;
    void Draw();
    void DrawReward();
    void Animate();
    engine::tween::TweenPtr BarStep(float to, int32_t from, int32_t count, int32_t total);
    engine::tween::TweenPtr RisingCopyOf(engine::Transform* icon);
    void OnServerProgress(int32_t value);
    void TryHandOut();
    void OnTick(int32_t remaining);

    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData> land_;
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandProgData> prog_;
    int32_t progress_ = 0, shown_ = 0, rewardIndex_ = -1, pending_ = -1;
    engine::tween::SequencePtr sequence_;
    engine::Ref<engine::GameObject> rising_;
    std::string countDownKey_;
    std::optional<engine::Vector3> landingPoint_;
    bool active_ = false;
    bool subscribed_ = false;
};
