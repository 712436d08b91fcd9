#pragma once
// The store of the current login (least form: in memory).
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Framework::Account::Core {

struct LoginUserInfo {
    int32_t userId = 0;
    std::string token;
};

class LoginHelper {
public:
    static bool IsLogin() { return user_ != nullptr; }
    static std::shared_ptr<LoginUserInfo> GetLoginUserInfo() { return user_; }
    static void SaveUserInfo(std::shared_ptr<LoginUserInfo> user) { user_ = std::move(user); }
    static void Logout() { user_.reset(); }

private:
    static inline std::shared_ptr<LoginUserInfo> user_;
};

}  // namespace Vantor::Framework::Account::Core
