// Configuration table holders: lazy loads, preloads sharing one load, dependent builders, the
// game data's set of tables and the CSV model registry.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/tasks/CompletionSource.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/app/ConfigTables.h"
#include "game/app/ConfigTable.h"
#include "game/app/CsvModelRegistry.h"
#include "game/app/GameData.h"
#include "model/Component.h"
#include "model/RoleBird.h"
#include "model/Resource.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Core::Model::WorldV2::RoleConfig::RoleCfgBundle;

Bytes ToBytes(const std::string& s) { return {s.begin(), s.end()}; }

// Packaged files by name ("localConfig_" + table); counts the reads. Async reads wait for
// Release when held.
class ConfigTableTest : public ::testing::Test {
protected:
    // The cache is cleared first, or a table left there by an earlier test could hide a read that
    // this one counts. Both loaders capture the fixture, so TearDown has to remove them before it
    // is destroyed.
    void SetUp() override {
        ConfigLoader::ClearCache();
        ConfigLoader::AssetFileLoader = [this](const std::string& name) -> std::optional<Bytes> {
            ++syncReads[name];
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return ToBytes(it->second);
        };
        // The content is looked up when the read is asked for, not when it is released: a file
        // added to the map while a read is held does not reach that read.
        ConfigLoader::AssetFileAsyncLoader = [this](const std::string& name) -> engine::Task<std::optional<Bytes>> {
            ++asyncReads[name];
            auto it = files.find(name);
            std::optional<Bytes> content;
            if (it != files.end()) content = ToBytes(it->second);
            if (!hold) return engine::Task<std::optional<Bytes>>::FromResult(std::move(content));
            engine::CompletionSource<std::optional<Bytes>> source;
            // The copy kept in held completes the task returned below, so a caller waits until
            // Release sets its result.
            held.emplace_back(source, std::move(content));
            return source.Task();
        };
    }
    // Held reads are finished first, so that no preload is left waiting once the loaders are gone.
    // The CSV registry is static as well, and a file registered by one test would otherwise still
    // be parsed in the next.
    void TearDown() override {
        Release();
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::AssetFileAsyncLoader = nullptr;
        ConfigLoader::ClearCache();
        GameData::Reset();
        CsvModelRegistry::models.clear();
    }
    void Release() {
        // The list is moved aside before any result is set, because completing a read may run code
        // that starts another one. Such a read lands in held and waits for the next Release
        // instead of changing the list being walked.
        auto pending = std::move(held);
        held.clear();
        for (auto& [source, content] : pending) source.TrySetResult(std::move(content));
    }
    // Ticks the engine until the condition holds, so that work spread over frames can finish. The
    // limit is five seconds of real time, since the engine's own clock is manual; false means that
    // time ran out.
    template <class Pred>
    bool Frames(Pred done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(0.01f);
        }
        return true;
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::map<std::string, std::string> files;
    std::map<std::string, int> syncReads, asyncReads;
    bool hold = false;
    std::vector<std::pair<engine::CompletionSource<std::optional<Bytes>>, std::optional<Bytes>>> held;
};

TEST_F(ConfigTableTest, TwoPreloadsShareOneLoadAndALaterReadLoadsNothing) {
    files["localConfig_role_config"] = "{}";
    // Holding the read keeps the first preload unfinished while the second one starts. Without it
    // the first could complete at once, and the test would show reuse of a stored value rather
    // than sharing of a running load.
    hold = true;
    auto table = std::make_shared<ConfigTable<RoleCfgBundle>>("role_config");
    auto first = table->Preload();
    auto second = table->Preload();
    EXPECT_EQ(asyncReads["localConfig_role_config"], 1);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    Release();
    ASSERT_TRUE(Frames([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(table->hasValue);
    EXPECT_FALSE(table->Loading());
    // With the value already there, neither an explicit Load nor a read of Value goes back to the
    // file, so both counters stay where they were.
    table->Load();
    EXPECT_NE(table->Value(), nullptr);
    EXPECT_EQ(syncReads["localConfig_role_config"], 0);
    EXPECT_EQ(asyncReads["localConfig_role_config"], 1);
}

TEST_F(ConfigTableTest, AnAbsentTableIsLoadedAgainAtTheNextRead) {
    engine::LogCapture quiet;
    auto table = std::make_shared<ConfigTable<RoleCfgBundle>>("role_config");
    EXPECT_EQ(table->Value(), nullptr);
    EXPECT_EQ(table->Value(), nullptr);
    // Two reads of Value made two attempts, so a failed load is not remembered as a result.
    EXPECT_EQ(syncReads["localConfig_role_config"], 2);
    // A preload that finds nothing keeps nothing either.
    auto preload = table->Preload();
    ASSERT_TRUE(Frames([&] { return preload.IsCompleted(); }));
    EXPECT_FALSE(table->hasValue);
    files["localConfig_role_config"] = "{}";
    EXPECT_NE(table->Value(), nullptr);
    // Three and not four: the preload in between went through the asynchronous loader, which has
    // its own counter. The third synchronous read is the one that finds the file.
    EXPECT_EQ(syncReads["localConfig_role_config"], 3);
}

TEST_F(ConfigTableTest, ADependentTablePreloadsItsDependencyThenBuilds) {
    files["localConfig_role_config"] = "{}";
    auto base = std::make_shared<ConfigTable<RoleCfgBundle>>("role_config");
    int built = 0;
    // The builder yields 7 only if the base table is already loaded, so the value checks the order
    // as well as the result. A builder run too early would return null.
    auto derived = std::make_shared<ConfigTable<int>>(base, [&built, base]() -> std::shared_ptr<int> {
        ++built;
        return base->hasValue ? std::make_shared<int>(7) : nullptr;
    });
    auto preload = derived->Preload();
    ASSERT_TRUE(Frames([&] { return preload.IsCompleted(); }));
    ASSERT_TRUE(preload.IsCompletedSuccessfully());
    EXPECT_TRUE(base->hasValue);
    ASSERT_NE(derived->Value(), nullptr);
    EXPECT_EQ(*derived->Value(), 7);
    // The two reads of Value above use what the preload built, without running the builder again.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(asyncReads["localConfig_role_config"], 1);
    EXPECT_EQ(syncReads["localConfig_role_config"], 0);
}

TEST_F(ConfigTableTest, GameDataTablesLoadByNameAndResetLoadsAgain) {
    engine::LogCapture quiet;
    files["localConfig_role_config"] = "{}";
    files["localConfig_basic_resource_cfg"] = "{}";
    auto& tables = GameData::Config();
    ASSERT_NE(tables.role(), nullptr);
    // A repeated call, so that the count of 1 below shows the table being kept after the first
    // read.
    tables.role();
    EXPECT_EQ(syncReads["localConfig_role_config"], 1);
    ASSERT_NE(tables.Table("role_config"), nullptr);
    EXPECT_EQ(tables.Table("no_such_table"), nullptr);

    // A land without a table reads false each time, each time trying again.
    std::shared_ptr<ConfigTables::LandInfo> land;
    EXPECT_FALSE(tables.TryGetLandInfo("land_9", land));
    EXPECT_FALSE(tables.TryGetLandInfo("land_9", land));
    EXPECT_EQ(syncReads["localConfig_land_9"], 2);
    files["localConfig_land_9"] = "{}";
    EXPECT_TRUE(tables.TryGetLandInfo("land_9", land));
    EXPECT_NE(land, nullptr);

    // The homeland rules' bundle: a read through the holder installs it; an installed one wins.
    ConfigTables::Reset();
    auto resource = tables.resource();
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(ConfigTables::Res, resource);
    // This bundle is a different object from the loaded one, so getting it back shows that the
    // holder prefers what is installed over its own copy.
    auto installed = std::make_shared<Core::Model::WorldV2::Resource::ResCfgBundle>();
    ConfigTables::Res = installed;
    EXPECT_EQ(tables.resource(), installed);

    GameData::Reset();
    EXPECT_EQ(ConfigTables::Res, nullptr);
    // The tables and the loader's cache are separate stores. Both are emptied, so that the next
    // role() has to read the file again and the count goes from 1 to 2.
    ConfigLoader::ClearCache();
    ASSERT_NE(GameData::Config().role(), nullptr);
    EXPECT_EQ(syncReads["localConfig_role_config"], 2);
}

TEST_F(ConfigTableTest, InstallingTheHomelandRulesFillsThePlayerRolesFromTheRoleTable) {
    engine::LogCapture quiet;
    files["localConfig_role_config"] = R"({"playerRoleCfg": {"106": {"basicAttr": {"2": 1.0}}}})";
    ConfigTables::Reset();
    // The file is already in place here, yet the role is unknown: the rules look at what has been
    // installed and do not load the table themselves.
    EXPECT_FALSE(ElementOperateDispatcher::IsPlayerRole(106));
    GameData::Config().InstallHomelandRules();
    ASSERT_NE(ConfigTables::Roles, nullptr);
    EXPECT_TRUE(ElementOperateDispatcher::IsPlayerRole(106));
    // The table has an entry for 106 alone, so 107 shows that installing does not simply accept
    // any id.
    EXPECT_FALSE(ElementOperateDispatcher::IsPlayerRole(107));
    EXPECT_EQ(ConfigTables::Birds, nullptr);  // no bird table: nothing installed
}

TEST_F(ConfigTableTest, CsvRegistryParsesEveryRegisteredFile) {
    // The line starting with # comes before the header and is skipped; the header then names the
    // columns, which makes id 2 the row called "second".
    files["localConfig_TestCsv"] = "#ids and names\nId,name\n1,first\n2,second\n";
    engine::LogCapture capture;
    CsvModelRegistry::SelfTest();
    EXPECT_TRUE(capture.Contains("first"));
    auto second = CsvModelRegistry::GetModel<Core::Model::TestCsv>(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "second");
    // A registered file that is missing is logged and skipped; the others still parse.
    CsvModelRegistry::Register<Core::Model::TestCsv>("absent");
    // The content changes before ParseAll, so finding id 3 proves that the file was read anew in
    // spite of the missing one.
    files["localConfig_TestCsv"] = "Id,name\n3,third\n";
    CsvModelRegistry::ParseAll();
    EXPECT_TRUE(capture.Contains("absent"));
    EXPECT_NE(CsvModelRegistry::GetModel<Core::Model::TestCsv>(3), nullptr);
}

}  // namespace
