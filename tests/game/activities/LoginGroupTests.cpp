// The login choice: button visibility, offline, a guest login accepted and a refused one.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "game/kit/ui/TipManager.h"
#include "game/account/ui/LoginGroupDialog.h"

namespace {

using engine::GameObject;

// The service callbacks read online, play and accept when they are called, so a test can change
// the outcome between two clicks without setting the services up again.
class LoginGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock in use is kept before the player arrives with its manual one; TearDown puts it
        // back for the tests that follow.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Localization::SetText("en", "label_bad_network", "Bad network");
        engine::Localization::SetText("en", "LoginFail", "Login failed");
        TipManager::Reset();
        auto* root = GameObject::Create("LoginGroupDialog");
        dialog = root->AddComponent<LoginGroupDialog>();
        for (auto* b : {&dialog->email, &dialog->facebook, &dialog->google, &dialog->apple, &dialog->guest})
            *b = engine::Ref<engine::ui::Button>(GameObject::Create("Button", root->GetTransform())->AddComponent<engine::ui::Button>());
        // Handlers are wired by hand, and only for the two buttons the tests press; email,
        // facebook and apple exist but have no handler added here.
        dialog->google->onClick += engine::Delegate<void()>(dialog, &LoginGroupDialog::OnGoogleButtonClick);
        dialog->guest->onClick += engine::Delegate<void()>(dialog, &LoginGroupDialog::OnGuestButtonClick);
        LoginGroupDialog::Services = {};
        LoginGroupDialog::Services.IsNetworkReachable = [this] { return online; };
        LoginGroupDialog::Services.IsPlayServicesAvailable = [this] { return play; };
        LoginGroupDialog::Services.Login = [this](AuthType kind) -> engine::Task<bool> {
            logins.push_back(kind);
            co_return accept;
        };
        LoginGroupDialog::Services.RestartAfterLogin = [this] { ++restarts; };
    }
    void TearDown() override {
        // The services go first because their lambdas hold this fixture's address.
        LoginGroupDialog::Services = {};
        player_.reset();
        engine::Time::SetClock(saved_);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    LoginGroupDialog* dialog = nullptr;
    bool online = true, play = false, accept = true;
    std::vector<AuthType> logins;
    int restarts = 0;
};

TEST_F(LoginGroupTest, WithoutPlayServicesGoogleIsGone) {
    dialog->Init();
    EXPECT_FALSE(dialog->google->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dialog->apple->GetGameObject()->ActiveSelf());
    // Invoke raises the event itself instead of going through Click, so the empty list shows that
    // no login starts even when the hidden button's event fires.
    dialog->google->onClick.Invoke();  // its place does nothing
    EXPECT_TRUE(logins.empty());
    EXPECT_FALSE(dialog->HandleBackEvent());
}

TEST_F(LoginGroupTest, OfflineThenGuestAcceptedAndRefused) {
    play = true;
    dialog->Init();
    EXPECT_TRUE(dialog->google->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dialog->apple->GetGameObject()->ActiveSelf());

    online = false;
    dialog->guest->Click();
    // No tick is needed here: the network is checked within the click. Comparing the whole list
    // also proves that just one tip was shown.
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Bad network"});
    EXPECT_TRUE(logins.empty());

    online = true;
    accept = false;
    dialog->guest->Click();
    // The login is a coroutine, so a frame is run before its outcome is read.
    player_->Tick(0.01f);
    // One entry, not two: the offline click never reached Login.
    EXPECT_EQ(logins, std::vector<AuthType>{AuthType::Guest});
    EXPECT_EQ(TipManager::Shown.back(), "Login failed");
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(dialog->GetGameObject()->ActiveSelf());  // the choice stays

    accept = true;
    dialog->guest->Click();
    player_->Tick(0.01f);
    EXPECT_EQ(restarts, 1);
}

}  // namespace
