/*
 * Gives each configurator test its own state, although ConfigLoader, ConfigManager and the engine
 * paths are process-wide. SetUp sets the paths, clears the leftovers of earlier tests and only
 * then initialises the loader; TearDown lets pending writes end before it takes the same things
 * away. Tests place content either in the packaged map or in the download folder and then load it.
 * Asynchronous work is followed by ticking the player, and Await builds on TickUntil for that.
 */
#pragma once
// A fresh persistent folder and resources folder per test, the configuration loader initialised
// on them, and frames driven on a manual clock (thread-pool and web results are waited for with a
// real-time deadline).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "engine/assets/SettingsOverrides.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace configtest {

struct Bird {
    int32_t id = 0;
    std::string name;
    float speed = 0;
};
ENGINE_REFLECT(Bird, ENGINE_FIELD(id), ENGINE_FIELD(name), ENGINE_FIELD(speed))

struct BirdConfig {
    std::vector<Bird> birds;
};
ENGINE_REFLECT(BirdConfig, ENGINE_FIELD(birds))

struct OtherConfig {
    int32_t x = 0;
};
ENGINE_REFLECT(OtherConfig, ENGINE_FIELD(x))

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
inline std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the counter keeps the tests of one run
        // apart; remove_all clears what an earlier process with the same id may have left.
        root_ = std::filesystem::temp_directory_path() /
                ("config-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "assets");
        // The paths come before Init, which derives DownloadPath from the persistent folder.
        engine::Paths::SetPersistentDataPath((root_ / "data").string());
        engine::Paths::SetResourcesPath((root_ / "assets").string());
        player_ = std::make_unique<engine::Player>(clock_);
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::AssetFileAsyncLoader = nullptr;
        ConfigLoader::ClearCache();
        ConfigManager::Reset();
        ConfigLoader::Init();
    }
    void TearDown() override {
        // A write still under way could otherwise land after the folder is removed. It has to
        // precede player_.reset(), because TickUntil ticks the player.
        TickUntil([] { return ConfigLoader::PendingVersionWrites() == 0; });
        ConfigManager::Reset();
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::AssetFileAsyncLoader = nullptr;
        ConfigLoader::ClearCache();
        engine::SettingsOverrides::Clear();
        player_.reset();
        engine::Paths::SetPersistentDataPath("");
        engine::Paths::SetResourcesPath("");
        std::filesystem::remove_all(root_);
    }

    // Packaged assets served by the installed readers.
    void InstallAssets(std::map<std::string, std::string> assets) {
        assets_ = std::move(assets);
        // Both readers capture this, so TearDown must uninstall them before the fixture is
        // destroyed.
        ConfigLoader::AssetFileLoader = [this](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            auto it = assets_.find(name);
            if (it == assets_.end()) return std::nullopt;
            return Bytes(it->second);
        };
        ConfigLoader::AssetFileAsyncLoader = [this](const std::string& name) {
            // Goes through the installed synchronous reader, so replacing that one changes this
            // one too.
            return engine::Task<std::optional<std::vector<uint8_t>>>::FromResult(ConfigLoader::AssetFileLoader(name));
        };
    }

    std::string DownloadFile(const std::string& name) const { return ConfigLoader::DownloadPath + "/" + name; }
    void WriteDownload(const std::string& name, const std::string& content) {
        engine::File::WriteAllText(DownloadFile(name), content);
    }

    void Tick(float dt = 1.0f / 30) { player_->Tick(dt); }
    // Frames until pred holds; false after the real-time deadline.
    template <class Pred>
    bool TickUntil(Pred pred, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the first frame, so one that already holds costs no tick.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs a task to its end and returns its result.
    template <class T>
    T Await(engine::Task<T> task) {
        // An EXPECT, since ASSERT returns without a value and cannot stand in a function that
        // returns T.
        EXPECT_TRUE(TickUntil([&] { return task.IsCompleted(); }));
        if constexpr (std::is_void_v<T>) {
            task.GetResult();
        } else {
            return task.GetResult();
        }
    }

    std::filesystem::path root_;
    std::map<std::string, std::string> assets_;
    std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Player> player_;
    // Static because gtest builds a new fixture object for each test; a plain member would restart
    // at 0.
    static inline int counter_ = 0;
};

}  // namespace configtest
