#pragma once
// The banner of the task activity's progress: it drops in from the top, slides its bar from the
// old to the new progress, celebrates a filled task, holds, and lifts out. Driven only by the
// activity records' progress changes; a change of another task cuts it and starts over.
#include <cstdint>
#include <memory>
#include <queue>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/kit/UiEntity.h"

namespace engine::ui {
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
class WrappedSlider;
struct TaskProgChange;

struct TaskTipEntry {
    int64_t before = 0;
    int64_t now = 0;
    float slideTime = 0.5f;
    float moveTime = 0.3f;
    float holdTime = 1.0f;
    std::string title;
    int32_t max = 0;
};

enum class TaskTipState : int32_t { None = 0, Show = 1, Slide = 2, Hide = 3 };

class TaskProgressTip : public InterfaceModuleBase {
public:
    static constexpr float kOffY = 250, kDropY = -70, kRestY = -20;
    static constexpr const char* kCompleteSound = "task_complete";
    // The backgrounds taken when none is set on the component.
    static constexpr const char* kWhiteSprite = "task_tip_white";
    static constexpr const char* kGreenSprite = "task_tip_green";

    engine::Ref<engine::ui::Text> type;
    engine::Ref<WrappedSlider> progressSlider;
    engine::Ref<engine::ui::Text> progressText;
    engine::Ref<engine::ui::Image> bgImage;
    engine::Ref<engine::GameObject> checkImage;
    std::shared_ptr<engine::ui::Sprite> white, green;
    engine::Ref<engine::GameObject> uiShiny;
    float shinyFactor = 0;  // the shine's sweep, 0..1

    TaskTipState State() const { return state_; }
    int32_t CurrentTaskId() const { return currentTaskId_; }
    const TaskTipEntry& Current() const { return current_; }

    // The banner's object tree (anchored at the top, off screen at Y 250).
    static TaskProgressTip* Build(engine::Transform* parent);

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnDestroy() override;

private:
    void OnProgress(const TaskProgChange& e);
    void StartShow(const TaskTipEntry& e);
    void StartSlide();
    void AppendHide();
    void NewSequence();
    void SetBar(int64_t value);
    float Y() const;
    void SetY(float y);

    int32_t currentTaskId_ = -1;
    engine::tween::SequencePtr sequence_;
    std::queue<TaskTipEntry> queue_;
    TaskTipEntry current_;
    TaskTipState state_ = TaskTipState::None;
    bool subscribed_ = false;
};
