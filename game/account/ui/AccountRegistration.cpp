#include "game/account/AccountRegistration.h"

#include "game/account/AccountService.h"
#include "game/account/ui/LoginGroupDialog.h"
#include "game/app/ui/LoginSequence.h"

void RegisterAccount() {
    auto& hooks = LoginSequence::hooks();
    hooks.accountStartup = &AccountService::Startup;
    hooks.accountLogin = &AccountService::AccountLogin;
    hooks.logout = &AccountService::Logout;
    hooks.deleteAccount = &AccountService::DeleteAccount;
    hooks.showLoginGroup = &LoginGroupDialog::ShowLoginGroup;
}
