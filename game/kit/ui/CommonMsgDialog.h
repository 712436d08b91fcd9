#pragma once
// Message boxes: the common message dialog (a toast over what is open) and the login-failure
// dialog, both showing a title, a message and up to two buttons from a CommonMsgContext. An empty
// button text hides its button; a tap outside the box is the cancel button when the box has a
// close button or a cancel text, else nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class Canvas;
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
    std::function<void()> OnCloseButton;
    int32_t Alignment = 514;  // of the message: the text alignment options' values (514 centre)
    bool ShowCloseButton = false;
    bool CloseOnConfirm = true;
    bool CloseOnCancel = true;
    std::function<void()> OnClosed;  // after the box closed, whichever way
    int32_t SortingOrder = -1;       // -1 keeps the canvas's order
};

// The message box as a toast over what is open; either button closes the box (unless its context
// keeps it open), then runs its action.
class CommonMsgDialog : public Dialog<CommonMsgContext> {
public:
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Text> titleTxt;
    engine::Ref<engine::ui::Text> msgTxt;
    engine::Ref<engine::ui::Text> btnPositiveTxt;
    engine::Ref<engine::ui::Text> btnNegativeTxt;
    engine::Ref<engine::ui::Button> positiveBtn;
    engine::Ref<engine::ui::Button> negativeBtn;
    engine::Ref<engine::ui::Button> closeBtn;  // may be absent

    static constexpr const char* kTemplate = "Dialog/CommonMsgDialog";

    // Opens the box as a toast (its template registered first unless it is); none when the
    // dialog cannot be loaded.
    static CommonMsgDialog* ShowMessage(CommonMsgContext context);
    // The box's tree: a mask taking taps outside the box, the box with its title, message, two
    // labelled buttons and a close button.
    static CommonMsgDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();
    // The same tree around a box component already on `root`.
    static void BuildLayout(engine::GameObject& root, CommonMsgDialog* box);

    void OnPositiveBtnClick();
    void OnNegativeBtnClick();
    void OnCloseBtnClick();
    // A tap on the area outside the box.
    void OnEmptyClick();
    void Close() override;
    // The back key leaves the box open: only its buttons (or code) close it.
    bool HandleBackEvent() override { return false; }

protected:
    void Show() override;

private:
    bool closedReported_ = false;
};

// The same box in the login flow's own layout.
class LoginFailDialog : public CommonMsgDialog {
public:
    static constexpr const char* kTemplate = "Dialog/LoginFailDialog";
    // Opens the box as a toast (its template registered first unless it is).
    static LoginFailDialog* ShowLoginFail(CommonMsgContext context);
    // The message box's tree (mask, title, message, two labelled buttons, close button).
    static LoginFailDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();
};
