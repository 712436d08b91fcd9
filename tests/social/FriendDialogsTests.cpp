// The phone's friend apps as a player reaches them: the phone's friend app opens the friend list,
// whose buttons stack the applications and the recommendations (each at most once), and a
// friend's row opens the player info dialog over that friend.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "game/app/ConditionService.h"
#include "game/app/GameData.h"
#include "game/phone/PhoneService.h"
#include "game/phone/ui/PhoneTemplates.h"
#include "game/social/ui/FriendApplicationPanel.h"
#include "game/social/ui/FriendDialogs.h"
#include "game/social/ui/FriendsPanel.h"
#include "model/Social.h"
#include "social/SocialStoreFixture.h"
#include "social/friend/LocalFriend.h"
#include "tests/ui/TapButton.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using namespace social_test;
using engine::GameObject;

class FriendDialogsTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        GameData::Reset();
        NewPlayer();
        auto config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        config->friendLimit = 50;
        sdk::SocialSdk::GetClanConfig = [config] { return config; };
        PhoneService::Instance().Reset();
        PhoneAppRegistry::Reset();
        FriendDialogs::Register();
        PhoneTemplates::RegisterTypes();
        PlayerInfoDialog::RegisterTemplate();
    }
    void TearDown() override {
        DialogUtil::CloseAll();
        PhoneService::Instance().Reset();
        sdk::SocialSdk::GetClanConfig = nullptr;
        GameData::Reset();
        SocialStoreFixture::TearDown();
    }
    static PhoneDialogStack& Stack() { return PhoneService::Instance().dialogStack; }
    template <class D>
    static int Count() {
        int n = 0;
        for (auto& d : Stack().dialogs) n += dynamic_cast<D*>(d.Get()) != nullptr;
        return n;
    }
    static PlayerInfoDialog* InfoShown() {
        for (DialogBase* d : DialogUtil::Stack())
            if (auto* info = dynamic_cast<PlayerInfoDialog*>(d)) return info;
        return nullptr;
    }
    engine::Player player{clock};
};

TEST_F(FriendDialogsTest, TheFriendAppReachesApplicationsRecommendationsAndAFriendsInfo) {
    sdk::LocalFriend f;
    f.FriendUserID = "u1";
    sdk::SocialSdk::Db().InsertOrReplace(f);

    PhoneAppRegistry::Open(ModuleType::Friend, false);
    auto* app = dynamic_cast<FriendDialog*>(Stack().Top());
    ASSERT_NE(app, nullptr);
    player.Tick(0.02f);
    ASSERT_EQ(app->socialFriendsContent->friendList->OrderedIds(), std::vector<std::string>{"u1"});

    // The applications, stacked over the list; the phone's back button returns to the list;
    // then the recommendations, which ask for players at once.
    socket->Take();
    ASSERT_TRUE(TapButton(app->GetGameObject(), "FriendsPanel/ApplicationBtn"));
    auto* applications = dynamic_cast<FriendApplicationDialog*>(Stack().Top());
    ASSERT_NE(applications, nullptr);
    EXPECT_FALSE(TapButton(app->GetGameObject(), "FriendsPanel/RecommendBtn"));  // covered
    applications->OnAppBackButton();
    player.Tick(0.5f);
    EXPECT_EQ(Stack().Top(), app);
    EXPECT_EQ(Count<FriendApplicationDialog>(), 0);
    ASSERT_TRUE(TapButton(app->GetGameObject(), "FriendsPanel/RecommendBtn"));
    auto* recommendations = dynamic_cast<FriendRecDialog*>(Stack().Top());
    ASSERT_NE(recommendations, nullptr);
    EXPECT_EQ(socket->Of("user.recommend").size(), 1u);
    recommendations->OnAppBackButton();
    player.Tick(0.5f);

    // The friend's row: the info dialog over that friend, with the friend's buttons.
    FriendView* row = app->socialFriendsContent->friendList->Rows().at("u1").Get();
    ASSERT_TRUE(TapButton(row->GetGameObject(), ""));
    PlayerInfoDialog* info = InfoShown();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->infoPanel->User().UserID, "u1");
    EXPECT_TRUE(info->infoPanel->chatBtn->ActiveSelf());
    EXPECT_TRUE(info->infoPanel->deleteBtn->ActiveSelf());
    EXPECT_FALSE(info->infoPanel->applyBtn->ActiveSelf());
    ASSERT_TRUE(TapButton(info->GetGameObject(), "Close"));
}

}  // namespace
