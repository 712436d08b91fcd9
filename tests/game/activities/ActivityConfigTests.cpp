// Reward rules, configuration lookups, the dialog table, the display record and the queues.
#include "data/configurator/ConfigLoader.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "engine/io/Prefs.h"
#include "game/app/UserStorage.h"
#include "tests/game/activities/ActivityFixture.h"

#include <filesystem>

namespace activity_test {
namespace {

using namespace Core::Model::Activity;

// Template number i pays i + 1 coins, which keeps templates distinguishable. With templates at 0
// the run has thresholds but nothing to pay.
std::shared_ptr<RangeCntRwdRule> MakeRun(int32_t start, int32_t end, int32_t count, int32_t first, int32_t step, int32_t offset,
                                     int templates) {
    auto run = std::make_shared<RangeCntRwdRule>();
    run->start = start;
    run->end = end;
    run->itemCnt = count;
    run->startScore = first;
    run->rwdInterval = step;
    run->offset = offset;
    for (int i = 0; i < templates; ++i) {
        auto t = std::make_shared<RwdTemplate>();
        t->rewards.push_back(Coin(i + 1));
        run->rwdTemplate.push_back(t);
    }
    return run;
}

TEST(ActivityRewardRules, RangeStepExpansion) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<RangeCntRwdRule>> runs;
        std::vector<int32_t> thresholds;
        std::vector<int32_t> ends;
        std::vector<int32_t> claimStages;
    };
    // Two of these add up to 4000000000, above the 32-bit maximum of 2147483647, so the second
    // step of the last case cannot be represented.
    const int32_t big = 2000000000;
    // The threshold at index k is first + step * k + offset * k * (k + 1) / 2. In the first case
    // index 3 gives 100 + 150 + 60 = 310. An end of -1 leaves the range open, while an end of 150
    // cuts off the second step at 160. A tier ends where the next one starts, even across runs (30
    // is followed by 70), and the last tier ends at -1. The run without templates uses up no claim
    // stage.
    const Case cases[] = {
        {"four steps", {MakeRun(0, -1, 4, 100, 50, 10, 2)}, {100, 160, 230, 310}, {160, 230, 310, -1}, {1, 2, 3, 4}},
        {"second outside", {MakeRun(0, 150, 5, 100, 60, 0, 1)}, {100}, {-1}, {1}},
        {"empty templates, then numbering goes on",
         {MakeRun(0, -1, 3, 10, 10, 0, 1), MakeRun(0, -1, 3, 50, 10, 0, 0), MakeRun(0, -1, 2, 70, 10, 0, 1)},
         {10, 20, 30, 70, 80}, {20, 30, 70, 80, -1}, {1, 2, 3, 4, 5}},
        // 65536 * 65537 * 1 / 2 overflows 32 bits; the wide value ends the run instead of wrapping.
        {"beyond 32 bits ends the run", {MakeRun(0, -1, 70000, 0, 0, 1, 1)}, {}, {}, {}},
        {"start near the top", {MakeRun(0, -1, 3, big, big, 0, 1)}, {big}, {-1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RwdRuleCfg rule;
        rule.ruleType = RwdRuleType::RangeStepRule;
        rule.rangeStepRwdRuleList = c.runs;
        const auto list = ActivityConfigHandler::ParseRwdRule(rule);
        // This case checks properties in place of a full table. With k * (k + 1) / 2 the last
        // value that fits is 65535 * 65536 / 2 = 2147450880, so the list must stop short of 70000
        // entries, and a wrapped value would break the strictly rising order.
        if (std::string(c.name) == "beyond 32 bits ends the run") {
            ASSERT_FALSE(list.empty());
            EXPECT_LT(list.size(), 70000u);
            for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i]->prog, list[i - 1]->prog);
            continue;
        }
        // The sizes must agree before the loop indexes both the list and the expected columns.
        ASSERT_EQ(list.size(), c.thresholds.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->prog, c.thresholds[i]);
            EXPECT_EQ(list[i]->start, c.thresholds[i]);
            EXPECT_EQ(list[i]->end, c.ends[i]);
            EXPECT_EQ(list[i]->claimStage, c.claimStages[i]);
        }
    }
    // The runs are filled in but ruleType keeps its default. The type selects how a rule is
    // expanded, so the runs alone yield nothing.
    RwdRuleCfg none;
    none.rangeStepRwdRuleList = {MakeRun(0, -1, 4, 100, 50, 10, 2)};
    EXPECT_TRUE(ActivityConfigHandler::ParseRwdRule(none).empty());
}

TEST_F(ActivityTest, RewardTemplatesAlternate) {
    const auto list = ActivityConfigHandler::GetTaskRwdList("task1", 3);
    ASSERT_EQ(list.size(), 4u);
    // Two templates serve four steps in turn, so the amounts repeat with period two.
    const int64_t expected[] = {5, 6, 5, 6};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ((*list[i]->rewards)[0].count(), expected[i]);
    EXPECT_EQ(ActivityConfigHandler::GetTaskRwdList("task1", 1).size(), 3u);
    // An unknown task and an unknown activity both give an empty list, so callers can loop over
    // the result without a separate check.
    EXPECT_TRUE(ActivityConfigHandler::GetTaskRwdList("task1", 99).empty());
    EXPECT_TRUE(ActivityConfigHandler::GetTaskRwdList("ghost", 1).empty());
}

TEST_F(ActivityTest, Lookups) {
    // Rank 0 has no reward, while ranks 3 and 40 fall into different reward ranges and get 300 and
    // 100. The unknown keys below give 0 where the result is a number.
    EXPECT_TRUE(ActivityConfigHandler::GetActRewardByActId("bell4", 0).empty());
    EXPECT_EQ(ActivityConfigHandler::GetActRewardByActId("bell4", 3)[0].count(), 300);
    EXPECT_EQ(ActivityConfigHandler::GetActRewardByActId("bell4", 40)[0].count(), 100);
    EXPECT_EQ(ActivityConfigHandler::GetResType("feather6"), 61);
    EXPECT_EQ(ActivityConfigHandler::GetResType("ghost"), 0);
    EXPECT_EQ(ActivityConfigHandler::GetActivityTypeByGuideType(6), 14);
    EXPECT_EQ(ActivityConfigHandler::GetActivityTypeByGuideType(7), 0);

    std::shared_ptr<ActivityConfig> config;
    ASSERT_TRUE(ActivityConfigHandler::TryGetConfigById("task1", config));
    // The task is a reference into the configuration, so config has to stay alive for as long as
    // the task is used.
    const auto& task = *config->taskInfo->allTaskMap.At(1);
    LocalActivityTaskData data;
    EXPECT_EQ(ActivityConfigHandler::GetCanClaimStage(task, data), 0);
    // Progress 30 equals the task's highest threshold, so its third and last stage becomes
    // claimable; meeting a threshold exactly is enough.
    data.CurProg.SetValue(30);
    EXPECT_EQ(ActivityConfigHandler::GetCanClaimStage(task, data), 3);
    EXPECT_EQ(ActivityConfigHandler::GetSingleTaskMaxRwdProgress(task), 30);
    EXPECT_FALSE(ActivityConfigHandler::CheckSingleTaskClaimed(*config->taskInfo->allTaskMap.At(3), data));
    // A task counts as claimed once the claimed stage has reached its last one, here 3 of 3. Until
    // then the same data reads as unclaimed.
    data.ClaimStage.SetValue(3);
    EXPECT_TRUE(ActivityConfigHandler::CheckSingleTaskClaimed(task, data));
}

TEST_F(ActivityTest, DialogTableKeepsTheFirstOfAType) {
    // The capture has to exist before the table is parsed, because the duplicate entry is reported
    // during parsing.
    engine::LogCapture log;
    auto config = ActivitiesDialogConfig::FromJson(kDialogs);
    EXPECT_EQ(config->activityConfigDict.Count(), 2);
    EXPECT_EQ(config->activityConfigDict.At(ActivityType::BellRoundup).ActivityAwardDialog(), "BellAwardDialog");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a second entry for activity type 4"));
}

// This fixture gives the display record real storage: a temporary folder named after the process
// id, so test processes running side by side do not share it, and the user id 42, which becomes
// the prefix of the stored key.
class DisplayRecordTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("act-record-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The path is set before the shared preferences are reset, so that their next use finds
        // the new folder. Unload comes last and drops a record still held in memory from an
        // earlier test.
        engine::Paths::SetPersistentDataPath(dir.string());
        engine::Prefs::ResetShared();
        UserStorage::SetUp(42);
        CommonActivityViewMgr::Unload();
    }
    // The in-memory record and the shared preferences go before the folder they were stored in is
    // deleted, and the base fixture is torn down last.
    void TearDown() override {
        CommonActivityViewMgr::Unload();
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dir);
        ActivityTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(DisplayRecordTest, OncePerPeriodAndPerActivity) {
    const std::string rank = "BellRankDialog";
    EXPECT_FALSE(CommonActivityViewMgr::IsDisplayed("bell4", rank, 100));
    // The update carries no end time; the period is given when the state is asked for. The
    // feather6 entry is marked without an earlier query and still reads as displayed for period
    // 100 further down.
    CommonActivityViewMgr::UpdateDisplayedState("bell4", rank, true);
    CommonActivityViewMgr::UpdateDisplayedState("feather6", rank, true);
    EXPECT_TRUE(CommonActivityViewMgr::IsDisplayed("bell4", rank, 100));

    // A restart reads the record back under the user's key.
    CommonActivityViewMgr::Unload();
    // Both layers have to be dropped, the manager's record and the shared preferences, or the next
    // answer could come from memory and prove nothing about storage.
    engine::Prefs::ResetShared();
    EXPECT_TRUE(engine::Prefs::Shared().HasKey("42/ActivitiesDialogDisplayRecordKey"));
    EXPECT_TRUE(CommonActivityViewMgr::IsDisplayed("bell4", rank, 100));

    // A later period of one activity leaves the other's state alone.
    EXPECT_FALSE(CommonActivityViewMgr::IsDisplayed("bell4", rank, 200));
    EXPECT_TRUE(CommonActivityViewMgr::IsDisplayed("feather6", rank, 100));
}

TEST_F(DisplayRecordTest, OlderRecordsAndBadText) {
    UserStorage::SetString("ActivitiesDialogDisplayRecordKey",
                           R"({"ActEndTime":100,"activityDialogDisplayRecordInfos":{"bell4":{"DialogsState":{"D":true}}}})");
    EXPECT_TRUE(CommonActivityViewMgr::IsDisplayed("bell4", "D", 100));  // the entry takes the record's end time
    // The end time identifies the period, so 101 no longer matches the stored 100 and the dialog
    // counts as not displayed.
    EXPECT_FALSE(CommonActivityViewMgr::IsDisplayed("bell4", "D", 101));

    // The four texts fail at different depths: no JSON, an array where an object belongs, text in
    // a numeric field, and a number in a boolean field. In these cases the query answers false and
    // a warning is logged.
    for (const char* bad : {"not json", "[1,2]", R"({"ActEndTime":"x"})", R"({"activityDialogDisplayRecordInfos":{"a":{"DialogsState":{"D":3}}}})"}) {
        // A new capture per text keeps the warning from one round from satisfying the check in the
        // next.
        engine::LogCapture log;
        // Without the unload the query would be answered from the record in memory and the new
        // text would not be read.
        CommonActivityViewMgr::Unload();
        UserStorage::SetString("ActivitiesDialogDisplayRecordKey", bad);
        EXPECT_FALSE(CommonActivityViewMgr::IsDisplayed("a", "D", 1)) << bad;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "display record is unreadable")) << bad;
    }
}

TEST_F(ActivityTest, ScoreAnnouncementsWaitForTheirQueue) {
    ActivityMgr::HandleActivityCenterDataSync(Message({Entry("feather6", 1, 6), Entry("bell4", 1, 4)}));
    auto& published = Record<DynamicOutputChange>();
    // Resource 61 scores for feather6, 41 for bell4, and 999 for neither. The three calls
    // therefore publish three bell changes at once, while three feather changes wait in their
    // queue.
    for (int i = 0; i < 3; ++i) ActivityOutputAnimUtil::OnResourceOutput({{61, 5}, {41, 2}, {999, 1}});
    ASSERT_EQ(published.size(), 3u);
    for (const auto& e : published) EXPECT_EQ(e.ActivityType, ActivityType::BellRoundup);
    ActivityOutputAnim* feather = nullptr;
    ASSERT_TRUE(ActivityOutputAnimUtil::TryGetAnim(ActivityType::FeatherShot, feather));
    // Running the queue releases the three waiting changes, 3 + 3 = 6. The list is a live
    // reference, so they appear behind the bell entries and index 5 is the last one.
    feather->ExecuteAll();
    ASSERT_EQ(published.size(), 6u);
    EXPECT_EQ(published[5].ActivityType, ActivityType::FeatherShot);
    ActivityOutputAnim* none = nullptr;
    EXPECT_FALSE(ActivityOutputAnimUtil::TryGetAnim(ActivityType::ArenaBp, none));
}

}  // namespace
}  // namespace activity_test

namespace activity_test {
namespace {

TEST(PackagedActivityData, DialogTableAndClipLengths) {
    // With no instance set by hand, Instance() has to supply the packaged table. The second reset
    // stands after the last use of config and pass, which refer into that instance.
    ActivitiesDialogConfig::SetInstance(nullptr);
    const auto& config = ActivitiesDialogConfig::Instance();
    const auto* pass = config.activityConfigDict.Find(Core::Model::Activity::ActivityType::ArenaBp);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->ActivityGuideDialog(), "ArenaBpGuideDialog_7");
    ActivitiesDialogConfig::SetInstance(nullptr);
}

// Without tables set by hand the game's configuration tables are read: the packaged document
// (the sandbox game server's activities), and after a new set of tables the new document.
TEST(PackagedActivityData, ActivityTablesComeFromTheGamesConfiguration) {
    std::string served;
    // The loader hook is shared by the whole process, so it is kept here and put back at the end.
    auto previous = ConfigLoader::AssetFileLoader;
    ConfigLoader::ClearCache();
    // The text is captured by reference, so assigning to served later changes what the next load
    // returns. Other table names get nullopt, which is why the scoring resources come out empty
    // below.
    ConfigLoader::AssetFileLoader = [&](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (name != std::string(ConfigLoader::FilePrefix) + ActivityConfigHandler::kActivityModel) return std::nullopt;
        return std::vector<uint8_t>(served.begin(), served.end());
    };
    served = engine::File::ReadAllText(
        engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_common_activity_config.json"));
    GameData::Reset();
    // Tables set by hand take precedence, so they are removed to make the lookups fall through to
    // the game's configuration.
    ActivityConfigHandler::SetTables(nullptr, nullptr);

    std::shared_ptr<Core::Model::Activity::ActivityConfig> config;
    for (const char* id : {"task1", "bell4", "feather6", "bp7"}) EXPECT_TRUE(ActivityConfigHandler::TryGetConfigById(id, config)) << id;
    EXPECT_NE(ActivityConfigHandler::Cfg()->activitySourceMap.Find("bp_src"), nullptr);
    EXPECT_EQ(ActivityConfigHandler::GetTaskRwdList("task1", 2).size(), 3u);
    EXPECT_EQ(ActivityConfigHandler::CfgDetail()->scoringResource.Count(), 0);  // absent: empty

    // The second document holds bp8 alone. Finding bp8 and no longer finding bp7 shows that the
    // tables were replaced and not merged.
    served = R"({"activityList": [{"baseConfig": {"templateType": 7, "actId": "bp8"}}]})";
    // The loaded files and the game data are both cleared; leaving either in place could keep the
    // first document in use.
    ConfigLoader::ClearCache();
    GameData::Reset();
    EXPECT_FALSE(ActivityConfigHandler::TryGetConfigById("bp7", config));
    EXPECT_TRUE(ActivityConfigHandler::TryGetConfigById("bp8", config));

    // The hook must be restored before the test returns, because the lambda refers to the local
    // served. The caches are then emptied so that later tests do not see this document.
    ConfigLoader::AssetFileLoader = previous;
    ConfigLoader::ClearCache();
    GameData::Reset();
}

}  // namespace
}  // namespace activity_test
