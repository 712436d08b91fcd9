#pragma once
// The current login of the account kit. Least form: the record in memory.
#include <cstdint>
#include <memory>
#include <string>

struct LoginUserInfo {
    int32_t userId = 0;
    std::string token;
};

class LoginHelper {
public:
    // The logged-in player's id; 0 without a login.
    static int32_t GetUserId();
    static bool IsSelf(int32_t userId);
    static std::shared_ptr<LoginUserInfo> GetLoginUserInfo();
    // Stores the record as the current login (none: logged out).
    static void SaveUserInfo(std::shared_ptr<LoginUserInfo> info);
};
