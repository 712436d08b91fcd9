/*
 * Fills a message box from its context and routes the clicks back to the context's callbacks. A
 * button click closes the box first, unless the context says to keep it open, and then runs its
 * action, so OnClosed comes before OnConfirm or OnCancel. The common box opens as a toast, the
 * login failure box on the dialog stack.
 */
#include "game/views/common/CommonMsgDialog.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/DialogUtil.h"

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
    // Each value is one vertical bit plus one horizontal bit: 514 = 512 + 2 is middle centre. Any
    // other combination returns false and leaves the caller's anchor unset, so the text keeps its
    // alignment.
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
    return false;
}
}  // namespace

void MsgBoxDialog::Show() {
    if (!dialogContext) return;
    closedReported_ = false;
    const CommonMsgContext& c = *dialogContext;
    SetText(titleText, c.Title);
    SetText(messageText, c.Message);
    if (engine::ui::TextAnchor anchor; messageText && AnchorOf(c.Alignment, anchor)) messageText->alignment = anchor;
    // A sorting order of -1 keeps the canvas's own order.
    if (canvas && c.SortingOrder != -1) canvas->sortingOrder = c.SortingOrder;
    SetText(confirmText, c.ConfirmText);
    SetText(cancelText, c.CancelText);
    // An empty label hides the whole button, so a box without CancelText has no cancel button.
    ShowButton(confirmButton, !c.ConfirmText.empty());
    ShowButton(cancelButton, !c.CancelText.empty());
    ShowButton(closeButton, c.ShowCloseButton);
    if (confirmButton) {
        // Cleared before binding, so showing the same box again does not run a click twice.
        confirmButton->onClick.Clear();
        confirmButton->onClick += engine::Delegate<void()>(this, &MsgBoxDialog::OnConfirmClick);
    }
    if (cancelButton) {
        cancelButton->onClick.Clear();
        cancelButton->onClick += engine::Delegate<void()>(this, &MsgBoxDialog::OnCancelClick);
    }
    if (closeButton) {
        closeButton->onClick.Clear();
        closeButton->onClick += engine::Delegate<void()>(this, &MsgBoxDialog::OnCloseClick);
    }
}

void MsgBoxDialog::OnConfirmClick() {
    // The local copy keeps the context at hand for the action, whatever Close does to the member.
    // Without a context the click just closes the box.
    auto context = dialogContext;
    if (!context || context->CloseOnConfirm) Close();
    if (context && context->OnConfirm) context->OnConfirm();
}

void MsgBoxDialog::OnCancelClick() {
    auto context = dialogContext;
    if (!context || context->CloseOnCancel) Close();
    if (context && context->OnCancel) context->OnCancel();
}

void MsgBoxDialog::OnCloseClick() {
    auto context = dialogContext;
    Close();
    if (context && context->OnCloseButton) context->OnCloseButton();
}

void MsgBoxDialog::OnEmptyClick() {
    // A click beside the box counts as cancel, even when only the close button is shown. A box
    // with neither button ignores it and has to be answered.
    if (dialogContext && (dialogContext->ShowCloseButton || !dialogContext->CancelText.empty())) OnCancelClick();
}

void MsgBoxDialog::Close() {
    auto context = dialogContext;
    Dialog<CommonMsgContext>::Close();
    if (!context || closedReported_) return;
    // Set before the callback, so a Close called from inside OnClosed does not report a second
    // time. Show resets it.
    closedReported_ = true;
    if (context->OnClosed) context->OnClosed();
}

CommonMsgDialog* CommonMsgDialog::Show(CommonMsgContext context) {
    return DialogUtil::ShowDialog<CommonMsgDialog>(std::make_shared<CommonMsgContext>(std::move(context)),
                                                   DialogShowOption::kToast);
}

LoginFailDialog* LoginFailDialog::Show(CommonMsgContext context) {
    return DialogUtil::ShowDialog<LoginFailDialog>(std::make_shared<CommonMsgContext>(std::move(context)),
                                                   DialogShowOption::kStack);
}
