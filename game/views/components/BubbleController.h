#pragma once
// The scene's tip bubbles over the interface: the text tips bubble and its flipped form, each
// made on first use under the controller and reused. Every show binds the bubbles' canvas to the
// interface camera first.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/Singleton.h"
#include "ui/widgets/TipsBubble.h"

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
    static constexpr float kFlipYDisplayTime = 5;

    engine::Ref<engine::ui::Canvas> canvas;

    // The bubble at the anchor (a max width of 0 keeps the layout's); null without its template.
    TextTipsBubble* ShowTextTips(const std::string& text, engine::Transform* anchor, const Action& action = {},
                                 float displayTime = 5, float maxWidth = 0, float lineSpacing = 0);
    TextTipsBubble* ShowTextTipsAt(const std::string& text, engine::Vector3 worldPosition, const Action& action = {});
    TextTipsBubble* ShowFlipYTextTips(const std::string& text, engine::Transform* anchor, const Action& action = {});

private:
    void BindCanvas();
    TextTipsBubble* Bubble(engine::Ref<TextTipsBubble>& slot, const char* templateName);

    engine::Ref<TextTipsBubble> textTips_;
    engine::Ref<TextTipsBubble> flipTips_;
    Vantor::UI::Bubbles::TextTipsBubbleCtx ctx_;
};
