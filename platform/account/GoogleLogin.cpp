/*
 * Signs the player in through Google Play Games and returns a bind record whose credential is a
 * server auth code. Login activates the platform once, then either requests another code for a
 * player already authenticated or signs out and authenticates anew. Both routes finish in one of
 * the two handlers, and a missing code counts as a failure even when the sign-in itself succeeded.
 * The class has no instances; its only state is the activation flag.
 */
#include "platform/account/GoogleLogin.h"

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/SignIn.h"

namespace Vantor::Framework::Account::Core {

namespace {

// Call it only after authentication, since id and name are read from the current Play Games user.
// Email, picture and the other texts stay unset.
Defines::ThirdBindInfo Record(const std::string& code) {
    Defines::ThirdBindInfo info;
    info.authType = AuthType::Google;
    info.id = engine::GooglePlayGames::UserId();
    info.name = engine::GooglePlayGames::UserDisplayName();
    info.credential = code;
    return info;
}

}  // namespace

std::string GoogleLogin::StatusName(int32_t status) {
    static const char* const kNames[] = {"Success",  "UiSignInRequired",  "DeveloperError",
                                         "NetworkError", "InternalError", "Canceled",
                                         "AlreadyInProgress", "Failed",   "NotAuthenticated"};
    // The position in the table is the status: 5 gives "Canceled", while 9 and -1 fall outside and
    // give "9" and "-1".
    if (status >= 0 && status < int32_t(std::size(kNames))) return kNames[status];
    return std::to_string(status);
}

bool GoogleLogin::IsPlayServicesAvailable() {
    try {
        engine::AndroidJavaClass availability("com.google.android.gms.common.GoogleApiAvailability");
        availability.CallStatic("getInstance");
        const std::string activity = engine::Application::Info().identifier + ".PlayerActivity";
        // Google Play services reports 0 for success; other codes mean missing, outdated or
        // disabled. A Java exception is likewise taken as unavailable.
        return availability.CallStaticAs<int32_t>("isGooglePlayServicesAvailable", activity) == 0;
    } catch (const engine::JavaException&) {
        return false;
    }
}

void GoogleLogin::Activate() {
    // Configuration has to come before activation and is done once per process. The auth code is
    // requested here because Login depends on it.
    if (isActivate) return;
    engine::GooglePlayGames::Configure(/*requestServerAuthCode=*/true, /*forceRefresh=*/false);
    engine::GooglePlayGames::Activate();
    isActivate = true;
}

// The signInType matters only when the player is not yet authenticated. Either handler may be
// null, as in the background link, which passes no failure handler.
void GoogleLogin::Login(SuccessHandler onLoginSuccess, FailHandler onLoginFail, int32_t signInType) {
    Activate();
    if (engine::GooglePlayGames::IsAuthenticated()) {
        engine::Log::Error("GoogleLogin Login IsAuthenticated");
        engine::GooglePlayGames::GetAnotherServerAuthCode([onLoginSuccess, onLoginFail](std::string code) {
            if (code.empty()) {
                // Status 7 is "Failed" in the table, used here because an empty code brings no
                // status of its own.
                engine::Log::Info("GoogleLogin Login failure result:" + StatusName(7));
                if (onLoginFail) onLoginFail(7);
                return;
            }
            Defines::ThirdBindInfo info = Record(code);
            if (onLoginSuccess) onLoginSuccess(info);
            engine::Log::Error("GoogleLogin Login GetAnotherServerAuthCode:");
        });
        return;
    }
    // Clears any leftover session so that the authentication below starts afresh.
    Logout();
    engine::Log::Info("GoogleLogin Login Auth");
    engine::GooglePlayGames::Authenticate(signInType, [onLoginSuccess, onLoginFail](int32_t status) {
        if (status == 0) {
            const std::string code = engine::GooglePlayGames::ServerAuthCode();
            if (code.empty()) {
                // A sign-in without a code cannot be checked by the account service.
                engine::Log::Info("GoogleLogin Login failure result:" + StatusName(7));
                if (onLoginFail) onLoginFail(7);
                return;
            }
            Defines::ThirdBindInfo info = Record(code);
            if (onLoginSuccess) onLoginSuccess(info);
            engine::Log::Error("Google Login Success");
            return;
        }
        engine::Log::Info("GoogleLogin Login failure result:" + StatusName(status));
        if (onLoginFail) onLoginFail(status);
    });
}

void GoogleLogin::Logout() { engine::GooglePlayGames::SignOut(); }

}  // namespace Vantor::Framework::Account::Core
