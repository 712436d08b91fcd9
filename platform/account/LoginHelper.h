#pragma once
// The process-wide store of the current login and of the device's guest account.
//
// The login record lives in the shared preferences under PREF_KEY(), the guest record in the file
// GuestUserInfoPath(); both are sealed through engine::ProtectedStore (slot: the key, resp.
// "UserInfo_Guest"). An older plain JSON value is still read and is sealed on its next save. A
// value that cannot be opened reads as absent; a bad guest file is set aside as
// "UserInfo_Guest.corrupt-<n>". Nothing of a record is ever logged. Main thread only.
#include <string>

#include "platform/account/Defines.h"

namespace Vantor::Framework::Account::Core {

class LoginHelper {
public:
    static constexpr const char* kPrefKey = "UserAuth";
    static constexpr const char* kGuestSlot = "UserInfo_Guest";

    static void SetSignatures(const std::string& signatures);
    static std::string PREF_KEY();
    static std::string UserInfoDirPath();
    static const std::string& GuestUserInfoPath();

    static Defines::UserInfoRef GetLoginUserInfo();
    static void SaveUserInfo(const Defines::UserInfoRef& userInfo);
    static void DeleteUserInfo();
    static Defines::UserInfoRef GetGuestUserInfo();
    static void SaveGuestUserInfo(const Defines::UserInfoRef& userInfo);
    static void DeleteGuestUserInfo();
    static bool IsLogin(int32_t authType);
    static std::string GetUserId();
    static std::string GetUserToken();
    static bool IsSelf(const std::string& userId);

    static Defines::UserInfoRef LinkUser;

    // Forgets all process state, as in a new process (the app's restart; tests).
    static void Reset();
};

class AccountExtension {
public:
    static bool IsPlatformSupported(int32_t authType);
    static void SetAuthType(Defines::LoginUserInfo& userInfo, int32_t authType);
};

}  // namespace Vantor::Framework::Account::Core
