#pragma once
// Message boxes: the common message dialog (a toast over what is open) and the login-failure
// dialog, both showing a title, a message and up to two buttons from a CommonMsgContext.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class CommonMsgContext : public DialogContext {
public:
    std::string Title;
    std::string Message;
    std::string ConfirmText;
    std::string CancelText;
    std::function<void()> OnConfirm;
    std::function<void()> OnCancel;
    bool ShowCloseButton = false;
};

// The widgets of a message box; either button closes the box, then runs its action.
class MsgBoxDialog : public Dialog<CommonMsgContext> {
public:
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Button> confirmButton;
    engine::Ref<engine::ui::Text> confirmText;
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Text> cancelText;
    engine::Ref<engine::ui::Button> closeButton;

    void OnConfirmClick();
    void OnCancelClick();

protected:
    void Show() override;
};

class CommonMsgDialog : public MsgBoxDialog {
public:
    // Opens the box as a toast; none when the dialog cannot be loaded.
    static CommonMsgDialog* Show(CommonMsgContext context);
};

class LoginFailDialog : public MsgBoxDialog {
public:
    static LoginFailDialog* Show(CommonMsgContext context);
};
