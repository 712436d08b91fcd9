#include "game/views/common/CommonMsgDialog.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->GetGameObject()->SetActive(shown);
}
}  // namespace

void MsgBoxDialog::Show() {
    if (!dialogContext) return;
    const CommonMsgContext& c = *dialogContext;
    SetText(titleText, c.Title);
    SetText(messageText, c.Message);
    SetText(confirmText, c.ConfirmText);
    SetText(cancelText, c.CancelText);
    ShowButton(confirmButton, !c.ConfirmText.empty());
    ShowButton(cancelButton, !c.CancelText.empty());
    ShowButton(closeButton, c.ShowCloseButton);
    if (confirmButton) {
        confirmButton->onClick.Clear();
        confirmButton->onClick += engine::Delegate<void()>(this, &MsgBoxDialog::OnConfirmClick);
    }
    if (cancelButton) {
        cancelButton->onClick.Clear();
        cancelButton->onClick += engine::Delegate<void()>(this, &MsgBoxDialog::OnCancelClick);
    }
    if (closeButton) {
        closeButton->onClick.Clear();
        closeButton->onClick += engine::Delegate<void()>(this, &MsgBoxDialog::OnCancelClick);
    }
}

void MsgBoxDialog::OnConfirmClick() {
    auto context = dialogContext;
    Close();
    if (context && context->OnConfirm) context->OnConfirm();
}

void MsgBoxDialog::OnCancelClick() {
    auto context = dialogContext;
    Close();
    if (context && context->OnCancel) context->OnCancel();
}

CommonMsgDialog* CommonMsgDialog::Show(CommonMsgContext context) {
    return DialogUtil::ShowDialog<CommonMsgDialog>(std::make_shared<CommonMsgContext>(std::move(context)),
                                                   DialogShowOption::kToast);
}

LoginFailDialog* LoginFailDialog::Show(CommonMsgContext context) {
    return DialogUtil::ShowDialog<LoginFailDialog>(std::make_shared<CommonMsgContext>(std::move(context)),
                                                   DialogShowOption::kStack);
}
