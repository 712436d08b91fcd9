#include "game/kit/ui/BubbleController.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/kit/SceneCameras.h"

void BubbleController::BindCanvas() {
    auto* target = canvas.Get();
    ISceneCameras* cameras = SceneCameras::Current();
    if (target && cameras) target->worldCamera = engine::Ref<engine::Camera>(cameras->UiCamera());
}

BubbleController::TextTipsBubble* BubbleController::Bubble(engine::Ref<TextTipsBubble>& slot, const char* templateName) {
    BindCanvas();
    if (auto* bubble = slot.Get()) return bubble;
    if (!engine::Template::IsRegistered(templateName)) {
        engine::Log::Warning(std::string("bubbles: no template \"") + templateName + "\"");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(templateName), GetTransform());
    auto* bubble = go ? go->GetComponentInChildren<TextTipsBubble>(true) : nullptr;
    if (!bubble) {
        engine::Log::Warning(std::string("bubbles: \"") + templateName + "\" has no text tips bubble");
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
    bubble->ShowTips(&ctx_, anchor ? anchor->GetGameObject() : nullptr, action, kFlipYDisplayTime, 0, 0);
    return bubble;
}

TreasureBoxPreviewBubble* BubbleController::BoxBubble() {
    BindCanvas();
    if (auto* bubble = boxPreview_.Get()) return bubble;
    if (!engine::Template::IsRegistered(kTreasureBoxPreviewBubble)) {
        engine::Log::Warning(std::string("bubbles: no template \"") + kTreasureBoxPreviewBubble + "\"");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(kTreasureBoxPreviewBubble), GetTransform());
    auto* bubble = go ? go->GetComponentInChildren<TreasureBoxPreviewBubble>(true) : nullptr;
    if (!bubble) {
        engine::Log::Warning(std::string("bubbles: \"") + kTreasureBoxPreviewBubble + "\" has no treasure-box preview");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    // The bubble may outlive the controller while it follows a target elsewhere.
    engine::Ref<BubbleController> self(this);
    bubble->onBubbleClose.Add([self] {
        if (auto* controller = self.Get()) controller->OnBoxBubbleClosed();
    });
    boxPreview_ = engine::Ref<TreasureBoxPreviewBubble>(bubble);
    return bubble;
}

void BubbleController::OnBoxBubbleClosed() {
    // A press on the preview's own target closes it here; the click of that tap must not reopen it.
    auto* target = boxTarget_.Get();
    if (!target || !engine::Input::GetMouseButtonDown(0)) return;
    auto* rect = target->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->ScreenRect();
    const engine::Vector2 p = engine::Input::mousePosition();
    if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) pressClosedAt_ = boxTarget_;
}

void BubbleController::Update() {
    // The tap that closed the preview ends with its release (whose click came before this update).
    if (pressClosedAt_ && !engine::Input::GetMouseButton(0)) pressClosedAt_ = {};
}

TreasureBoxPreviewBubble* BubbleController::ShowTreasureBoxPreview(const TreasureBoxBubbleContext& context) {
    if (context.target && pressClosedAt_.Get() == context.target) {
        pressClosedAt_ = {};
        return nullptr;
    }
    pressClosedAt_ = {};
    TreasureBoxPreviewBubble* bubble = BoxBubble();
    if (!bubble) return nullptr;
    if (bubble->IsShowing && boxTarget_.Get() == context.target) {
        bubble->Close();
        return nullptr;
    }
    if (context.rewards.empty()) {
        engine::Log::Warning("bubbles: a treasure box without rewards");
        bubble->Close();
        return nullptr;
    }
    boxTarget_ = engine::Ref<engine::Transform>(context.target);
    bubble->Show(context);
    return bubble->IsShowing ? bubble : nullptr;
}
