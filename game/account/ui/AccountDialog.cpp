/*
 * Shows the logged-in player's id with the bind rows, and leads from there to log-out or deletion.
 * Deletion passes through two further dialogs: the first compares the typed id with the logged-in
 * one, the second starts the deletion on confirm. The three are joined by the static StartLogOut
 * and StartDeletion functions and by the current login, which is read afresh at each step rather
 * than passed along. The templates must be registered before a dialog is shown, which Open takes
 * care of.
 */
#include "game/account/ui/AccountDialog.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/net/Reachability.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/ui/LoginSequence.h"
#include "game/phone/PhoneService.h"
#include "game/account/ui/LoginPanel.h"
#include "platform/account/LoginHelper.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

// Log-out is a task nobody here waits for, so it is let go with Forget. Both starters are
// replaceable and are tested for empty before they are called.
std::function<void()> AccountDialog::StartLogOut = [] { LoginSequence::DoLogOut().Forget(); };
std::function<void()> AccountDialog::StartDeletion = [] { LoginSequence::DeleteAccount(); };

using Vantor::Framework::Account::Core::LoginHelper;

namespace {
// User 12345 is displayed as "ID:12345"; the deletion check compares against the bare number,
// without this prefix.
std::string IdText(int64_t id) { return engine::Format("ID:{0}", id); }
}  // namespace

AccountDialog* AccountDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<AccountDialog>();
    d->loginPanel = LoginPanel::Build(*root);
    d->userId = engine::GameObject::Create("userId", root->GetTransform())->AddComponent<engine::ui::Text>();
    d->bottomPanel = engine::GameObject::Create("bottomPanel", root->GetTransform());
    // Log-out and delete are children of bottomPanel so that Show can hide the pair with one
    // switch; the close button hangs on the root and stays.
    ui::AddButton(*d->bottomPanel, "LogOut", d, &AccountDialog::OnLogOutClick);
    ui::AddButton(*d->bottomPanel, "Delete", d, &AccountDialog::OnDeleteClick);
    ui::AddButton(*root, "Close", d, &AccountDialog::Close);
    return d;
}

void AccountDialog::RegisterTemplates() {
    auto reg = [](const char* name, void (*build)(engine::GameObject&)) {
        // The check by name lets Open call this on each opening without registering a template
        // twice.
        if (!engine::Template::IsRegistered(name)) engine::Template::Register(name, build);
    };
    reg(kTemplate, [](engine::GameObject& root) { Build(&root); });
    reg(AccountDeleteDialog::kTemplate, [](engine::GameObject& root) { AccountDeleteDialog::Build(&root); });
    reg(AccountDeleteConfirmDialog::kTemplate, [](engine::GameObject& root) { AccountDeleteConfirmDialog::Build(&root); });
}

AccountDialog* AccountDialog::Open(AccountDialogMode mode, std::function<void()> onClose) {
    RegisterTemplates();
    auto context = std::make_shared<AccountContext>();
    context->Mode = mode;
    context->OnClose = std::move(onClose);
    return DialogUtil::ShowDialog<AccountDialog>(context, DialogShowOption::kStack);
}

void AccountDialog::Show() {
    if (loginPanel) loginPanel->Init();
    // A dialog shown without a context counts as Bind mode, so log-out and delete are visible;
    // Tips mode hides them.
    const bool bind = !dialogContext || dialogContext->Mode == AccountDialogMode::Bind;
    if (bottomPanel) bottomPanel->SetActive(bind);
    auto login = LoginHelper::GetLoginUserInfo();
    if (userId) userId->text = login ? IdText(login->userId) : std::string();
}

// Being offline is checked first, so the player keeps the dialog and gets a tip. Once online, the
// phone is hidden and the dialog closed before the log-out begins.
void AccountDialog::OnLogOutClick() {
    if (!engine::Reachability::IsReachable()) {
        TipManager::ShowTip(engine::Localization::Get("LoginFailMsg"));
        return;
    }
    PhoneService::Instance().HidePhone(nullptr, true);
    Close();
    if (StartLogOut) StartLogOut();
}

void AccountDialog::OnDeleteClick() { DialogUtil::ShowDialog<AccountDeleteDialog>(nullptr, DialogShowOption::kStack); }

void AccountDialog::Close() {
    // The context is kept in a local so that OnClose can still be reached after the base class has
    // closed the dialog. The callback therefore runs last, also when closing is part of a log-out.
    auto context = dialogContext;
    Dialog<AccountContext>::Close();
    if (context && context->OnClose) context->OnClose();
}

AccountDeleteDialog* AccountDeleteDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<AccountDeleteDialog>();
    d->inputFrame = engine::GameObject::Create("inputFrame", root->GetTransform())->AddComponent<engine::ui::InputField>();
    d->userIdText = engine::GameObject::Create("userIdText", root->GetTransform())->AddComponent<engine::ui::Text>();
    ui::AddButton(*root, "Delete", d, &AccountDeleteDialog::OnDeleteClick);
    ui::AddButton(*root, "Close", d, &AccountDeleteDialog::Close);
    return d;
}

void AccountDeleteDialog::Show() {
    auto login = LoginHelper::GetLoginUserInfo();
    if (!userIdText) return;
    // With nobody logged in the id text is hidden instead of showing an old or blank id.
    userIdText->GetGameObject()->SetActive(login != nullptr);
    if (login) userIdText->text = IdText(login->userId);
}

void AccountDeleteDialog::OnDeleteClick() {
    auto login = LoginHelper::GetLoginUserInfo();
    const std::string typed = inputFrame ? inputFrame->text() : std::string();
    // The match is exact: for user 12345 only "12345" passes, while "ID:12345", "012345" or a
    // trailing space brings the error tip. No login or a missing input field ends at the same tip,
    // and the dialog stays open for another try.
    if (login && typed == std::to_string(login->userId)) {
        Close();
        DialogUtil::ShowDialog<AccountDeleteConfirmDialog>(nullptr, DialogShowOption::kStack);
        return;
    }
    TipManager::ShowTip(engine::Localization::Get("Account_Delete_IDError"));
}

// Last step of deletion; the dialog is closed first so that it is not left over the login
// sequence's own work.
void AccountDeleteConfirmDialog::OnConfirmClick() {
    Close();
    if (AccountDialog::StartDeletion) AccountDialog::StartDeletion();
}

AccountDeleteConfirmDialog* AccountDeleteConfirmDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<AccountDeleteConfirmDialog>();
    ui::AddButton(*root, "Confirm", d, &AccountDeleteConfirmDialog::OnConfirmClick);
    ui::AddButton(*root, "Cancel", d, &AccountDeleteConfirmDialog::Close);
    return d;
}
