#pragma once
// Sign in with Apple and the Game Center verification: neither can complete on this platform
// (both availability tests are false), but their entry points behave as on Apple's.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "platform/account/Defines.h"

namespace Vantor::Framework::Account::Core {

// What the Apple sign-in component delivers.
struct AppleLoginResult {
    std::optional<std::string> error;
    std::string userId, email, displayName, identityToken;
};

class AppleAccountLogin {
public:
    std::function<void(const Defines::ThirdBindInfo&)> OnLoginSuccess;
    std::function<void(const std::string&)> OnLoginFail;

    AppleAccountLogin() = default;
    ~AppleAccountLogin() { ClearSignInWithApple(); }
    AppleAccountLogin(const AppleAccountLogin&) = delete;
    AppleAccountLogin& operator=(const AppleAccountLogin&) = delete;

    static bool IsSupportSignInWithAppleLogin() { return false; }

    void Login();
    // The component's callback.
    void OnLogin(const AppleLoginResult& result);
    void NotifySuccess(const Defines::ThirdBindInfo& info);
    void NotifyError(const std::string& text);
    bool HasComponent() const { return signInWithApple_ != nullptr; }

private:
    void InitSignInWithApple();
    void ClearSignInWithApple();
    // The scene object "SignInWithApple" that carries the sign-in component while one runs.
    engine::Ref<engine::GameObject> signInWithApple_;
};

class GameCenterVerify {
public:
    static GameCenterVerify& Instance();
    static bool IsGameCenterAvailable() { return false; }

    void Login(std::function<void(const Defines::ThirdBindInfo&)> onLoginSuccess,
               std::function<void(const std::string&)> onLoginFail);
    void GameCenterVerifySuccess(const std::string& jsonStr);
    void GameCenterVerifyFailure(const std::string& errorMsg);

    std::function<void(const Defines::ThirdBindInfo&)> onLoginSuccess;
    std::function<void(const std::string&)> onLoginFail;

private:
    void MyReset();
    void ParseVerifyResult(const std::string& jsonStr);
};

}  // namespace Vantor::Framework::Account::Core
