// The bind rows: marks, hidden rows, taps on bound rows, a bind owned by another user, a bind that throws.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "game/kit/ui/TipManager.h"
#include "game/account/ui/LoginPanel.h"
#include "tests/ui/TapButton.h"

namespace {

using engine::GameObject;

// Replaces the panel's static Services with fakes. Init is left to the tests, so that they can
// change a fake before the rows are set up.
class LoginPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the player brings in its manual clock, and put back in TearDown once the
        // player is gone.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Localization::SetText("en", "Account_Bind_Fail", "Bind failed");
        TipManager::Reset();
        panel = LoginPanel::Build(*GameObject::Create("AccountDialog"));
        LoginPanel::Services = {};
        LoginPanel::Services.IsNetworkReachable = [] { return true; };
        LoginPanel::Services.IsPlayServicesAvailable = [] { return false; };
        LoginPanel::Services.IsAppleSignInSupported = [] { return true; };
        // Facebook is always bound and Google follows googleBound, which a fake bind can flip; the
        // other kinds are never bound.
        LoginPanel::Services.IsLogin = [this](AuthType k) { return k == AuthType::Facebook || (k == AuthType::Google && googleBound); };
        LoginPanel::Services.CurrentUserId = [] { return std::string("u1"); };
        LoginPanel::Services.SwitchAccount = [this]() -> engine::Task<void> {
            ++switches;
            co_return;
        };
    }
    void TearDown() override {
        // Services is static and some of its lambdas capture this fixture, so they must not
        // outlast it.
        LoginPanel::Services = {};
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    void Frames() {
        for (int i = 0; i < 3; ++i) player_->Tick(0.01f);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    LoginPanel* panel = nullptr;
    bool googleBound = false;
    int switches = 0;
};

TEST_F(LoginPanelTest, RowsShowMarksAndSupport) {
    panel->Init();
    // A bound row shows its mark and refuses taps; an unbound one does the reverse. The Google row
    // is hidden because the fixture reports no Play services.
    EXPECT_TRUE(panel->facebook->state->ActiveSelf());
    EXPECT_FALSE(panel->facebook->click->interactable);
    EXPECT_FALSE(panel->email->state->ActiveSelf());
    EXPECT_TRUE(panel->email->click->interactable);
    EXPECT_FALSE(panel->googlePlay->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(panel->apple->GetGameObject()->ActiveSelf());
}

TEST_F(LoginPanelTest, BindResults) {
    // Has to come before Init: with the fixture's answer the Google row would be hidden.
    LoginPanel::Services.IsPlayServicesAvailable = [] { return true; };
    panel->Init();
    std::vector<AuthType> asked;
    // Bound to this user: the rows refresh, and the bound row no longer takes taps.
    LoginPanel::Services.BindPlatform = [this, &asked](AuthType kind) -> engine::Task<std::optional<BindOutcome>> {
        asked.push_back(kind);
        // Set before the outcome is returned, so the refresh after the bind already sees Google as
        // bound through IsLogin.
        googleBound = true;
        co_return BindOutcome{true, "u1"};
    };
    EXPECT_FALSE(TapButton(panel->GetGameObject(), "facebook"));
    ASSERT_TRUE(TapButton(panel->GetGameObject(), "googlePlay"));
    Frames();
    EXPECT_TRUE(panel->googlePlay->state->ActiveSelf());
    EXPECT_FALSE(TapButton(panel->GetGameObject(), "googlePlay"));
    // The refused taps on the Facebook row and on the bound Google row never reached BindPlatform.
    EXPECT_EQ(asked, std::vector<AuthType>{AuthType::Google});
    EXPECT_EQ(switches, 0);

    // Owned by another user: the game switches to that user.
    LoginPanel::Services.BindPlatform = [&asked](AuthType kind) -> engine::Task<std::optional<BindOutcome>> {
        asked.push_back(kind);
        // CurrentUserId answers "u1", so "u9" means another owner and leads to one SwitchAccount
        // call. The "u1" outcome above led to none.
        co_return BindOutcome{true, "u9"};
    };
    ASSERT_TRUE(TapButton(panel->GetGameObject(), "apple"));
    Frames();
    EXPECT_EQ(asked.back(), AuthType::AppleId);
    EXPECT_EQ(switches, 1);

    // The kit throws: loading hides and the failure shows.
    LoginPanel::Services.BindPlatform = [](AuthType) -> engine::Task<std::optional<BindOutcome>> {
        throw std::runtime_error("kit down");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself instead of going through the task.
        co_return std::nullopt;
    };
    panel->OnAppleClick();
    Frames();
    EXPECT_FALSE(panel->loading->ActiveSelf());
    // The text is the one SetUp registered for Account_Bind_Fail. Being the only entry, it also
    // shows that the two earlier binds left no tip.
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Bind failed"});
}

}  // namespace
