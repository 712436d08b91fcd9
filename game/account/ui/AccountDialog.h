#pragma once
// The account dialog (the player's id, the bind panel, log-out and delete-account), and the two
// steps of deletion: typing the id shown, then the last confirmation that hands the deletion to
// the login sequence.
#include <functional>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

class LoginPanel;
namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

enum class AccountDialogMode : int32_t { Bind = 0, Tips = 1 };

class AccountContext : public DialogContext {
public:
    AccountDialogMode Mode = AccountDialogMode::Bind;
    std::function<void()> OnClose;
};

class AccountDialog : public Dialog<AccountContext> {
public:
    engine::Ref<LoginPanel> loginPanel;
    engine::Ref<engine::ui::Text> userId;
    engine::Ref<engine::GameObject> bottomPanel;

    // The login sequence's log-out and account deletion, started in the background.
    static std::function<void()> StartLogOut;
    static std::function<void()> StartDeletion;

    static constexpr const char* kTemplate = "Dialog/AccountDialog";
    // The bind rows, the id, the log-out and delete buttons under `bottomPanel`, and the close.
    static AccountDialog* Build(engine::GameObject* root);
    // Registers the account dialog and the two deletion dialogs unless they are.
    static void RegisterTemplates();
    static AccountDialog* Open(AccountDialogMode mode, std::function<void()> onClose = nullptr);

    void OnLogOutClick();
    void OnDeleteClick();
    void Close() override;

protected:
    void Show() override;
};

class AccountDeleteDialog : public Dialog<> {
public:
    engine::Ref<engine::ui::InputField> inputFrame;
    engine::Ref<engine::ui::Text> userIdText;

    static constexpr const char* kTemplate = "Dialog/AccountDeleteDialog";
    // The id input and text, the delete and close buttons.
    static AccountDeleteDialog* Build(engine::GameObject* root);
    void OnDeleteClick();

protected:
    void Show() override;
};

class AccountDeleteConfirmDialog : public Dialog<> {
public:
    static constexpr const char* kTemplate = "Dialog/AccountDeleteConfirmDialog";
    // The confirm and cancel buttons.
    static AccountDeleteConfirmDialog* Build(engine::GameObject* root);
    void OnConfirmClick();
};
