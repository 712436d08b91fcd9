// The social kit's host hooks come from the game's own services.
#include <gtest/gtest.h>

#include "game/social/DefaultSocialSdkSettings.h"
#include "game/social/DefaultSocialWebsocketImpl.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/RedDotService.h"
#include "game/app/ConditionService.h"
#include "game/app/ServerClock.h"
#include "game/social/SocialStartup.h"
#include "platform/account/LoginHelper.h"

namespace {

using Vantor::Framework::Account::Core::LoginHelper;

// The hooks are static, so InstallHooks has to run before they are read. Each one is then compared
// with the service behind it, not with a fixed answer.
TEST(SocialStartupTest, HooksReadTheGamesServices) {
    SocialStartup::InstallHooks();
    ServerClock::Instance().SetServerTime(1'900'000'000);
    EXPECT_EQ(DefaultSocialSdkSettings::ServerClockNow(), ServerClock::Now());
    // At least, not equal: the clock may have run on since it was set.
    EXPECT_GE(DefaultSocialSdkSettings::ServerClockNow(), 1'900'000'000);

    // Shown is a static list, so tips of earlier tests are cleared before counting.
    TipManager::Reset();
    DefaultSocialSdkSettings::ShowTips("Friend_Add_Success");
    ASSERT_EQ(TipManager::Shown.size(), 1u);
    EXPECT_EQ(TipManager::Shown[0], "Friend_Add_Success");

    // The very same manager object, so red dots set through the kit appear in the game.
    EXPECT_EQ(DefaultSocialSdkSettings::GetRedDotManager(), &RedDotService::Instance().Manager());
    for (int32_t module : {DefaultSocialSdkSettings::ChatModule, DefaultSocialSdkSettings::FriendModule,
                           DefaultSocialSdkSettings::ClanModule})
        EXPECT_EQ(DefaultSocialSdkSettings::IsModuleUnlocked(module),
                  ModuleUnlock::IsModuleUnlocked(static_cast<ModuleType>(module)));
    // No configuration tables: no profiles, no failure.
    EXPECT_NO_THROW(DefaultSocialSdkSettings::GetUserProfiles());

    auto login = std::make_shared<Vantor::Framework::Account::Core::Defines::LoginUserInfo>();
    // The id is a number here and comes back from the host environment as the text "4242".
    login->userId = 4242;
    login->token = "tk-test";
    LoginHelper::SaveUserInfo(login);
    EXPECT_EQ(SocialHostEnvironment::GetLoginUserId(), "4242");
    // Compared with the login helper's own answer, so both must read the same saved login.
    EXPECT_EQ(SocialHostEnvironment::GetLoginToken(), LoginHelper::GetUserToken());
    EXPECT_FALSE(SocialHostEnvironment::GetAppId().empty());
}

}  // namespace
