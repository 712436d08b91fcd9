#pragma once
// Player 123 logged in to a sandbox game server that serves the activity scenario, over the
// sandbox game link; the packaged activity table is the only configuration file. A derived
// fixture adds its own subscriptions and senders in SetUp after this one's, and clears them in
// TearDown before this one's.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "game/app/RedDotService.h"
#include "game/app/GameData.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityMgr.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "sandbox/game/ActivityScenario.h"
#include "tests/game/SandboxGameLink.h"

class ActivityServerFixture : public ::testing::Test, protected SandboxGameLink {
protected:
    static constexpr int32_t kUserId = 123;
    static constexpr int32_t kCoinKey = 101;

    void SetUp() override {
        Open(kUserId);
        const std::string table = engine::File::ReadAllText(
            engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_common_activity_config.json"));
        ConfigLoader::AssetFileLoader = [table](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name != std::string(ConfigLoader::FilePrefix) + ActivityConfigHandler::kActivityModel) return std::nullopt;
            return std::vector<uint8_t>(table.begin(), table.end());
        };
        ConfigLoader::ClearCache();
        ActivityConfigHandler::SetTables(nullptr, nullptr);
        ActivityMgr::BindData(nullptr);
        RedDotService::Instance().Reset();
        activities.Serve(server, kUserId);
    }
    void TearDown() override {
        Close();
        ActivityMgr::BindData(nullptr);
    }
    // Frames of `dt` engine seconds, each after about 2 ms of wall time.
    bool Pump(const std::function<bool()>& done, double seconds = 10, float dt = 0.002f) {
        return sandbox_link::PumpUntil(*player, done, seconds, dt, std::chrono::microseconds(2000));
    }
    // The coins of the client's bag record.
    int64_t Coins() {
        auto* held = GameData::User().baseData->items.Find(kCoinKey);
        return held && *held ? (*held)->count : 0;
    }

    sandbox::game::ActivityScenario activities;
};
