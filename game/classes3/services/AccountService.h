#pragma once
// The game's facade of the account kit. Least form: the kit's calls are handlers set by the
// account kit's set-up (or tests); without them the stored login is used.
#include <functional>
#include <memory>

#include "engine/tasks/Task.h"

struct LoginUserInfo;

class AccountService {
public:
    using LoginHandler = std::function<engine::Task<std::shared_ptr<LoginUserInfo>>()>;
    using DeleteHandler = std::function<engine::Task<bool>()>;
    static inline LoginHandler loginHandler;
    static inline DeleteHandler deleteHandler;

    // The user record of the launch login, or none.
    static engine::Task<std::shared_ptr<LoginUserInfo>> AccountLogin();
    static engine::Task<bool> DeleteAccount();
    static void Logout(int reason);
};
