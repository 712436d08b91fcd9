/*
 * Creates the bubbles on demand from templates built in code, feeds them their content and decides
 * when a tap on a treasure box opens or closes its preview. A show call binds the canvas camera,
 * reuses the bubble in its slot or instantiates one, then hands over the context. The text bubbles
 * share ctx_, rewritten before each show. For the preview, the close handler, Update and
 * ShowTreasureBoxPreview work together through pressClosedAt_, so that the press that closes it
 * and the click that follows count as one tap.
 */
#include "game/kit/ui/BubbleController.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/widgets/AdvancedLayoutElement.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/kit/SceneCameras.h"

namespace {
engine::ui::RectTransform* Rect(engine::GameObject& parent, const char* name, engine::Vector2 size) {
    auto* rt = engine::GameObject::Create(name, parent.GetTransform())->AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

// The parts every bubble shares: the screen-sized container, the fading part, the body (whose
// background does not take the pointer) and the arrow under it.
template <class B>
B* BubbleParts(engine::GameObject& root, engine::Vector2 body) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    engine::GameObject* visible = Rect(root, "Visible", {1080, 1920})->GetGameObject();
    auto* b = root.AddComponent<B>();
    b->container = engine::Ref<engine::ui::RectTransform>(root.GetComponent<engine::ui::RectTransform>());
    b->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(visible->AddComponent<engine::ui::CanvasGroup>());
    auto* arrow = Rect(*visible, "Arrow", {28, 20});
    // Sets the arrow half its own height beyond the body's half height: for a body 100 high, y is
    // -100 / 2 - 10 = -60.
    arrow->anchoredPosition = {0, -body.y / 2 - 10};
    arrow->GetGameObject()->AddComponent<engine::ui::Image>()->raycastTarget = false;
    b->arrow = engine::Ref<engine::ui::RectTransform>(arrow);
    auto* content = Rect(*visible, "Content", body);
    content->GetGameObject()->AddComponent<engine::ui::Image>()->raycastTarget = false;
    b->content = engine::Ref<engine::ui::RectTransform>(content);
    return b;
}

void RegisterTextBubble(const char* name, bool flipY) {
    // A template already registered under this name wins, so a layout set up earlier is kept and
    // repeated calls change nothing.
    if (engine::Template::IsRegistered(name)) return;
    engine::Template::Register(name, [flipY](engine::GameObject& root) {
        auto* b = BubbleParts<Vantor::UI::Bubbles::TextTipsBubble>(root, {300, 100});
        b->FlipY = flipY;
        engine::GameObject* body = b->content->GetGameObject();
        auto* fit = body->AddComponent<Vantor::UI::Layout::AdvancedLayoutElement>();
        fit->useMaxWidth = true;
        fit->maxWidth = 600;
        b->advancedLayoutElement = engine::Ref<Vantor::UI::Layout::AdvancedLayoutElement>(fit);
        auto* tip = Rect(*body, "Tip", {280, 80})->GetGameObject()->AddComponent<engine::ui::RichText>();
        tip->raycastTarget = false;
        b->tipText = engine::Ref<engine::ui::RichText>(tip);
    });
}
}  // namespace

void BubbleController::RegisterTemplates() {
    RegisterTextBubble(kTextTipsBubble, false);
    RegisterTextBubble(kFlipYTextTipsBubble, true);
    // The two text templates guard themselves above; this return covers just the preview, so it
    // has to stay after them.
    if (engine::Template::IsRegistered(kTreasureBoxPreviewBubble)) return;
    engine::Template::Register(kTreasureBoxPreviewBubble, [](engine::GameObject& root) {
        auto* b = BubbleParts<TreasureBoxPreviewBubble>(root, {400, 200});
        auto* rewards = Rect(*b->content->GetGameObject(), "Rewards", {400, 200});
        b->rewardsRectTransform = engine::Ref<engine::ui::RectTransform>(rewards);
        b->gridLayoutGroup = engine::Ref<engine::ui::GridLayoutGroup>(rewards->GetGameObject()->AddComponent<engine::ui::GridLayoutGroup>());
    });
}

void BubbleController::BindCanvas() {
    // Looked up again at each show, since the current cameras may differ from those of the last
    // one. Without a canvas or cameras the old binding stays.
    auto* target = canvas.Get();
    ISceneCameras* cameras = SceneCameras::Current();
    if (target && cameras) target->worldCamera = engine::Ref<engine::Camera>(cameras->UiCamera());
}

// Returns the bubble held in the slot, or makes one under this controller. The slot is filled
// after both checks have passed, so a failed attempt leaves it empty and the next call tries
// again.
BubbleController::TextTipsBubble* BubbleController::Bubble(engine::Ref<TextTipsBubble>& slot, const char* templateName) {
    BindCanvas();
    if (auto* bubble = slot.Get()) return bubble;
    RegisterTemplates();
    if (!engine::Template::IsRegistered(templateName)) {
        engine::Log::Warning(std::string("bubbles: no template \"") + templateName + "\"");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(templateName), GetTransform());
    auto* bubble = go ? go->GetComponentInChildren<TextTipsBubble>(true) : nullptr;
    if (!bubble) {
        engine::Log::Warning(std::string("bubbles: \"") + templateName + "\" has no text tips bubble");
        // Without this the unusable instance would stay as a child of the controller, one more for
        // each attempt.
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
    // The context is shared with the other text shows, so the title is cleared as well as the text
    // set; nothing of an earlier show carries over.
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
    // This ShowTips overload takes no action, so it runs here, before the bubble is shown; the
    // anchored shows pass theirs on instead.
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
    RegisterTemplates();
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
    // Added once per instance, as this point is reached just after creating one; adding it on
    // reuse would stack handlers.
    bubble->onBubbleClose.Add([self] {
        if (auto* controller = self.Get()) controller->OnBoxBubbleClosed();
    });
    boxPreview_ = engine::Ref<TreasureBoxPreviewBubble>(bubble);
    return bubble;
}

void BubbleController::OnBoxBubbleClosed() {
    // A press on the preview's own target closes it here; the click of that tap must not reopen it.
    auto* target = boxTarget_.Get();
    // A close without a press in this same frame, such as one made from code, leaves no mark.
    if (!target || !engine::Input::GetMouseButtonDown(0)) return;
    auto* rect = target->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->ScreenRect();
    const engine::Vector2 p = engine::Input::mousePosition();
    // The far edges are exclusive: with x 100 and width 50, a press at 100 is inside and one at
    // 150 is not.
    if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) pressClosedAt_ = boxTarget_;
}

// Drops a mark that no click has used, for instance when the pointer slid off the target before
// the release; otherwise the next tap there would be swallowed.
void BubbleController::Update() {
    // The tap that closed the preview ends with its release (whose click came before this update).
    if (pressClosedAt_ && !engine::Input::GetMouseButton(0)) pressClosedAt_ = {};
}

TreasureBoxPreviewBubble* BubbleController::ShowTreasureBoxPreview(const TreasureBoxBubbleContext& context) {
    // A press on a box closes its preview and marks the box; the click of the same tap then
    // arrives here with that target, uses up the mark and returns null, and the next tap opens the
    // preview again. Testing context.target first keeps a null target from matching an empty mark.
    if (context.target && pressClosedAt_.Get() == context.target) {
        pressClosedAt_ = {};
        return nullptr;
    }
    // A request for a different target also ends the mark, so it can't suppress a later one.
    pressClosedAt_ = {};
    TreasureBoxPreviewBubble* bubble = BoxBubble();
    if (!bubble) return nullptr;
    // Reached when the preview is still open on this target because no press has closed it: the
    // call then acts as a toggle. A different target passes on and reuses the same bubble.
    if (bubble->IsShowing && boxTarget_.Get() == context.target) {
        bubble->Close();
        return nullptr;
    }
    if (context.rewards.empty()) {
        engine::Log::Warning("bubbles: a treasure box without rewards");
        // Also closes a preview still open on another target, rather than leaving its rewards on
        // view.
        bubble->Close();
        return nullptr;
    }
    // Remembered for later: OnBoxBubbleClosed tests the press against this target, and the next
    // call compares its own with it.
    boxTarget_ = engine::Ref<engine::Transform>(context.target);
    bubble->Show(context);
    // The flag is read back after Show, so the caller gets a bubble just when it really is
    // showing.
    return bubble->IsShowing ? bubble : nullptr;
}
