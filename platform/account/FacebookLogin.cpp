/*
 * Carries one Facebook sign-in from SDK initialisation to a bind record. Login initialises the SDK
 * when needed, DoLogin picks the classic or the limited route, and both routes end in
 * NotifySuccess or NotifyError, where the first outcome closes the instance to later ones. The SDK
 * callbacks hold weak pointers, so whoever starts a sign-in must keep the instance alive or its
 * answer is dropped. The time scale saved while the game is hidden is shared by all instances.
 */
#include "platform/account/FacebookLogin.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SignIn.h"
#include "engine/tasks/Waits.h"
#include "platform/account/AccountSDK.h"

namespace Vantor::Framework::Account::Core {

using engine::FacebookSdk;

const std::vector<std::string> FacebookLogin::normalPermission = {"public_profile", "email"};
const std::vector<std::string> FacebookLogin::gamingPermission = {"public_profile", "email", "gaming_profile",
                                                                  "gaming_user_picture"};

namespace {

// The scale to restore when the game is shown again; none while the game is not hidden.
std::optional<float>& SavedScale() {
    // One value for the whole process, because OnHideEngine is static and may be called after its
    // instance has gone.
    static std::optional<float> scale;
    return scale;
}

// Gives the SDK ten seconds after the game reappears to finish initialising, then reports failure.
// The weak pointer is taken by value so that it lives in the coroutine frame, and an instance that
// has already reported ignores the late error.
engine::Task<void> InitFailureAfterShow(std::weak_ptr<FacebookLogin> weak) {
    co_await engine::Delay(10.0);
    if (auto self = weak.lock(); self && !FacebookSdk::IsInitialized())
        self->NotifyError("Failed to Initialize the Facebook SDK!");
}

}  // namespace

std::shared_ptr<FacebookLogin> FacebookLogin::Create(std::shared_ptr<AccountSettings> settings) {
    // The constructor is private, out of reach of make_shared. Shared ownership is required, since
    // weak_from_this would otherwise yield an empty pointer and each callback would do nothing.
    return std::shared_ptr<FacebookLogin>(new FacebookLogin(std::move(settings)));
}

void FacebookLogin::NotifySuccess(const Defines::ThirdBindInfo& info) {
    if (finished_) return;
    // Set before the handler runs, so a handler that leads back here cannot cause a second report.
    finished_ = true;
    if (OnLoginSuccess) OnLoginSuccess(info);
}

void FacebookLogin::NotifyError(const std::string& text) {
    if (finished_) return;
    finished_ = true;
    if (OnLoginFail) OnLoginFail(text);
}

void FacebookLogin::Login() {
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        DoLogin();
        return;
    }
    std::weak_ptr<FacebookLogin> weak = weak_from_this();
    FacebookSdk::Init(
        [weak] {
            if (auto self = weak.lock()) self->FBInitCallback();
        },
        [weak](bool shown) { OnHideEngine(weak, shown); });
}

void FacebookLogin::FBInitCallback() {
    // The callback carries no success flag, so the SDK state has to be asked again.
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        DoLogin();
    } else {
        NotifyError("Failed to Initialize the Facebook SDK!");
    }
}

// Stops game time while the library covers the game and restores it afterwards. With a scale of
// 1.5, hiding saves 1.5 and sets 0, and showing sets 1.5 again and clears the saved value.
void FacebookLogin::OnHideEngine(std::weak_ptr<FacebookLogin> self, bool isGameShown) {
    auto& saved = SavedScale();
    if (!isGameShown) {
        // Saved on the first hide only. A second hide in a row would otherwise record the 0 set
        // below, and the game would stay frozen when shown.
        if (!saved) saved = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.0f);
        return;
    }
    engine::Time::SetTimeScale(saved ? *saved : 1.0f);
    saved.reset();
    InitFailureAfterShow(std::move(self)).Forget();
}

void FacebookLogin::DoLogin() {
    if (!FacebookSdk::IsInitialized()) {
        NotifyError("Facebook SDK is not inited yet!");
        return;
    }
    const auto& permissions = AccountSDK::IsSupportFbGamingLogin() ? gamingPermission : normalPermission;
    // Limited login is the default: classic needs settings, an integrator and its consent.
    const bool classic = settings_ && settings_->integrator && settings_->integrator->FBClassicLoginEnable();
    const std::string nonce = std::to_string(engine::Time::FrameCount());
    std::weak_ptr<FacebookLogin> weak = weak_from_this();
    if (classic) {
        FacebookSdk::LogInWithReadPermissions(permissions, [weak] {
            if (auto self = weak.lock()) self->ClassicCallback();
        });
    } else {
        FacebookSdk::LogInLimited(permissions, nonce, [weak] {
            if (auto self = weak.lock()) self->LimitedCallback();
        });
    }
}

void FacebookLogin::ClassicCallback() {
    // A login that gave no access token cannot be checked by the account service either.
    if (FacebookSdk::IsLoggedIn() && FacebookSdk::CurrentAccessToken())
        RequestProfile();
    else
        NotifyError("key_disconnect_reminder");
}

void FacebookLogin::RequestProfile() {
    std::weak_ptr<FacebookLogin> weak = weak_from_this();
    FacebookSdk::GraphGet("/me?fields=id,first_name,last_name,name,email,picture",
                          [weak](std::optional<std::map<std::string, std::string>> reply) {
                              if (auto self = weak.lock()) self->HandleProfile(reply);
                          });
}

void FacebookLogin::HandleProfile(const std::optional<std::map<std::string, std::string>>& reply) {
    if (!reply) return NotifyError("No IResult!");
    auto token = FacebookSdk::CurrentAccessToken();
    // The id comes from the access token and not from the Graph reply, so id and credential belong
    // to the same login.
    const std::string userId = token ? token->userId : std::string();
    const std::string text = token ? token->credential : std::string();
    if (!text.empty()) {
        auto& prefs = engine::Prefs::Shared();
        // Preferences are written out only if the protected store accepted the token. The limited
        // route stores no token.
        if (engine::ProtectedStore::SetString(prefs, KEY_ACCESS_TOKEN, text)) prefs.Save();
    }
    Defines::ThirdBindInfo info;
    info.authType = AuthType::Facebook;
    info.id = userId;
    auto name = reply->find("name");
    info.name = name != reply->end() ? name->second : userId;
    auto email = reply->find("email");
    info.email = email != reply->end() ? email->second : FallbackMail(userId);
    info.credential = text;
    info.picture = Picture(userId);
    // The ext text records the route taken, "1" for classic and "2" for limited.
    info.ext = std::to_string(int(FBLoginType::Classic));
    NotifySuccess(info);
}

void FacebookLogin::LimitedCallback() {
    if (FacebookSdk::IsLoggedIn())
        HandleLimitedProfile();
    else
        NotifyError("key_disconnect_reminder");
}

// Needs no Graph request, as the SDK already holds the profile. Missing fields show up here as
// empty strings, whereas the classic reply lacks the key.
void FacebookLogin::HandleLimitedProfile() {
    auto profile = FacebookSdk::CurrentProfile();
    if (!profile) return NotifyError("No IResult!");
    Defines::ThirdBindInfo info;
    info.authType = AuthType::Facebook;
    info.id = profile->userId;
    info.name = profile->name.empty() ? profile->userId : profile->name;
    info.email = profile->email.empty() ? FallbackMail(profile->userId) : profile->email;
    info.credential = profile->credential;
    info.picture = Picture(profile->userId);
    info.ext = std::to_string(int(FBLoginType::Limited));
    NotifySuccess(info);
}

// For user 42 the result is the configured base followed by "42/picture?type=large".
std::string FacebookLogin::Picture(const std::string& userId) const {
    return (settings_ ? settings_->graphApiBase : std::string()) + userId + "/picture?type=large";
}

// Stands in when Facebook gives no address: user 42 becomes "fb42" plus the configured suffix.
std::string FacebookLogin::FallbackMail(const std::string& userId) const {
    return "fb" + userId + (settings_ ? settings_->fallbackMailSuffix : std::string());
}

// The SDK must be initialised before it can log out, so an uninitialised one is started first. The
// initialisation callback captures nothing, so the logout still happens if this instance is
// released meanwhile.
void FacebookLogin::Logout() {
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        FacebookSdk::LogOut();
        return;
    }
    std::weak_ptr<FacebookLogin> weak = weak_from_this();
    FacebookSdk::Init(
        [] {
            FacebookSdk::ActivateApp();
            FacebookSdk::LogOut();
        },
        [weak](bool shown) { OnHideEngine(weak, shown); });
}

}  // namespace Vantor::Framework::Account::Core
