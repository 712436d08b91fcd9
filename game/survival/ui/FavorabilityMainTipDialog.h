#pragma once
// A short self-closing tip in which an animal of the land speaks: its head slides in from the
// left and shakes, a speech box with one line pops up, and after a few seconds both leave and the
// dialog closes itself (3.3 s after it shows).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace engine::tween {
class Sequence;
class Tween;
}

class FavorabilityTipContext : public DialogContext {
public:
    int32_t NpcModelId = 0;
    std::string Text;
};

class NpcHeadInfo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> headImage;
    engine::Ref<engine::GameObject> headRoot;
    float animTime = 0.1f;
    int32_t shakeCount = 6;

    // "Icon_LikeHead_{modelId}"; the default picture when that one is missing.
    void SetHead(int32_t modelId);
    void Shake();
    static std::string HeadSpriteName(int32_t modelId);
};

class FavorabilityMainTipDialog : public Dialog<FavorabilityTipContext> {
public:
    engine::Ref<NpcHeadInfo> info;
    engine::Ref<engine::ui::Text> dialogText;
    engine::Ref<engine::ui::CanvasGroup> dialogCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> headCanvasGroup;
    engine::Ref<engine::ui::RectTransform> headGo;
    engine::Ref<engine::ui::RectTransform> dialog;
    int32_t initAnchorPos = -400;
    std::shared_ptr<engine::tween::Sequence> headSequence;  // the head's slide
    std::shared_ptr<engine::tween::Sequence> textSequence;  // the speech box's animation
    float animDuration = 0.4f;

    static FavorabilityMainTipDialog* Build(engine::GameObject* root);
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void PlayIn();
    void OnHeadIn();
    void ShowText();
    void ScheduleOut();
    void PlayOut();
    std::shared_ptr<engine::tween::Tween> outSchedule_;
};
