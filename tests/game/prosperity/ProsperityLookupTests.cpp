// Prosperity stages by score and the prosperity activity's progress.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "engine/io/Resources.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/app/GameData.h"
#include "game/activities/ActivityMgr.h"
#include "model/Activity.h"
#include "model/Component.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {

// Checks which prosperity stage a score falls into and what the lookup reports for the activity's
// progress and the total score. Each test starts from an empty config cache and a reset GameData.
// The installed loader serves `doc` as the stage config once it holds text, and the real asset
// until then. A test that fills `doc` midway clears the cache and resets GameData again, so that
// the next lookup reads the new text.
class ProsperityLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ConfigLoader::AssetFileLoader;
        // Reads `doc` when it is called, not when it is installed, so a test can change the config
        // later. It holds `this`, so TearDown must take it out before the fixture goes.
        ConfigLoader::AssetFileLoader = [this](const std::string& name) -> std::optional<ConfigLoader::Bytes> {
            if (name == "localConfig_prosperity_config" && !doc.empty()) return ConfigLoader::Bytes(doc.begin(), doc.end());
            return engine::Resources::LoadBytes(name);
        };
        ConfigLoader::ClearCache();
        GameData::Reset();
    }
    void TearDown() override {
        GameData::Reset();
        ConfigLoader::AssetFileLoader = saved_;
        ConfigLoader::ClearCache();
    }
    std::string doc;
    ConfigLoader::FileLoader saved_;
};

TEST_F(ProsperityLookupTest, AScoreBelongsToTheFirstStageHoldingIt) {
    struct Case {
        int32_t value;
        // The pairs 99/100 and 299/300 sit on both sides of a stage border. A score of -1 lies
        // below the first stage and yields a null stage, which the loop turns into 0.
        int32_t stage;  // 0: none
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {5000, 3}, {-1, 0}};
    for (const auto& c : cases) {
        const auto* stage = ProsperityLookup::GetStage(c.value);
        EXPECT_EQ(stage ? stage->stage : 0, c.stage) << c.value;
    }
    // 150 lies in both ranges. 250 is past the first range and only fits the second, whose end of
    // -1 leaves it open upward.
    doc = "{\"stageCfg\":[{\"start\":0,\"end\":200,\"stage\":1},{\"start\":100,\"end\":-1,\"stage\":2}]}";
    ConfigLoader::ClearCache();
    GameData::Reset();
    EXPECT_EQ(ProsperityLookup::GetStage(150)->stage, 1) << "overlapping ranges: the first wins";
    EXPECT_EQ(ProsperityLookup::GetStage(250)->stage, 2);
}

TEST_F(ProsperityLookupTest, TheActivityProgressNeedsTheRunningActivity) {
    EXPECT_EQ(ProsperityLookup::GetActivityProgress(), ProsperityLookup::Progress{}) << "no prosperity activity";
    auto bundle = std::make_shared<Core::Model::Activity::LocalActivityDataBundle>();
    auto record = std::make_shared<Core::Model::Activity::LocalActivityData>();
    record->BasicData->TemplateType = 8;
    record->BasicData->ActId = "prosperity";
    bundle->ActDataDict["prosperity"] = record;
    ActivityMgr::BindData(bundle);
    auto [basic, task] = ProsperityLookup::GetActivityProgress();
    EXPECT_EQ(basic, record->BasicData);
    EXPECT_EQ(task, nullptr) << "the configured task is absent";
    auto taskData = std::make_shared<Core::Model::Activity::LocalActivityTaskData>();
    // The task is looked up under key 1. With nothing there the pair's second half was null,
    // though its first half was already filled.
    record->TaskDict[1] = taskData;
    EXPECT_EQ(ProsperityLookup::GetActivityProgress().second, taskData);
    // Binds an empty bundle so that this record does not stay with ActivityMgr for later tests.
    ActivityMgr::BindData(std::make_shared<Core::Model::Activity::LocalActivityDataBundle>());

    GameData::User().prosperityData->totalProsperity.SetValue(250);
    EXPECT_EQ(ProsperityLookup::GetTotalProsperity(), 250);
}

}  // namespace
