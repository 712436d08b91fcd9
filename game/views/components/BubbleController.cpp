/*
 * Shows text tips through two bubbles that are created on first use and then reused. Each show
 * method gets its bubble from Bubble, which also binds the canvas camera, then fills the shared
 * ctx_ and passes it on. A null result means the bubble could not be made and nothing was shown.
 */
#include "game/views/components/BubbleController.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/features/camera/SceneCameraManager.h"

void BubbleController::BindCanvas() {
    auto* target = canvas.Get();
    auto* cameras = SceneCameraManager::Instance();
    // Repeated on every show, so a changed interface camera is picked up; without a canvas or a
    // camera manager the old binding stays.
    if (target && cameras) target->worldCamera = cameras->uiCamera;
}

BubbleController::TextTipsBubble* BubbleController::Bubble(engine::Ref<TextTipsBubble>& slot, const char* templateName) {
    BindCanvas();
    // An empty slot, or one whose bubble is gone, falls through to making a new one.
    if (auto* bubble = slot.Get()) return bubble;
    if (!engine::Template::IsRegistered(templateName)) {
        engine::Log::Warning(std::string("bubbles: no template \"") + templateName + "\"");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(templateName), GetTransform());
    auto* bubble = go ? go->GetComponentInChildren<TextTipsBubble>(true) : nullptr;
    if (!bubble) {
        engine::Log::Warning(std::string("bubbles: \"") + templateName + "\" has no text tips bubble");
        // An instance without the bubble component is destroyed, so failed tries do not pile up
        // under the controller. The slot stays empty and the next show tries again.
        if (go) engine::Destroy(go);
        return nullptr;
    }
    slot = engine::Ref<TextTipsBubble>(bubble);
    return bubble;
}

BubbleController::TextTipsBubble* BubbleController::ShowTextTips(const std::string& text, engine::Transform* anchor,
                                                                 const Action& action, float displayTime, float maxWidth,
                                                                 float lineSpacing) {
    TextTipsBubble* bubble = Bubble(textTips_, kTextTipsBubble);
    if (!bubble) return nullptr;
    // ctx_ is a member reused by both bubbles, so each show clears the title and overwrites the
    // previous text.
    ctx_.title.clear();
    ctx_.str = text;
    bubble->ShowTips(&ctx_, anchor ? anchor->GetGameObject() : nullptr, action, displayTime, maxWidth, lineSpacing);
    return bubble;
}

BubbleController::TextTipsBubble* BubbleController::ShowTextTipsAt(const std::string& text, engine::Vector3 worldPosition,
                                                                   const Action& action) {
    TextTipsBubble* bubble = Bubble(textTips_, kTextTipsBubble);
    if (!bubble) return nullptr;
    ctx_.title.clear();
    ctx_.str = text;
    // This ShowTips overload takes no action, so it is run here, before the bubble is shown.
    if (action) action(bubble);
    bubble->ShowTips(&ctx_, worldPosition);
    return bubble;
}

BubbleController::TextTipsBubble* BubbleController::ShowFlipYTextTips(const std::string& text, engine::Transform* anchor,
                                                                      const Action& action) {
    TextTipsBubble* bubble = Bubble(flipTips_, kFlipYTextTipsBubble);
    if (!bubble) return nullptr;
    ctx_.title.clear();
    ctx_.str = text;
    // The flipped form has a fixed display time of 5 s, and a max width of 0 keeps the layout's
    // width.
    bubble->ShowTips(&ctx_, anchor ? anchor->GetGameObject() : nullptr, action, kFlipYDisplayTime, 0, 0);
    return bubble;
}
