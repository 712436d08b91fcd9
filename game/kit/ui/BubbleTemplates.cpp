/*
 * Builds the node trees of the bubbles and their controller in code and registers them by name.
 * Each bubble builder creates and sizes the nodes, then adds the bubble component and wires its
 * references to them. The bubble names come from BubbleController, which instantiates by them. Its
 * RegisterTemplates skips names already taken, so these layouts are the ones it uses when Register
 * has run first.
 */
#include "game/kit/ui/BubbleTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "ui/widgets/TipsBubble.h"

namespace {
using engine::GameObject;
using RectRef = engine::Ref<engine::ui::RectTransform>;

constexpr engine::Vector2 kScreen{1080, 1920};

engine::ui::RectTransform* Rect(GameObject* go, engine::Vector2 size) {
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

// Screen-sized root; the visible part (faded as one) holds the content box and its arrow.
void TextTips(GameObject& root, bool flipped) {
    auto* container = Rect(&root, kScreen);
    GameObject* visible = GameObject::Create("Visible", root.GetTransform());
    Rect(visible, kScreen);
    // The group sits on Visible, above both content and arrow, so one alpha fades the two together
    // while the root stays a plain container.
    auto* group = visible->AddComponent<engine::ui::CanvasGroup>();
    GameObject* content = GameObject::Create("Content", visible->GetTransform());
    auto* contentRect = Rect(content, {300, 100});
    // A sibling of Content, not a child, so an animation that scales the content leaves the
    // arrow's size alone.
    GameObject* arrow = GameObject::Create("Arrow", visible->GetTransform());
    auto* arrowRect = Rect(arrow, {20, 20});
    GameObject* tip = GameObject::Create("Tip", content->GetTransform());
    Rect(tip, {280, 80});
    auto* bubble = root.AddComponent<Vantor::UI::Bubbles::TextTipsBubble>();
    bubble->FlipY = flipped;
    bubble->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
    bubble->container = RectRef(container);
    bubble->content = RectRef(contentRect);
    bubble->arrow = RectRef(arrowRect);
    bubble->tipText = engine::Ref<engine::ui::RichText>(tip->AddComponent<engine::ui::RichText>());
}

void BoxPreview(GameObject& root) {
    auto* container = Rect(&root, kScreen);
    // Here the group is on the root itself, with no Visible node between, so canvasGroup and
    // container belong to the same object.
    auto* group = root.AddComponent<engine::ui::CanvasGroup>();
    auto* content = Rect(GameObject::Create("Content", root.GetTransform()), {400, 200});
    auto* arrow = Rect(GameObject::Create("Arrow", root.GetTransform()), {20, 20});
    // Placed under Content, so the reward grid moves and scales with the box.
    auto* rewards = Rect(GameObject::Create("Rewards", content->GetTransform()), {400, 200});
    auto* bubble = root.AddComponent<TreasureBoxPreviewBubble>();
    bubble->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
    bubble->container = RectRef(container);
    bubble->content = RectRef(content);
    bubble->arrow = RectRef(arrow);
    bubble->rewardsRectTransform = RectRef(rewards);
    bubble->gridLayoutGroup =
        engine::Ref<engine::ui::GridLayoutGroup>(rewards->GetGameObject()->AddComponent<engine::ui::GridLayoutGroup>());
}
}  // namespace

void BubbleTemplates::Register() {
    // One builder serves both text bubbles; the flag ends up in FlipY and changes nothing else in
    // the tree.
    engine::Template::Register(BubbleController::kTextTipsBubble, [](GameObject& root) { TextTips(root, false); });
    engine::Template::Register(BubbleController::kFlipYTextTipsBubble, [](GameObject& root) { TextTips(root, true); });
    engine::Template::Register(BubbleController::kTreasureBoxPreviewBubble, [](GameObject& root) { BoxPreview(root); });
    engine::Template::Register(kController, [](GameObject& root) {
        Rect(&root, kScreen);
        auto* canvas = root.AddComponent<engine::ui::Canvas>();
        // BindCanvas does nothing without this reference, and the canvas would then not be given
        // the interface camera.
        root.AddComponent<BubbleController>()->canvas = engine::Ref<engine::ui::Canvas>(canvas);
    });
}
