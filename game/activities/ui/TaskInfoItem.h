#pragma once
// One row of the activity task list: the task's title, description and progress in one of four
// looks (all claimed, in progress, claimable, claimed), the claim request and, on the server's
// claimed-stage change, the flight of that stage's rewards.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/activities/TaskRow.h"

namespace engine::ui {
class Image;
class Text;
class Button;
class RectTransform;
struct Sprite;
}  // namespace engine::ui
namespace public_ {
class Item;
}
class WrappedSlider;
struct TaskRewardProgChange;

enum class TaskRowStyle : int32_t { None = 0, AllClaimed = 1, InProgress = 2, Claimable = 3, Claimed = 4 };

class TaskInfoItem : public engine::Behaviour {
public:
    static constexpr const char* kClaimSound = "task_claim";
    static constexpr const char* kMissingIcon = "icon_quest";

    engine::Color titleUnCompleteTextColor{0.4f, 0.3f, 0.2f, 1.0f};
    engine::Color titleCompleteTextColor{0.2f, 0.6f, 0.1f, 1.0f};
    std::array<std::shared_ptr<engine::ui::Sprite>, 3> taskBgSprites;
    std::array<std::shared_ptr<engine::ui::Sprite>, 2> IconBgSprites;
    engine::Ref<engine::ui::Image> taskBg;
    engine::Ref<engine::GameObject> finishIcon;
    engine::Ref<engine::ui::Text> taskType;
    engine::Ref<engine::ui::Text> taskDescription;
    engine::Ref<WrappedSlider> progressSlider;
    engine::Ref<engine::ui::Text> progressValue;
    engine::Ref<engine::GameObject> progressFinish;
    engine::Ref<engine::GameObject> GlowParticle;
    engine::Ref<engine::GameObject> StarParticle;
    engine::Ref<engine::ui::Image> IconBg;
    engine::Ref<engine::ui::Text> finishRewardCount;
    engine::Ref<engine::ui::Image> taskIcon;
    engine::Ref<engine::GameObject> claim;
    engine::Ref<engine::GameObject> claimed;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Image> rewardIcon;
    engine::Ref<engine::ui::Text> rewardCount;
    engine::Ref<engine::GameObject> taskClaimMask;
    engine::Ref<engine::Transform> rewardStartPos;
    engine::Ref<engine::GameObject> uiShiny;

    // Where a granted reward flies from (a point of the interface); the reward animator when
    // unset.
    static inline std::function<void(engine::Vector3 from, const public_::Item& item)> FlyReward;

    // Binds the row (each time the list binds this view to an item).
    void Init(const TaskRow& row, int32_t index);
    // The claim button: sends the claim of the reached stages once the task is full.
    void Claim();

    void Awake() override;
    void OnDestroy() override;

    TaskRowStyle Style() const { return style_; }
    const TaskRow& Row() const { return row_; }
    int32_t ClaimTarget() const { return claimTarget_; }
    int32_t MaxProgress() const { return maxProgress_; }

    // Builds the row's object tree (the list's item template).
    static void Build(engine::GameObject& root);
    static constexpr const char* kTemplate = "TaskInfoItem";
    static void RegisterTemplate();

private:
    void Refresh();
    void OnProgress(int64_t value);
    void OnClaimResult(const TaskRewardProgChange& e);
    void DropObserver();
    void ApplyAllClaimed();
    void ApplyInProgress();
    void ApplyClaimable();
    void ApplyClaimed();
    // The progress part every row with a task shows in that style.
    void ApplyProgressLook(TaskRowStyle style);
    // The claim button, the claimed mark and the next reward, as the row's style shows them.
    void ShowClaimParts();
    void ShowRewardIcon();
    void Squash();

    TaskRow row_;
    int32_t rowIndex_ = 0;
    int32_t claimTarget_ = 0;
    int32_t maxProgress_ = 0;
    TaskRowStyle style_ = TaskRowStyle::None;
    engine::tween::SequencePtr claimSequence_;
    engine::Ref<engine::ui::RectTransform> rowRect_;
    // The task whose progress the observer listens to (dropped when the row is rebound).
    std::shared_ptr<Core::Model::Activity::LocalActivityTaskData> observed_;
    bool subscribed_ = false;
};
