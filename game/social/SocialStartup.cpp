/*
 * Plugs the game's services into the social kit and starts the kit when the home is entered.
 * InstallHooks only stores callbacks; OnEnterHome then runs the kit's two set-up steps.
 */
#include "game/social/SocialStartup.h"

#include "game/social/DefaultSocialSdkSettings.h"
#include "game/social/DefaultSocialWebsocketImpl.h"
#include "game/kit/Toast.h"
#include "game/app/RedDotService.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "model/SocialMail.h"
#include "platform/PlatformAPI.h"
#include "platform/account/LoginHelper.h"

using Vantor::Framework::Account::Core::LoginHelper;

// The callbacks capture nothing and look up their service when called, so the kit gets current
// values, such as the login token of that moment, and not those at installation.
void SocialStartup::InstallHooks() {
    DefaultSocialSdkSettings::ServerClockNow = [] { return ServerClock::Now(); };
    DefaultSocialSdkSettings::ShowTips = [](const std::string& text) { Toast::Show(text); };
    DefaultSocialSdkSettings::GetUserProfiles = [] {
        std::vector<std::string> profiles;
        auto tables = GameData::ConfigPtr();
        // The configuration tables, the account entry and single list entries may each be null;
        // the kit then gets an empty or shorter list.
        auto ctrl = tables ? tables->accountCtrl() : nullptr;
        if (ctrl)
            for (const auto& info : ctrl->userProfileList)
                if (info) profiles.push_back(info->profile);
        return profiles;
    };
    DefaultSocialSdkSettings::GetRedDotManager = [] { return &RedDotService::Instance().Manager(); };
    DefaultSocialSdkSettings::IsModuleUnlocked = [](int32_t module) {
        return ModuleUnlock::IsModuleUnlocked(static_cast<ModuleType>(module));
    };
    SocialHostEnvironment::GetLoginToken = [] { return LoginHelper::GetUserToken(); };
    SocialHostEnvironment::GetLoginUserId = [] { return LoginHelper::GetUserId(); };
    SocialHostEnvironment::GetAppId = [] { return Com::Vantor::Platform::PlatformAPI::API().GetAppId(); };
    SocialHostEnvironment::GetHttpHeader = [] {
        return Com::Vantor::Platform::PlatformAPI::API().GetHttpHeader().value_or("");
    };
}

void SocialStartup::OnEnterHome(std::function<void()> onConnected, const std::function<void()>& beforeConnect) {
    DefaultSocialSdkSettings::PreSetup();
    // The place between the two steps matters: PreSetup has opened the database, and Setup has not
    // begun to connect. An empty callback is skipped, since calling an empty std::function throws.
    if (beforeConnect) beforeConnect();
    DefaultSocialSdkSettings::Setup(nullptr, std::move(onConnected));
}
