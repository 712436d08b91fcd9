/*
 * Builds and tears down the surroundings of a launch test. SetUp creates folders, resets static
 * state and only then creates the player, the log sink and the templates; TearDown starts with the
 * sink and the player and ends by deleting the folders. LoadLaunchScene assembles and wires the
 * launcher objects, Tick and TickUntil move the frames on, and IndexOf and FrameOf search the
 * lines the sink recorded. Assets and bundles that a start should see have to be written before
 * the scene is loaded.
 */
#pragma once
// The launcher's world on a manual clock: fresh persistent and resources folders, the neighbours'
// static state reset, the platform bridge recording, and every log line stamped with its frame.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/SettingsOverrides.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/CrashReport.h"
#include "foundation/kit/TimeKit.h"
#include "foundation/launcher/AppInstance.h"
#include "foundation/launcher/AssetStartup.h"
#include "foundation/launcher/DontDestroyLoader.h"
#include "foundation/launcher/FrameworkInit.h"
#include "foundation/launcher/GameLauncher.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/GameChannel.h"
#include "game/app/GameStartup.h"
#include "game/app/GameSettings.h"
#include "game/app/ui/SplashPage.h"
#include "platform/AnalyticsUtil.h"
#include "platform/DesktopAPI.h"
#include "platform/account/LoginHelper.h"
#include "ui/dialogs/DialogUtil.h"

namespace launchtest {

// The frame is the count at the moment of logging, which lets a test say in which frame something
// happened as well as in what order.
struct Stamped {
    int64_t frame;
    engine::LogLevel level;
    std::string text;
};

class LauncherFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running side by side, the counter separates
        // tests within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("launch-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        // Clears what an earlier process with the same id may have left if it ended before its
        // TearDown.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "assets");
        engine::Paths::SetPersistentDataPath((root_ / "data").string());
        engine::Paths::SetResourcesPath((root_ / "assets").string());
        engine::Prefs::ResetShared();
        // The login URLs point at the local machine on a port where normally nothing listens, so a
        // login attempt fails without reaching a real server.
        WriteAsset("GameSettings_release.json", R"({"UrlLogin":"http://127.0.0.1:1/login","UrlEmailLogin":"http://127.0.0.1:1/mail"})");
        engine::SettingsOverrides::Set("PlatformSettings", {{"appId", "10001"}, {"basicInfo", "e30="}, {"deviceId", "dev-1"}});
        bridge_ = std::make_shared<Com::Vantor::Platform::DesktopAPI>();
        // The fixture keeps its own reference, so tests can read the recorded calls and set the
        // data the bridge returns.
        Com::Vantor::Platform::PlatformAPI::SetAPI(bridge_);
        // A marker value: a test can tell whether the build number was replaced or left alone.
        Com::Vantor::Platform::PlatformAPI::BuildNo = "old";
        Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil::EventSender = nullptr;
        Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil::ServerTimeGetter = nullptr;
        Vantor::Framework::Account::Core::LoginHelper::Reset();
        TimeKit::ResetHooks();
        TipManager::CameraGetter = nullptr;
        DialogUtil::SetActiveScene("");
        engine::CrashReport::Clear();
        engine::AssetLoader::Reset();
        engine::AssetUpdater::AutoTimeSlicing = true;
        // Cleared so that a test finding a loader after the launch knows that the launch installed
        // it.
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::AssetFileAsyncLoader = nullptr;
        ConfigLoader::ClearCache();
        ConfigManager::Reset();
        GameSettings::ResetCache();
        FrameworkInit::failedStep.clear();
        GameLauncher::launched = false;
        // Assigning a default object resets the singleton in place.
        GameChannel::Instance() = GameChannel{};
        GameStartup::Install();  // as the client's composition root does
        // The clock is shared with the player, so a test can advance time without running a frame.
        player_ = std::make_unique<engine::Player>(clock_);
        sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
            // Lines may be logged from other threads, so the list is guarded here and in Lines().
            std::lock_guard lock(mutex_);
            lines_.push_back({engine::Time::FrameCount(), e.level, e.text});
        });
        RegisterTemplates();
    }
    void TearDown() override {
        // The sink's lambda holds `this`, so it has to be gone before the fixture is. Removing it
        // first also keeps shutdown lines out of the record.
        engine::Log::RemoveSink(sink_);
        // The world ends while the bridge, the settings and the folders are still in place for
        // objects that use them on destruction.
        player_.reset();
        engine::Prefs::ResetShared();
        engine::SettingsOverrides::Clear();
        Com::Vantor::Platform::PlatformAPI::SetAPI(nullptr);
        ConfigManager::Reset();
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::AssetFileAsyncLoader = nullptr;
        engine::Paths::SetPersistentDataPath("");
        engine::Paths::SetResourcesPath("");
        std::filesystem::remove_all(root_);
    }

    // `name` includes the extension, whereas the loader is asked for the address without it:
    // "table.json" is loaded as "table".
    void WriteAsset(const std::string& name, const std::string& content) {
        engine::File::WriteAllText((root_ / "assets" / name).string(), content);
    }
    // A local bundle entry in the persistent folder; `size` and `sha` may lie.
    void AddLocalBundle(const std::string& address, const std::string& content, int64_t size, std::string sha,
                        int version = 1) {
        auto folder = root_ / "data" / engine::AssetLoader::kLocalFolder;
        std::filesystem::create_directories(folder);
        engine::File::WriteAllText((folder / (address + ".json")).string(), content);
        // Entries accumulate over calls and the whole manifest is rewritten each time. Adding an
        // address twice lists it twice, though its content file is overwritten.
        manifest_.push_back({{"address", address}, {"file", address + ".json"}, {"size", size}, {"sha256", sha},
                             {"version", version}});
        nlohmann::json doc = {{"entries", manifest_}};
        engine::File::WriteAllText((folder / engine::AssetLoader::kLocalManifest).string(), doc.dump());
    }
    // Makes the asset step of a launch fail. It has to be the last change to the manifest, since a
    // later AddLocalBundle writes a valid one again.
    void BreakLocalManifest() {
        auto folder = root_ / "data" / engine::AssetLoader::kLocalFolder;
        std::filesystem::create_directories(folder);
        engine::File::WriteAllText((folder / engine::AssetLoader::kLocalManifest).string(), "[not a manifest");
    }

    // Kept separate from SetUp so that a test which replaces the player can register the templates
    // again.
    static void RegisterTemplates() {
        engine::Template::Register("AppInstance", [](engine::GameObject& root) {
            root.AddComponent<AppInstance>();
            root.AddComponent<NotifyPlatformCallback>();
        });
        engine::Template::Register("AssetStartup", [](engine::GameObject& root) { root.AddComponent<AssetStartup>(); });
        engine::Template::Register("SplashPage", [](engine::GameObject& root) { root.AddComponent<SplashPage>(); });
    }
    // The first scene: the launcher object and its loader of `templates`.
    void LoadLaunchScene(std::vector<std::string> templates = {"AppInstance", "AssetStartup", "SplashPage"},
                         bool assetStartupInScene = false) {
        // The arguments are captured by value because the registered builder may outlive this
        // call.
        engine::SceneManager::RegisterScene("TestLaunch", [templates, assetStartupInScene](engine::Scene&) {
            if (assetStartupInScene) engine::GameObject::Create("Assets")->AddComponent<AssetStartup>();
            auto* launcher = engine::GameObject::Create("Launcher");
            auto* loader = launcher->AddComponent<DontDestroyLoader>();
            for (const auto& name : templates) loader->objects.push_back(engine::Template::Get(name));
            auto* init = launcher->AddComponent<FrameworkInit>();
            // References are assigned after AddComponent returns, so these components must not
            // rely on them while being added.
            init->destroyLoader = engine::Ref<DontDestroyLoader>(loader);
            launcher->AddComponent<GameLauncher>()->frameworkInit = engine::Ref<FrameworkInit>(init);
        });
        // If no step has to wait for a frame, the launch can already be finished when this
        // returns.
        engine::SceneManager::LoadScene("TestLaunch");
    }

    void Tick(float dt = 0.1f) {
        player_->Tick(dt);
    }
    template <class Pred>
    bool TickUntil(Pred pred, double seconds = 10) {
        // The deadline uses real time, not the manual clock, because background work such as file
        // reading takes real time. The sleep in the loop gives that work a chance to proceed.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the first tick, so one that already holds costs no frame.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<Stamped> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Index of the first line containing `part` (after `from`), -1 when none.
    int IndexOf(const std::string& part, int from = 0) {
        // Works on one copy, so lines logged meanwhile do not disturb the search. The line at
        // `from` itself is included.
        auto lines = Lines();
        for (int i = from; i < int(lines.size()); ++i)
            if (lines[size_t(i)].text.find(part) != std::string::npos) return i;
        return -1;
    }
    int64_t FrameOf(const std::string& part) {
        int i = IndexOf(part);
        // The index is still valid in this second copy, because lines are only ever appended.
        return i < 0 ? -1 : Lines()[size_t(i)].frame;
    }

    std::filesystem::path root_;
    // Explicitly an array, as a default json value would be null.
    nlohmann::json manifest_ = nlohmann::json::array();
    std::shared_ptr<Com::Vantor::Platform::DesktopAPI> bridge_;
    std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Player> player_;
    int sink_ = 0;
    std::mutex mutex_;
    std::vector<Stamped> lines_;
    // Inline, so all test sources including this header share one counter.
    static inline int counter_ = 0;
};

}  // namespace launchtest
