/*
 * Plays the reward list from the first item popping in to the dialog closing. The dialog's Show
 * hooks onClosed and passes item names to RewardListDisplay, which creates the views and becomes
 * ready once the last has grown. A tap reaches the dialog's OnClickNext, which starts the closing
 * effects and then calls the list's OnClickNext. That waits out the fade and runs onClosed, which
 * closes the dialog.
 */
#include "game/items/ui/RewardListDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"
#include "ui/widgets/ButtonNode.h"

namespace tw = engine::tween;

// Runs from 0 at t = 0 to 1 at t = 1, passing 1 on the way: t = 0.5 gives about 1.09, and the peak
// is about 1.1 near t = 0.58.
float RewardListDisplay::OutBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

// The completion and close callbacks capture a raw `this`, so the tweens holding them must not
// outlive the list.
RewardListDisplay::~RewardListDisplay() {
    for (auto& t : tweens_)
        if (t) t->Kill();
    if (tapTween_) tapTween_->Kill();
}

void RewardListDisplay::ShowItems(const std::vector<std::string>& items) {
    ready_ = closing_ = false;
    // The hint stays at zero scale until OnItemsShown grows it.
    if (auto* hint = tapText.Get()) hint->GetTransform()->SetLocalScale({0, 0, 0});
    engine::GameObject* parent = iconsTra.Get() ? iconsTra.Get() : SceneObject();
    for (size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* view = engine::GameObject::Create(items[i], parent->GetTransform());
        view->GetTransform()->SetLocalScale({0, 0, 0});
        views_.emplace_back(view);
        engine::Ref<engine::GameObject> ref(view);
        auto seq = tw::NewSequence();
        // Item i waits i * 0.1 s and then grows for 0.35 s. With three items the last runs from
        // 0.2 to 0.55 s, so its completion marks the whole list as ready.
        seq->AppendInterval(float(i) * kItemDelay);
        auto grow = tw::ToFloat([] { return 0.0f; },
                                [ref](const float& v) {
                                    const float s = OutBack(v);
                                    if (ref) ref->GetTransform()->SetLocalScale({s, s, s});
                                },
                                1.0f, kItemGrow);
        // Linear because OutBack already shapes the value; another ease would bend the curve
        // twice.
        grow->SetEase(tw::Ease::Linear);
        seq->Append(grow);
        seq->SetLink(view);
        if (i + 1 == items.size()) seq->OnComplete([this] { OnItemsShown(); });
        tweens_.push_back(seq);
    }
    // With no items there is no sequence to report completion, so the list is made ready directly.
    if (items.empty()) OnItemsShown();
}

void RewardListDisplay::OnItemsShown() {
    ready_ = true;
    ScaleTapHint(1, tw::Ease::OutBack);
}

void RewardListDisplay::ScaleTapHint(float size, tw::Ease ease) {
    // The earlier scale is stopped even when there is no hint to animate, so growing and shrinking
    // never compete.
    if (tapTween_) tapTween_->Kill();
    tapTween_ = nullptr;
    auto* hint = tapText.Get();
    if (!hint) return;
    tapTween_ = tw::DOScale(hint->GetTransform(), {size, size, size}, kTapHintTime);
    tapTween_->SetEase(ease);
    tapTween_->SetLink(hint);
}

void RewardListDisplay::OnClickNext() {
    // Taps before the last item has grown, or after closing has begun, are ignored, so onClosed is
    // scheduled once per showing.
    if (!ready_ || closing_) return;
    closing_ = true;
    auto close = tw::DelayedCall(kFadeTime, [this] {
        if (onClosed) onClosed();
    }, true);
    // Tied to the scene object, so the delayed close goes away with it.
    close->SetLink(SceneObject());
    tweens_.push_back(close);
}

// ---- RewardListDisplayDialog ----

namespace {
engine::GameObject* DialogNode(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
// Each item's view is named by its key and count.
std::vector<std::string> ItemNames(const std::vector<public_::Item>& items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& item : items) names.push_back(std::to_string(protocol::ItemKeyOf(item)) + " x" + std::to_string(item.count()));
    return names;
}
}  // namespace

RewardListDisplayDialog::~RewardListDisplayDialog() {
    for (auto& t : tweens_)
        if (t) t->Kill();
}

// Creates the whole node tree in code and wires the references that Show and OnClickNext rely on,
// so a dialog built this way needs no prefab.
RewardListDisplayDialog* RewardListDisplayDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<RewardListDisplayDialog>();
    dialog->bgExit = engine::Ref<engine::ui::Image>(DialogNode("Bg", root)->AddComponent<engine::ui::Image>());
    // The whole screen takes the tap that closes the list.
    engine::ui::Button* tapArea = ui::AddButton(root, "TapArea", dialog, &RewardListDisplayDialog::OnClickNext);
    if (auto* rect = tapArea->GetGameObject()->GetComponent<engine::ui::RectTransform>()) {
        // Anchors at opposite corners with no extra size make the tap area match its parent's
        // rectangle.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
    }
    engine::GameObject* title = DialogNode("Title", root);
    dialog->titleRoot = engine::Ref<engine::GameObject>(title);
    dialog->titleText = engine::Ref<engine::ui::Text>(DialogNode("Text", *title)->AddComponent<engine::ui::Text>());
    engine::GameObject* list = DialogNode("List", root);
    auto* display = list->AddComponent<RewardListDisplay>();
    display->iconsTra = engine::Ref<engine::GameObject>(DialogNode("Icons", *list));
    engine::GameObject* tap = DialogNode("Tap", root);
    dialog->tapText = engine::Ref<engine::ui::Text>(tap->AddComponent<engine::ui::Text>());
    // Both classes refer to the same hint: the dialog writes its text, while the list scales the
    // object.
    display->tapText = engine::Ref<engine::GameObject>(tap);
    dialog->display = engine::Ref<RewardListDisplay>(display);
    return dialog;
}

void RewardListDisplayDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate))
        engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void RewardListDisplayDialog::Show() {
    if (auto* t = tapText.Get()) t->text = engine::Localization::Get("ui_tap_to_continue");
    if (auto* t = titleText.Get()) t->text = dialogContext ? dialogContext->Title : std::string();
    FadeBackground(true);
    auto* list = display.Get();
    if (!list) return;
    engine::Ref<RewardListDisplayDialog> self(this);
    // Set before ShowItems, so the close action is in place by the time the list can accept a tap.
    // The reference is tested when called, because the dialog may be gone by then.
    list->onClosed = [self] {
        if (auto* d = self.Get()) d->Close();
    };
    if (!dialogContext) {
        // Without a context the list is still started empty, which makes it ready at once and lets
        // a tap close the dialog.
        list->ShowItems({});
        return;
    }
    list->ShowItems(ItemNames(dialogContext->Items));
    // Each popping view carries the item's icon and count.
    const auto& views = list->Views();
    // ItemNames gives one name per item in order, so view i belongs to item i. This has to come
    // after ShowItems, which creates the views.
    for (size_t i = 0; i < views.size() && i < dialogContext->Items.size(); ++i)
        if (engine::GameObject* view = views[i].Get())
            RewardDisplayItem::Build(view->GetTransform())->SetItem(dialogContext->Items[i]);
}

void RewardListDisplayDialog::FadeBackground(bool in) {
    auto* bg = bgExit.Get();
    if (!bg) return;
    // Fading in starts from fully transparent; fading out starts from whatever alpha the
    // background has.
    if (in) bg->color = {0, 0, 0, 0};
    auto fade = tw::NewSequence();
    fade->Append(tw::DOFade(bg, in ? 0.99f : 0.0f, RewardListDisplay::kFadeTime));
    fade->SetLink(bg->GetGameObject());
    tweens_.push_back(fade);
}

void RewardListDisplayDialog::OnClickNext() {
    auto* list = display.Get();
    // The same test the list makes, repeated here so that a tap the list would ignore starts no
    // fade or shrink either.
    if (!list || !list->Ready() || list->Closing()) return;
    FadeBackground(false);
    // Each item starts shrinking a little after the one before it.
    auto shrink = tw::NewSequence();
    // Starts are 0.05 s apart and each shrink takes 0.3 s. With five items the last runs from 0.2
    // to 0.5 s, ending just as the list's close delay does. A view that is gone takes up no slot.
    float at = 0;
    for (const auto& view : list->Views()) {
        if (!view) continue;
        shrink->Insert(at, tw::DOScale(view->GetTransform(), {0, 0, 0}, kShrinkTime));
        at += kShrinkGap;
    }
    shrink->SetLink(GetGameObject());
    tweens_.push_back(shrink);
    list->ScaleTapHint(0, tw::Ease::InBack);
    if (engine::GameObject* title = titleRoot.Get()) {
        auto scale = tw::DOScale(title->GetTransform(), {0, 0, 0}, kShrinkTime);
        scale->SetEase(tw::Ease::InBack);
        scale->SetLink(title);
    }
    // Closes the dialog after the fade.
    list->OnClickNext();
}
