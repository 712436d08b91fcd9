#pragma once
// Per-user stored settings (least form): keys are "<user id>/<key>" in the app's stored settings.
#include <cstdint>
#include <string>
#include <string_view>

class UserStorage {
public:
    // The signed-in player's user id; set by the login.
    static void SetUserId(std::string userId);
    static const std::string& UserId();

    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);

private:
    static std::string FullKey(std::string_view key);
};
