#pragma once
// Facebook sign-in (classic login with a Graph profile request, or limited login). One instance
// serves one sign-in or one logout, and reports at most one outcome.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/account/AccountSettings.h"
#include "platform/account/Defines.h"

namespace Vantor::Framework::Account::Core {

enum class FBLoginType { Classic = 1, Limited = 2 };

class FacebookLogin : public std::enable_shared_from_this<FacebookLogin> {
public:
    static constexpr const char* KEY_ACCESS_TOKEN = "asstkn";
    static const std::vector<std::string> normalPermission;
    static const std::vector<std::string> gamingPermission;

    static std::shared_ptr<FacebookLogin> Create(std::shared_ptr<AccountSettings> settings);

    std::function<void(const Defines::ThirdBindInfo&)> OnLoginSuccess;
    std::function<void(const std::string&)> OnLoginFail;

    void Login();
    void Logout();
    void OnInited() { DoLogin(); }
    void NotifySuccess(const Defines::ThirdBindInfo& info);
    void NotifyError(const std::string& text);

    // The engine's time scale in effect before the library hid the game.
    static void OnHideEngine(std::weak_ptr<FacebookLogin> self, bool isGameShown);

private:
    explicit FacebookLogin(std::shared_ptr<AccountSettings> settings) : settings_(std::move(settings)) {}
    void FBInitCallback();
    void DoLogin();
    void ClassicCallback();
    void RequestProfile();
    // The Graph reply of RequestProfile: the classic sign-in's bind record.
    void HandleProfile(const std::optional<std::map<std::string, std::string>>& reply);
    void LimitedCallback();
    void HandleLimitedProfile();
    std::string Picture(const std::string& userId) const;
    std::string FallbackMail(const std::string& userId) const;

    std::shared_ptr<AccountSettings> settings_;
    bool finished_ = false;
};

}  // namespace Vantor::Framework::Account::Core
