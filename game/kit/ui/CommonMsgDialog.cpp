/*
 * Fills a message dialog from its context, turns button taps into the context's callbacks and
 * builds the node tree in code. ShowMessage and ShowLoginFail register their template, wrap the
 * context in a shared pointer and pass it to DialogUtil; Show then writes the texts and binds the
 * buttons. The button handlers end in Close, if the context wants that, which reports OnClosed
 * once per Show.
 */
#include "game/kit/ui/CommonMsgDialog.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace {
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->GetGameObject()->SetActive(shown);
}

// The text alignment options' values (horizontal bits 1, 2, 4; vertical 256, 512, 1024).
bool AnchorOf(int32_t alignment, engine::ui::TextAnchor& anchor) {
    using A = engine::ui::TextAnchor;
    // Each value is one vertical bit plus one horizontal bit: 514 is 512 + 2, so MiddleCenter.
    static constexpr struct {
        int32_t value;
        A anchor;
    } kAnchors[] = {{257, A::UpperLeft},   {258, A::UpperCenter},  {260, A::UpperRight},
                    {513, A::MiddleLeft},  {514, A::MiddleCenter}, {516, A::MiddleRight},
                    {1025, A::LowerLeft},  {1026, A::LowerCenter}, {1028, A::LowerRight}};
    for (const auto& a : kAnchors)
        if (a.value == alignment) {
            anchor = a.anchor;
            return true;
        }
    // Values outside the table, such as 0, leave the anchor untouched, and Show then keeps the
    // label's own alignment.
    return false;
}
}  // namespace

void CommonMsgDialog::Show() {
    if (!dialogContext) return;
    // Reset here so that a dialog shown again can report its closing again.
    closedReported_ = false;
    const CommonMsgContext& c = *dialogContext;
    SetText(titleTxt, c.Title);
    SetText(msgTxt, c.Message);
    if (engine::ui::TextAnchor anchor; msgTxt && AnchorOf(c.Alignment, anchor)) msgTxt->alignment = anchor;
    // A SortingOrder of -1 means keep the canvas's own order.
    if (canvas && c.SortingOrder != -1) canvas->sortingOrder = c.SortingOrder;
    SetText(btnPositiveTxt, c.ConfirmText);
    SetText(btnNegativeTxt, c.CancelText);
    // An empty text hides its button, so a context with just ConfirmText gives a dialog with one
    // choice.
    ShowButton(positiveBtn, !c.ConfirmText.empty());
    ShowButton(negativeBtn, !c.CancelText.empty());
    ShowButton(closeBtn, c.ShowCloseButton);
    if (positiveBtn) {
        // Show may run more than once on the same dialog; without clearing, each run would add a
        // handler and one tap would fire several times. This also removes handlers added from
        // outside.
        positiveBtn->onClick.Clear();
        positiveBtn->onClick += engine::Delegate<void()>(this, &CommonMsgDialog::OnPositiveBtnClick);
    }
    if (negativeBtn) {
        negativeBtn->onClick.Clear();
        negativeBtn->onClick += engine::Delegate<void()>(this, &CommonMsgDialog::OnNegativeBtnClick);
    }
    if (closeBtn) {
        closeBtn->onClick.Clear();
        closeBtn->onClick += engine::Delegate<void()>(this, &CommonMsgDialog::OnCloseBtnClick);
    }
}

void CommonMsgDialog::OnPositiveBtnClick() {
    // The local copy keeps the context and its callbacks alive even if closing the dialog lets go
    // of dialogContext.
    auto context = dialogContext;
    // Closing comes first, so OnClosed runs before OnConfirm. With CloseOnConfirm off the dialog
    // stays open and OnConfirm may run at each tap. A dialog without a context just closes.
    if (!context || context->CloseOnConfirm) Close();
    if (context && context->OnConfirm) context->OnConfirm();
}

void CommonMsgDialog::OnNegativeBtnClick() {
    auto context = dialogContext;
    if (!context || context->CloseOnCancel) Close();
    if (context && context->OnCancel) context->OnCancel();
}

void CommonMsgDialog::OnCloseBtnClick() {
    auto context = dialogContext;
    // Unlike the other two buttons, this one closes whatever the context's CloseOn flags say.
    Close();
    if (context && context->OnCloseButton) context->OnCloseButton();
}

void CommonMsgDialog::OnEmptyClick() {
    // A tap on the mask counts as a cancel, running OnCancel and not OnCloseButton, and it needs a
    // visible way out: with neither a close button nor a cancel text it is ignored, so the user
    // has to confirm.
    if (dialogContext && (dialogContext->ShowCloseButton || !dialogContext->CancelText.empty())) OnNegativeBtnClick();
}

void CommonMsgDialog::Close() {
    // Taken before the base class closes, since OnClosed is still needed afterwards.
    auto context = dialogContext;
    Dialog<CommonMsgContext>::Close();
    if (!context || closedReported_) return;
    // Set before the callback, so that an OnClosed that calls Close again doesn't report a second
    // time.
    closedReported_ = true;
    if (context->OnClosed) context->OnClosed();
}

CommonMsgDialog* CommonMsgDialog::Build(engine::GameObject& root) {
    auto* d = root.AddComponent<CommonMsgDialog>();
    BuildLayout(root, d);
    return d;
}

// Takes the dialog as a base pointer so that LoginFailDialog can share the tree; the caller adds
// its own component first and passes it in.
void CommonMsgDialog::BuildLayout(engine::GameObject& root, CommonMsgDialog* d) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    d->canvas = engine::Ref<engine::ui::Canvas>(root.AddComponent<engine::ui::Canvas>());
    // Covers the whole root, so taps beside the box reach OnEmptyClick. It is bound here because
    // Show rebinds just the three buttons of the box.
    ui::AddButton(root, "Mask", d, &CommonMsgDialog::OnEmptyClick, {1080, 1920});
    auto node = [](const char* name, engine::GameObject& parent, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent.GetTransform());
        go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
        return go;
    };
    engine::GameObject* box = node("Box", root, {800, 600});
    d->titleTxt = engine::Ref<engine::ui::Text>(node("Title", *box, {700, 80})->AddComponent<engine::ui::Text>());
    d->msgTxt = engine::Ref<engine::ui::Text>(node("Message", *box, {700, 300})->AddComponent<engine::ui::Text>());
    // Creates a button with a text node of the same size and stores that text through the label
    // reference, so Show can write the caption.
    auto button = [&](const char* name, engine::Ref<engine::ui::Text>& label) {
        engine::ui::Button* b = ui::AddButton(*box, name, {300, 100});
        label = engine::Ref<engine::ui::Text>(node("Text", *b->GetGameObject(), {300, 100})->AddComponent<engine::ui::Text>());
        return engine::Ref<engine::ui::Button>(b);
    };
    // Show binds the three buttons to their handlers.
    d->positiveBtn = button("Positive", d->btnPositiveTxt);
    d->negativeBtn = button("Negative", d->btnNegativeTxt);
    d->closeBtn = engine::Ref<engine::ui::Button>(ui::AddButton(*box, "Close", {80, 80}));
}

void CommonMsgDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

CommonMsgDialog* CommonMsgDialog::ShowMessage(CommonMsgContext context) {
    RegisterTemplate();
    // The context is moved into shared ownership, which lets a handler hold on to it while the
    // dialog closes.
    return DialogUtil::ShowDialog<CommonMsgDialog>(std::make_shared<CommonMsgContext>(std::move(context)),
                                                   DialogShowOption::kToast);
}

// Differs from the base Build in the component it adds; layout, handlers and closing rules are the
// shared ones.
LoginFailDialog* LoginFailDialog::Build(engine::GameObject& root) {
    auto* d = root.AddComponent<LoginFailDialog>();
    BuildLayout(root, d);
    return d;
}

void LoginFailDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

LoginFailDialog* LoginFailDialog::ShowLoginFail(CommonMsgContext context) {
    RegisterTemplate();
    return DialogUtil::ShowDialog<LoginFailDialog>(std::make_shared<CommonMsgContext>(std::move(context)),
                                                   DialogShowOption::kToast);
}
