#pragma once
// The common guide dialog: dims the screen (when asked), shows a text bubble, lifts the target
// above the dialog so only it takes input, and plays a tapping hand on it. A click (or a press)
// on the target, or a release anywhere when allowed, closes it and runs the step's completion.
// Everything it put on the target is taken off again when it closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/kit/ui/HandClickAnim.h"
#include "ui/dialogs/Dialog.h"

class GuideTarget;
class PointerDownRelay;
class GuideCanvasLift;

namespace engine {
namespace tween {
class Tween;
}
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class CommonGuideContext : public DialogContext {
public:
    GuideTarget* Target = nullptr;
    engine::Vector2 HandOffset;
    std::function<void()> OnComplete;
    bool ClickAnywhere = false;
    bool UsePointerDown = false;
    bool ShowBackground = false;
    int32_t SortingOrder = -1;
    std::string SortingLayer;
    std::string Text;
    bool AtOrigin = false;
    engine::Vector2 TextOffset;
};

class CommonGuideDialog : public Dialog<CommonGuideContext> {
public:
    static constexpr int32_t GuideSortingOrder = 100;
    static constexpr const char* GuideSortingLayer = "UI";

    engine::Ref<engine::ui::Image> background;
    engine::Ref<HandClickAnim> handClickAnim;
    engine::Ref<engine::Transform> handClickTrans;
    engine::Vector2 avoidRect{200, 200};
    engine::Ref<engine::ui::RectTransform> textGuide;
    engine::Ref<engine::ui::Text> text;

    bool isShowing = false;
    bool customSorting = false;
    int32_t sortingOrder = 0;
    std::string sortingLayer;

    // Shows the dialog with the context, outside the dialog queue.
    static CommonGuideDialog* ShowGuide(std::shared_ptr<CommonGuideContext> context);
    // The guide dialog shown last while it shows (it stays out of the dialog stack).
    static CommonGuideDialog* Current();
    // Registers the dialog's template "Dialog/CommonGuideDialog" (built in code).
    static void RegisterTemplate();

    void Close() override;
    void Update() override;
    // The step is done: close, then the completion.
    void Finish();

protected:
    void Show() override;

private:
    void Init();
    void PlaceOnTarget(engine::Transform* target);
    void TurnHand();
    engine::Ref<engine::ui::Button> boundButton_;
    engine::Ref<PointerDownRelay> pointerDown_;
    engine::Ref<GuideCanvasLift> lift_;
    bool finished_ = false;
};
