#pragma once
// The account kit's records and account kinds, with their JSON forms (keys in declaration order,
// a text never set written as null, every non-ASCII character escaped so the text is 7-bit).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Vantor::Framework::Account::Core {

struct AuthType {
    static constexpr int32_t None = 0;
    static constexpr int32_t Facebook = 1;
    static constexpr int32_t Google = 2;
    static constexpr int32_t AppleId = 3;
    static constexpr int32_t Guest = 4;
    static constexpr int32_t AppleGameCenter = 5;
    static constexpr int32_t Email = 89;
};

}  // namespace Vantor::Framework::Account::Core

namespace Vantor::Framework::Account::Core::Defines {

using Text = std::optional<std::string>;

// One account. Shared by reference between the flows and the login cache, as the kit expects.
struct LoginUserInfo {
    virtual ~LoginUserInfo() = default;
    int32_t userId = 0;
    Text name;
    Text profile;
    Text token;
    int32_t authType = AuthType::Guest;
    std::optional<std::vector<int32_t>> login_auth_types = std::vector<int32_t>{};
};

struct BindUserInfo : LoginUserInfo {
    int32_t thirdStatus = 0;
    bool IsBind() const { return thirdStatus == 1; }
};

using UserInfoRef = std::shared_ptr<LoginUserInfo>;

struct ThirdBindInfo {
    Text id;
    Text name;
    int32_t authType = 0;
    Text email;
    Text credential;
    Text picture;
    Text gameCenter;
    Text ext;
};

struct LoginResult {
    int32_t code = 0;
    Text msg;
    bool successful = false;
    UserInfoRef userInfo;
};

struct BindResult {
    int32_t code = 0;
    Text msg;
    bool isBind = false;
    UserInfoRef userInfo;
};

struct VantorLoginInfo {
    Text email;
    Text code;
};

struct VantorBindInfo {
    Text token;
};

// JSON forms. Reading: missing keys keep the defaults, other keys are ignored; a mistyped value
// or an integer out of the 32-bit range throws engine::FormatException.
void to_json(nlohmann::json& j, const LoginUserInfo& v);   // a BindUserInfo adds "thirdStatus"
void from_json(const nlohmann::json& j, LoginUserInfo& v);
void to_json(nlohmann::json& j, const BindUserInfo& v);
void from_json(const nlohmann::json& j, BindUserInfo& v);
void to_json(nlohmann::json& j, const ThirdBindInfo& v);
void from_json(const nlohmann::json& j, ThirdBindInfo& v);
void to_json(nlohmann::json& j, const VantorLoginInfo& v);
void from_json(const nlohmann::json& j, VantorLoginInfo& v);
void to_json(nlohmann::json& j, const VantorBindInfo& v);
void from_json(const nlohmann::json& j, VantorBindInfo& v);

// Compact JSON text, 7-bit (non-ASCII as \u escapes).
std::string ToJsonText(const LoginUserInfo& v);
std::string ToJsonText(const ThirdBindInfo& v);
std::string ToJsonText(const VantorLoginInfo& v);
// The record of a stored JSON text; nullopt for anything that is not such an object.
std::optional<LoginUserInfo> ParseUserInfo(const std::string& text);

}  // namespace Vantor::Framework::Account::Core::Defines
