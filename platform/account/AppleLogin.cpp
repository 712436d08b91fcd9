/*
 * Turns what two sign-in components deliver into a ThirdBindInfo or an error text for the
 * listener. AppleAccountLogin holds a scene object from Login until a result arrives, or until it
 * is destroyed itself. GameCenterVerify is a single shared object with one pair of callbacks,
 * which Login replaces and a result clears.
 */
#include "platform/account/AppleLogin.h"

#include <nlohmann/json.hpp>

#include "network/http/HttpClient.h"

namespace Vantor::Framework::Account::Core {

void AppleAccountLogin::Login() {
    InitSignInWithApple();
    // The component's native login does nothing on this platform: no callback comes.
}

void AppleAccountLogin::InitSignInWithApple() {
    // Clearing first means a repeated Login replaces the scene object instead of leaving two.
    ClearSignInWithApple();
    signInWithApple_ = engine::GameObject::Create("SignInWithApple");
}

void AppleAccountLogin::ClearSignInWithApple() {
    if (signInWithApple_) engine::DestroyImmediate(signInWithApple_.Get());
    signInWithApple_ = nullptr;
}

void AppleAccountLogin::OnLogin(const AppleLoginResult& result) {
    if (result.error) {
        const std::string text = "Errors occurred: " + *result.error;
        // The object goes before the listener is called, so a listener that starts Login again
        // keeps its new object. The other result paths use the same order.
        ClearSignInWithApple();
        if (OnLoginFail) OnLoginFail(text);
        return;
    }
    Defines::ThirdBindInfo info;
    info.authType = AuthType::AppleId;
    info.id = result.userId;
    info.name = result.displayName;
    info.email = result.email;
    info.credential = result.identityToken;
    ClearSignInWithApple();
    if (OnLoginSuccess) OnLoginSuccess(info);
}

void AppleAccountLogin::NotifySuccess(const Defines::ThirdBindInfo& info) {
    ClearSignInWithApple();
    if (OnLoginSuccess) OnLoginSuccess(info);
}

void AppleAccountLogin::NotifyError(const std::string& text) {
    ClearSignInWithApple();
    if (OnLoginFail) OnLoginFail(text);
}

GameCenterVerify& GameCenterVerify::Instance() {
    static GameCenterVerify instance;
    return instance;
}

void GameCenterVerify::MyReset() {
    onLoginSuccess = nullptr;
    onLoginFail = nullptr;
}

// A new call drops the earlier pair without calling it, so only the latest caller gets an answer.
void GameCenterVerify::Login(std::function<void(const Defines::ThirdBindInfo&)> success,
                             std::function<void(const std::string&)> fail) {
    MyReset();
    onLoginSuccess = std::move(success);
    onLoginFail = std::move(fail);
}

void GameCenterVerify::GameCenterVerifySuccess(const std::string& jsonStr) {
    ParseVerifyResult(jsonStr);
    MyReset();
}

void GameCenterVerify::ParseVerifyResult(const std::string& jsonStr) {
    // No success callback means no login is waiting, so a late or repeated result is dropped
    // without an error.
    if (!onLoginSuccess) return;
    auto fail = [this](const std::string& why) {
        if (onLoginFail) onLoginFail(why);
    };
    if (jsonStr.empty()) return fail("Game Center verification result is empty");
    nlohmann::json j;
    try {
        // A parse failure is caught and becomes a call to onLoginFail, so bad text does not throw
        // out of this entry point.
        j = Network::Http::Core::ParseJsonBounded(jsonStr);
    } catch (const std::exception&) {
        return fail("Game Center verification result is not JSON");
    }
    Defines::ThirdBindInfo info;
    info.authType = AuthType::AppleGameCenter;
    if (j.is_object()) {
        // A key that is missing or not a string gives no value instead of failing:
        // {"id":"a","name":5} succeeds with id "a" and no name.
        auto text = [&j](const char* key) -> Defines::Text {
            auto it = j.find(key);
            if (it == j.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        info.id = text("id");
        info.name = text("name");
        info.credential = text("v1");
        info.gameCenter = text("v2");
    } else if (!j.is_null()) {
        return fail("Game Center verification result is not an object");
    }
    onLoginSuccess(info);
}

void GameCenterVerify::GameCenterVerifyFailure(const std::string& errorMsg) {
    // The callback runs before MyReset, which would otherwise have emptied it.
    if (onLoginFail) onLoginFail(errorMsg);
    MyReset();
}

}  // namespace Vantor::Framework::Account::Core
