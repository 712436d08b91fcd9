/*
 * Keeps the current login and the guest account, both as JSON text passed through ProtectedStore.
 * The current login lives in the preferences under PREF_KEY and is cached in State after the first
 * successful read or save; the guest account lives in a file and is read again on each request.
 * The signatures become part of the preference key and of the folder name, so SetSignatures
 * belongs before the first login read: a cached record is returned without looking at the key.
 */
#include "platform/account/LoginHelper.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/ProtectedStore.h"
#include "platform/account/AppleLogin.h"
#include "platform/account/GoogleLogin.h"

namespace Vantor::Framework::Account::Core {

using Defines::LoginUserInfo;
using Defines::UserInfoRef;
using engine::ProtectedStore;

Defines::UserInfoRef LoginHelper::LinkUser;

namespace {

// The state shared by LoginHelper's static methods. A null cache means that no login has been
// loaded yet or that none exists; GetLoginUserInfo then looks in the preferences.
struct State {
    std::string signatures;
    std::optional<std::string> guestPath;
    std::string guestFolder;  // the data folder guestPath was made in
    UserInfoRef cache;
};
State& S() {
    // Created on first use, so it does not depend on the order in which static objects of
    // different source files are initialised.
    static State s;
    return s;
}

// Opens a stored text: the record, or none (with the reason logged, never the content).
std::optional<LoginUserInfo> ReadRecord(const ProtectedStore::Opened& opened, const std::string& slot,
                                        bool& corrupt) {
    // Tells a damaged record from a missing one, as both return none. The guest reader moves a
    // damaged file away; the login reader ignores the flag.
    corrupt = false;
    switch (opened.form) {
        case ProtectedStore::Form::Absent:
            return std::nullopt;
        case ProtectedStore::Form::Failed:
            corrupt = true;
            return std::nullopt;
        case ProtectedStore::Form::Plain:
        case ProtectedStore::Form::Protected:
            break;
    }
    auto record = Defines::ParseUserInfo(opened.value);
    if (!record) {
        corrupt = true;
        engine::Log::Warning("Stored login '" + slot + "' is not a login record; it reads as absent.");
    }
    return record;
}

// Renames to the first free name: if ".corrupt-1" exists, the file becomes ".corrupt-2". With all
// 999 names taken it stays where it is.
void SetAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (engine::File::Exists(aside)) continue;
        try {
            engine::File::Move(path, aside);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
        // Also reached after a failed move, so only one move is tried and one error logged.
        return;
    }
}

}  // namespace

// With signatures "A" the login key becomes kPrefKey plus "_A" and the folder "LoginUserInfoA".
// The guest file stays in the folder it was first given, as long as the data folder is the same.
void LoginHelper::SetSignatures(const std::string& signatures) {
    GuestUserInfoPath();  // fixed before the first signatures
    S().signatures = signatures;
}

std::string LoginHelper::PREF_KEY() {
    return S().signatures.empty() ? std::string(kPrefKey) : std::string(kPrefKey) + "_" + S().signatures;
}

std::string LoginHelper::UserInfoDirPath() {
    return engine::Paths::PersistentDataPath() + "/LoginUserInfo" + S().signatures;
}

// The reference points into State, so a change of data folder or a Reset invalidates what it
// showed; copy the string to keep it.
const std::string& LoginHelper::GuestUserInfoPath() {
    // Fixed at first use in each data folder: an earlier folder's path would read another's guest.
    if (!S().guestPath || S().guestFolder != engine::Paths::PersistentDataPath()) {
        S().guestFolder = engine::Paths::PersistentDataPath();
        S().guestPath = UserInfoDirPath() + "/UserInfo_Guest";
    }
    return *S().guestPath;
}

// Returns the cached object itself, not a copy. While no login is found nothing is cached, so each
// call reads the preferences again.
UserInfoRef LoginHelper::GetLoginUserInfo() {
    auto& s = S();
    GuestUserInfoPath();
    if (s.cache) return s.cache;
    const std::string key = PREF_KEY();
    bool corrupt = false;
    auto record = ReadRecord(ProtectedStore::GetString(engine::Prefs::Shared(), key), key, corrupt);
    // A stored record with userId 0 counts as no login.
    if (record && record->userId != 0) s.cache = std::make_shared<LoginUserInfo>(std::move(*record));
    return s.cache;
}

// A null clears the cache only. The stored text remains and the next GetLoginUserInfo reads it
// back; DeleteUserInfo is the call that removes both.
void LoginHelper::SaveUserInfo(const UserInfoRef& userInfo) {
    GuestUserInfoPath();
    // Set before storing, so that a failed store still leaves the player logged in for this run.
    S().cache = userInfo;
    if (!userInfo) return;
    const std::string key = PREF_KEY();
    auto& prefs = engine::Prefs::Shared();
    if (!ProtectedStore::SetString(prefs, key, Defines::ToJsonText(*userInfo))) {
        engine::Log::Error("The login could not be stored protected; it is kept for this run only.");
        return;
    }
    prefs.Save();
}

void LoginHelper::DeleteUserInfo() {
    // Loads the stored login if the cache is empty, so a login not yet read in this run is deleted
    // too. The guest file is not touched.
    if (!GetLoginUserInfo()) return;
    auto& prefs = engine::Prefs::Shared();
    prefs.DeleteKey(PREF_KEY());
    prefs.Save();
    S().cache.reset();
}

UserInfoRef LoginHelper::GetGuestUserInfo() {
    const std::string& path = GuestUserInfoPath();
    bool corrupt = false;
    auto record = ReadRecord(ProtectedStore::ReadFile(path, kGuestSlot), kGuestSlot, corrupt);
    if (corrupt) {
        // Moving the file keeps its bytes; otherwise the next SaveGuestUserInfo would write over
        // them.
        SetAside(path);
        return nullptr;
    }
    if (!record) return nullptr;
    return std::make_shared<LoginUserInfo>(std::move(*record));
}

void LoginHelper::SaveGuestUserInfo(const UserInfoRef& userInfo) {
    if (!userInfo) return;
    if (!ProtectedStore::WriteFile(GuestUserInfoPath(), kGuestSlot, Defines::ToJsonText(*userInfo)))
        engine::Log::Error("The guest account could not be stored.");
}

void LoginHelper::DeleteGuestUserInfo() {
    try {
        engine::File::Delete(GuestUserInfoPath());
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

// AuthType::None asks whether there is a login at all. Other types must be in the record's list,
// and a record without a list answers false.
bool LoginHelper::IsLogin(int32_t authType) {
    auto info = GetLoginUserInfo();
    if (!info) return false;
    if (authType == AuthType::None) return true;
    if (!info->login_auth_types) return false;
    const auto& list = *info->login_auth_types;
    return std::find(list.begin(), list.end(), authType) != list.end();
}

// Looks at the cache only, as do GetUserToken and IsSelf. Until GetLoginUserInfo or SaveUserInfo
// has filled it, the result is empty even if a login is stored.
std::string LoginHelper::GetUserId() { return S().cache ? std::to_string(S().cache->userId) : std::string(); }

std::string LoginHelper::GetUserToken() {
    return S().cache && S().cache->token ? *S().cache->token : std::string();
}

bool LoginHelper::IsSelf(const std::string& userId) { return userId == GetUserId(); }

// Forgets what is in memory, signatures and guest path included; the preferences and the guest
// file stay.
void LoginHelper::Reset() {
    S() = State{};
    LinkUser.reset();
}

// Only Google, Apple ID and Game Center depend on a check of the device. A type not listed here is
// unsupported.
bool AccountExtension::IsPlatformSupported(int32_t authType) {
    switch (authType) {
        case 0:
        case AuthType::Facebook:
        case AuthType::Guest:
        case AuthType::Email:
            return true;
        case AuthType::Google:
            return GoogleLogin::IsPlayServicesAvailable();
        case AuthType::AppleId:
            return AppleAccountLogin::IsSupportSignInWithAppleLogin();
        case AuthType::AppleGameCenter:
            return GameCenterVerify::IsGameCenterAvailable();
        default:
            return false;
    }
}

// Makes the type current and adds it to the list once: type 5 on list [2] gives [2, 5], and a
// later 2 changes authType but not the list. Nothing is saved here.
void AccountExtension::SetAuthType(LoginUserInfo& userInfo, int32_t authType) {
    userInfo.authType = authType;
    if (!userInfo.login_auth_types) userInfo.login_auth_types = std::vector<int32_t>{};
    auto& list = *userInfo.login_auth_types;
    if (std::find(list.begin(), list.end(), authType) == list.end()) list.push_back(authType);
}

}  // namespace Vantor::Framework::Account::Core
