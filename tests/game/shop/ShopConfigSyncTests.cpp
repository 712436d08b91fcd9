// The shop's configuration from the server: "draw_config" and "basic_resource_cfg" listed by the
// login's configuration sync, downloaded over HTTP, then read by the draws and quick purchases.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "engine/io/Paths.h"
#include "game/homeland/QuickFillUp.h"
#include "game/app/ConfigSync.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/PushRouter.h"
#include "model/DrawArena.h"
#include "platform/PlatformAPI.h"
#include "sandbox/game/ShopScenario.h"
#include "sandbox/http/HttpServer.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

namespace fs = std::filesystem;
using sandbox::game::ShopScenario;

// Takes configuration from an HTTP server inside the test through the sync path to the code that
// uses it. SetUp points the engine's paths at a temporary folder, empties the loaders and prepares
// two JSON replies. The test hands a sync message with the server's address to ConfigSync, pumps
// frames until its task is done, and reads draw rules and purchase offers from the result. Paths
// and loader state are static, so TearDown has to put them back.
class ShopConfigSyncTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folders,
        // and remove_all clears what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("shop-config-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "assets");
        // Read before the setters below overwrite them, because TearDown restores these values.
        savedData = engine::Paths::PersistentDataPath();
        savedAssets = engine::Paths::ResourcesPath();
        engine::Paths::SetPersistentDataPath((root / "data").string());
        engine::Paths::SetResourcesPath((root / "assets").string());
        // Init runs after the paths have moved and the old cache is gone, so it starts from the
        // new, empty folders.
        ConfigLoader::ClearCache();
        ConfigManager::Reset();
        ConfigLoader::Init();
        // With no draw config at the start, the one found after the sync must have come from the
        // download.
        ClawMachine::SetDrawConfig(nullptr);
        http.SetReply("/cfg/draw_config", {200, ShopScenario::DrawConfigJson(), "application/json", {}});
        http.SetReply("/cfg/basic_resource_cfg", {200, ShopScenario::ResourceConfigJson(), "application/json", {}});
    }
    void TearDown() override {
        // Version writes may still be pending, so the folder is not removed and the paths are not
        // switched back until the count is 0 or ten seconds have passed.
        Pump([] { return ConfigLoader::PendingVersionWrites() == 0; });
        ConfigManager::Reset();
        ConfigLoader::ClearCache();
        // The platform read its settings under the folders of this test: the next user makes its own.
        Com::Vantor::Platform::PlatformAPI::SetAPI(nullptr);
        engine::Paths::SetPersistentDataPath(savedData);
        engine::Paths::SetResourcesPath(savedAssets);
        fs::remove_all(root);
        ShopTest::TearDown();
    }
    // Tests the condition before the deadline, so one that already holds succeeds without a tick.
    // Each round advances the engine by 0.01 s and leaves about 2 ms of real time for the download
    // to progress; false means that time ran out.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player_->Tick(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    fs::path root;
    std::string savedData, savedAssets;
    sandbox::HttpServer http;
    ShopScenario server;
    PushRouter router;
};

TEST_F(ShopConfigSyncTest, DrawRatesAndQuickPurchasesAreTheServersConfiguration) {
    ws_proto::GeneralMsgData sync;
    sync.set_event("game.config.sync");
    // The message carries the address of the local server, so the client fetches the replies
    // prepared in SetUp.
    sync.set_data(ShopScenario::ConfigSync(http.BaseUrl()));
    auto task = ConfigSync::HandleConfigSync(sync);
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }));

    auto draws = ClawMachine::DrawConfig();
    ASSERT_NE(draws, nullptr);
    const auto* rule = draws->drawShowCfg.Find(ShopScenario::kDrawShowRule);
    // Find returns a pointer to an entry that is itself a pointer, so both levels are checked
    // before the rule is read.
    ASSERT_TRUE(rule && *rule);
    EXPECT_EQ((*rule)->drawType, int32_t(DrawType::Rare));
    ASSERT_EQ((*rule)->rewardPool.size(), 1u);
    std::vector<int32_t> pool;
    for (const auto& item : (*rule)->rewardPool[0]->reward) pool.push_back(ItemKeys::KeyOf(item));
    EXPECT_EQ(pool, (std::vector<int32_t>{10102, 10202, 20102, 30102}));
    ASSERT_EQ((*rule)->rewardProbability.size(), 1u);
    ASSERT_TRUE((*rule)->rewardProbability[0]->rarityShow);
    // Each pair is a rarity and its percentage; 60, 30 and 10 add up to 100.
    std::vector<std::pair<int32_t, float>> rates;
    for (const auto& r : *(*rule)->rewardProbability[0]->rarityShow) rates.emplace_back(r->rarity, r->probability);
    EXPECT_EQ(rates, (std::vector<std::pair<int32_t, float>>{{1, 60.0f}, {2, 30.0f}, {3, 10.0f}}));  // as the server draws

    // The quick purchase offers, installed as the start-up installs the resource tables.
    ConfigTables::Res = ConfigLoader::LoadConfig<::Core::Model::WorldV2::Resource::ResCfgBundle>("basic_resource_cfg");
    ASSERT_NE(ConfigTables::Res, nullptr);
    for (const auto& m : server.LoginPushes()) router.Dispatch(m);
    QuickFillUp::FillUp(ShopScenario::kCoin, 5);
    auto* offer = Top<QuickPurCollectionDialog>();
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->dialogContext->Goods.size(), 1u);
    EXPECT_EQ(offer->dialogContext->Goods[0]->GoodsId, ShopScenario::kGemGoods);
}

}  // namespace
}  // namespace shop_test
