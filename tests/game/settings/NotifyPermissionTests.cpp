// The way to the notification permission: asked of the system once, its settings afterwards; with
// the permission, the enable prompt; a withdrawn permission turns the switch off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/PushNotifyHandler.h"
#include "game/app/RequestSender.h"
#include "game/app/ui/NotifyService.h"
#include "game/app/GameOptions.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using Com::Vantor::Platform::DesktopAPI;
using Com::Vantor::Platform::PlatformAPI;

// Follows a permission query from the game's trigger through the platform's answer to what the
// player sees and what is stored. A query leaves a waiter in NotifyService's permissionWaiters,
// and the code behind it goes on when Answer resolves that waiter, so a test can look at the state
// before and after the reply. DesktopAPI records the platform calls by name, which tells the two
// ways to the permission apart. The waiters, the asked key, the notify switch and the platform API
// are shared by the whole process, so SetUp and TearDown both clear them.
class NotifyPermissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the Player is built on its own clock, because TearDown puts this one back
        // once the Player is gone.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        desktop = std::make_shared<DesktopAPI>();
        PlatformAPI::SetAPI(desktop);
        engine::Prefs::Shared().DeleteKey(NotifyService::kAskedKey);
        GameOptions::SetNotifySwitch(false);
        NotifyService::Instance().permissionWaiters.clear();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        // The registered prompt is bare, with no child buttons, so the tests call its handlers
        // through Box() instead of tapping.
        engine::Template::Register("Dialog/CommonMsgDialog", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            root.AddComponent<CommonMsgDialog>();
        });
    }
    void TearDown() override {
        DialogUtil::Destroy();
        engine::Prefs::Shared().DeleteKey(NotifyService::kAskedKey);
        GameOptions::SetNotifySwitch(false);
        NotifyService::Instance().permissionWaiters.clear();
        PlatformAPI::SetAPI(nullptr);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // The platform's answer to the waiting permission queries.
    static void Answer(bool granted) {
        // The loop reads the live queue again after each answer, so a waiter queued by the code
        // just resumed gets the same answer in this call. Each waiter is copied and popped before
        // it is resolved, which keeps the queue consistent if that code touches it.
        auto& waiters = NotifyService::Instance().permissionWaiters;
        while (!waiters.empty()) {
            auto w = waiters.front();
            waiters.pop_front();
            w.TrySetResult(granted);
        }
    }
    // Null both when no dialog is open and when the top one is of another type.
    static CommonMsgDialog* Box() { return dynamic_cast<CommonMsgDialog*>(DialogUtil::GetTopMostDialog()); }
    size_t Calls(const char* name) { return desktop->CallsNamed(name).size(); }

    std::shared_ptr<DesktopAPI> desktop;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(NotifyPermissionTest, TheSystemIsAskedOnceThenItsSettingsOpen) {
    // The order matters: SetUp deleted the asked key, so the first round must reach the system's
    // question and the second, with the key now stored, the settings page.
    const char* expected[] = {"CheckPermissionNotify", "OpenSettingNotify"};
    for (const char* call : expected) {
        const size_t before = Calls(call);
        NotifyEntry::TriggerNotifyPermission();
        EXPECT_EQ(Box(), nullptr);  // nothing before the platform answers
        Answer(false);
        ASSERT_NE(Box(), nullptr) << call;
        // The mark is already set while the box is open, yet the first press still asks the
        // system. The choice between the two calls therefore can't be read from the mark at the
        // moment of the press.
        EXPECT_TRUE(NotifyService::Instance().HasAskedSystem());
        Box()->OnPositiveBtnClick();
        EXPECT_EQ(Calls(call), before + 1) << call;
        EXPECT_EQ(Box(), nullptr);
    }
    EXPECT_EQ(engine::Prefs::Shared().GetInt(NotifyService::kAskedKey), 1);
    EXPECT_FALSE(GameOptions::GetNotifySwitch());
}

TEST_F(NotifyPermissionTest, WithThePermissionTheEnablePromptTurnsTheSwitchOnAndRegisters) {
    desktop->offlineNotifyToken = "push";
    NotifyEntry::TriggerNotifyPermission();
    Answer(true);
    ASSERT_NE(Box(), nullptr);
    // A granted answer leaves the mark unset, so a later refusal still begins with the system's
    // own question.
    EXPECT_FALSE(NotifyService::Instance().HasAskedSystem());
    Box()->OnEmptyClick();  // dismissed: nothing changes
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(GameOptions::GetNotifySwitch());
    NotifyEntry::TriggerNotifyPermission();
    Answer(true);
    ASSERT_NE(Box(), nullptr);
    // Answer ran until the queue was empty, so this is 0 and the press must leave exactly one
    // waiter, which TearDown drops.
    const size_t asked = NotifyService::Instance().permissionWaiters.size();
    Box()->OnPositiveBtnClick();
    EXPECT_TRUE(GameOptions::GetNotifySwitch());
    EXPECT_EQ(NotifyService::Instance().permissionWaiters.size(), asked + 1);  // the registration asks
    EXPECT_EQ(Calls("CheckPermissionNotify") + Calls("OpenSettingNotify"), 0u);
}

TEST_F(NotifyPermissionTest, AWithdrawnPermissionTurnsTheSwitchOff) {
    // The switch is set on again in each round, so the refused round starts from on as well.
    for (bool granted : {true, false}) {
        GameOptions::SetNotifySwitch(true);
        NotifyEntry::CheckResetNotifySetting();
        EXPECT_TRUE(GameOptions::GetNotifySwitch());  // until the platform answers
        Answer(granted);
        EXPECT_EQ(GameOptions::GetNotifySwitch(), granted) << granted;
    }
}

// The notification the game was opened from: taken up once the scene can, reported when there is
// one, the platform's data cleared either way.
TEST_F(NotifyPermissionTest, APendingNotificationIsReportedWhenTheSceneTakesItUp) {
    RequestSender::Instance().Reset();
    for (const char* payload : {"", "not json", R"({"notifyTemplateType":3})"}) {
        SCOPED_TRACE(payload);
        desktop->notifyData = payload;
        const size_t clears = Calls("ClearNotifyData");
        PushNotifyHandler::Instance().ConsumePending();
        EXPECT_EQ(Calls("ClearNotifyData"), clears + 1);
        EXPECT_TRUE(desktop->notifyData.empty());
    }
    // Three payloads were consumed and three clears recorded, but the empty and the unparseable
    // one queue nothing, so one request is left.
    ASSERT_EQ(RequestSender::Instance().QueueLength(), 1u);
    EXPECT_EQ(RequestSender::Instance().queue().back().sendmsgreq().event(), "notify.stat");
    RequestSender::Instance().Reset();
}

}  // namespace

