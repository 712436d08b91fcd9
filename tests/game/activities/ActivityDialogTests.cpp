// Activity dialogs opened through the dialog stack: by kind, once per period, and for rank rewards.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/items/RewardDialogContext.h"
#include "game/app/UserStorage.h"
#include "tests/game/activities/ActivityFixture.h"
#include "ui/dialogs/DialogUtil.h"

#include <filesystem>

namespace activity_test {
namespace {

using Core::Model::Activity::ActivityType;

// The four dialog names share this one empty class. Tests tell dialogs apart by object name, and a
// second dialog is held back when one of the class is already showing.
class AnyActivityDialog : public Dialog<DialogContext> {};

// The fixture sets up a dialog stack, a manual clock and a private storage folder, so opening a
// dialog and remembering that it was displayed both run through the real code paths.
class ActivityDialogTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The static dialog state is cleared before the pipeline starts, so dialogs from an
        // earlier test are not on the stack.
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        // The dialog table uses bare names, while templates are registered under the "Dialog/"
        // prefix. Registration follows the creation of the Player because registered templates end
        // with it.
        for (const char* name : {"BellAwardDialog", "BellRankDialog", "FeatherJoinDialog", "FeatherRankDialog"})
            engine::Template::Register(std::string("Dialog/") + name, [](engine::GameObject& root) { root.AddComponent<AnyActivityDialog>(); });
        dir = std::filesystem::temp_directory_path() / ("act-dialogs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        engine::Prefs::ResetShared();
        UserStorage::SetUp(7);
        CommonActivityViewMgr::Unload();
    }
    void TearDown() override {
        // The stack is destroyed while the Player still exists, then the clock is restored.
        // Storage is released before its folder is removed.
        DialogUtil::Destroy();
        player_.reset();
        engine::Time::SetClock(saved_);
        CommonActivityViewMgr::Unload();
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dir);
        ActivityTest::TearDown();
    }
    // Names are listed in stack order. They carry the "(Clone)" suffix because the shown objects
    // are instances of the registered templates.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (DialogBase* d : DialogUtil::Stack()) names.push_back(d->GetGameObject()->Name());
        return names;
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    std::filesystem::path dir;
};

TEST_F(ActivityDialogTest, ByKind) {
    CommonActivityViewMgr::TyrShowActivityDialogByType(ActivityType::BellRoundup, ActivityDialogType::ActivityJoinDialog, nullptr,
                                                       DialogShowOption::kStack);  // no join dialog configured
    CommonActivityViewMgr::TyrShowActivityDialogByType(ActivityType::ArenaBp, ActivityDialogType::ActivityAwardDialog, nullptr,
                                                       DialogShowOption::kStack);  // no entry
    // Neither a missing dialog name nor a missing table entry puts anything on the stack.
    EXPECT_TRUE(Shown().empty());
    // The first call opens the dialog as a toast. The second asks for the same dialog with another
    // option and is still held back, so one name remains.
    CommonActivityViewMgr::TyrShowActivityDialogByType(ActivityType::FeatherShot, ActivityDialogType::ActivityJoinDialog, nullptr,
                                                       DialogShowOption::kToast);
    CommonActivityViewMgr::TyrShowActivityDialogByType(ActivityType::FeatherShot, ActivityDialogType::ActivityJoinDialog, nullptr,
                                                       DialogShowOption::kStack);  // one of the class is showing
    EXPECT_EQ(Shown(), std::vector<std::string>{"Dialog/FeatherJoinDialog(Clone)"});
}

TEST_F(ActivityDialogTest, RankDialogOncePerPeriod) {
    engine::LogCapture log;
    int closed = 0;
    auto record = std::make_shared<Core::Model::Activity::LocalActivityData>();
    CommonActivityViewMgr::TryShowActivityRankDialog("bell4", 100, ActivityType::BellRoundup, record, [&] { ++closed; });
    // The dialog is closed so that the next call is stopped by the display record and not by a
    // dialog that is still open.
    DialogUtil::CloseAll();
    CommonActivityViewMgr::TryShowActivityRankDialog("bell4", 100, ActivityType::BellRoundup, record, nullptr);
    EXPECT_TRUE(Shown().empty());
    CommonActivityViewMgr::Unload();  // a restart
    CommonActivityViewMgr::TryShowActivityRankDialog("bell4", 100, ActivityType::BellRoundup, record, nullptr);
    EXPECT_TRUE(Shown().empty());
    // End time 200 is a new period for bell4, so the dialog opens again although the record for
    // 100 was just read back.
    CommonActivityViewMgr::TryShowActivityRankDialog("bell4", 200, ActivityType::BellRoundup, record, nullptr);
    EXPECT_EQ(Shown().size(), 1u);

    // The table has no entry for ArenaBp, whose number 7 appears in the logged message.
    CommonActivityViewMgr::TryShowActivityRankDialog("x", 1, ActivityType::ArenaBp, record, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到相关的活动界面配置 TemplateType = 7"));
    // The entry stays but its rank dialog name is blanked, which leads to a different error from a
    // missing entry and reports activity type 6.
    ActivitiesDialogConfig::Instance().activityConfigDict.At(ActivityType::FeatherShot).activityRankDialog.clear();
    CommonActivityViewMgr::TryShowActivityRankDialog("feather6", 1, ActivityType::FeatherShot, record, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有配置该活动的排行榜弹窗 activityType = 6"));
}

TEST_F(ActivityDialogTest, RankRewardOpensTheAwardDialog) {
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("bell4", 1, 4).Room(2)}));
    response::ItemChangeInfo change;
    // The source string links an item change to its activity: bell_src leads to bell4, while
    // "other" further down matches none and opens nothing. The same message object is reused, so a
    // field keeps its value until it is set again.
    change.set_source("bell_src");
    for (auto hidden : {response::NoShow, response::DelayShow}) {
        change.set_changetype(hidden);
        ActivityMgr::HandleActivityRewardData(change);
    }
    change.set_changetype(response::Show);
    change.set_source("other");
    ActivityMgr::HandleActivityRewardData(change);
    EXPECT_TRUE(Shown().empty());

    // A number the enumeration does not name is shown like Show.
    change.set_source("bell_src");
    change.set_changetype(static_cast<response::ChangeType>(3));
    ActivityMgr::HandleActivityRewardData(change);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Dialog/BellAwardDialog(Clone)"});
    // The open dialog has to go first, as a second one of the same class would be held back and
    // the next step would prove nothing.
    DialogUtil::CloseAll();

    change.set_changetype(response::Show);
    ActivityMgr::HandleActivityRewardData(change);
    // This must hold before the first stack element is read on the next line.
    ASSERT_EQ(Shown(), std::vector<std::string>{"Dialog/BellAwardDialog(Clone)"});
    auto* dialog = DialogUtil::Stack()[0];
    // The static cast is valid because the templates in this fixture all carry AnyActivityDialog.
    // The dynamic cast gives null for a context of another type, which the next line catches.
    auto context = std::dynamic_pointer_cast<RewardDialogContext>(static_cast<AnyActivityDialog*>(dialog)->dialogContext);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->Rewards.size(), 1u);
    // The item change set up above names a source and a type but no items, so the 300 comes from
    // the configured reward for the rank.
    EXPECT_EQ(context->Rewards[0].count(), 300);  // rank 2 lies in 1..4
    EXPECT_EQ(context->ItemKey, 101);
}

}  // namespace
}  // namespace activity_test
