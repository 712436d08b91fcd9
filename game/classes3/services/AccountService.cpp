/*
 * Uses an installed handler when there is one; otherwise login completes with the stored record
 * and deletion reports false. Logout stores a null record.
 */
#include "game/classes3/services/AccountService.h"

#include "platform/account/LoginHelper.h"

engine::Task<std::shared_ptr<LoginUserInfo>> AccountService::AccountLogin() {
    if (loginHandler) co_return co_await loginHandler();
    co_return LoginHelper::GetLoginUserInfo();
}

engine::Task<bool> AccountService::DeleteAccount() {
    if (deleteHandler) co_return co_await deleteHandler();
    co_return false;
}

void AccountService::Logout(int) { LoginHelper::SaveUserInfo(nullptr); }
