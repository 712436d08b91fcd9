#pragma once
// The scene's tip bubbles over the interface: the treasure-box preview, the text tips bubble and
// its flipped form, each made on first use under the controller and reused. Every show binds the bubbles' canvas to the
// interface camera first.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/Singleton.h"
#include "ui/widgets/TipsBubble.h"

class TreasureBoxBubbleContext;
class TreasureBoxPreviewBubble;

namespace engine {
class Transform;
namespace ui {
class Canvas;
}
}  // namespace engine

class BubbleController : public EngineSingleton<BubbleController> {
public:
    using TextTipsBubble = Vantor::UI::Bubbles::TextTipsBubble;
    using Action = std::function<void(TextTipsBubble*)>;
    static constexpr const char* kTextTipsBubble = "Bubble/TextTipsBubble";
    static constexpr const char* kFlipYTextTipsBubble = "Bubble/FlipYTextTipsBubble";
    static constexpr const char* kTreasureBoxPreviewBubble = "Bubble/TreasureBoxPreviewBubble";
    static constexpr float kFlipYDisplayTime = 5;

    engine::Ref<engine::ui::Canvas> canvas;

    // The three bubbles' templates (kept when already registered): a body that grows with its
    // text up to 600 units, an arrow, and, for the box preview, a grid of reward views.
    static void RegisterTemplates();

    // The box's rewards at the context's target. A tap on the target it is showing at closes it
    // instead (also when that tap's press has already closed it); null then, without rewards or
    // without its template.
    TreasureBoxPreviewBubble* ShowTreasureBoxPreview(const TreasureBoxBubbleContext& context);
    void Update() override;

    // The bubble at the anchor (a max width of 0 keeps the layout's); null without its template.
    TextTipsBubble* ShowTextTips(const std::string& text, engine::Transform* anchor, const Action& action = {},
                                 float displayTime = 5, float maxWidth = 0, float lineSpacing = 0);
    TextTipsBubble* ShowTextTipsAt(const std::string& text, engine::Vector3 worldPosition, const Action& action = {});
    TextTipsBubble* ShowFlipYTextTips(const std::string& text, engine::Transform* anchor, const Action& action = {});

private:
    void BindCanvas();
    TextTipsBubble* Bubble(engine::Ref<TextTipsBubble>& slot, const char* templateName);

    TreasureBoxPreviewBubble* BoxBubble();
    void OnBoxBubbleClosed();

    engine::Ref<TreasureBoxPreviewBubble> boxPreview_;
    engine::Ref<engine::Transform> boxTarget_;       // where the preview shows
    engine::Ref<engine::Transform> pressClosedAt_;   // its target, when a press on it closed it
    engine::Ref<TextTipsBubble> textTips_;
    engine::Ref<TextTipsBubble> flipTips_;
    Vantor::UI::Bubbles::TextTipsBubbleCtx ctx_;
};
