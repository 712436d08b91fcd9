/*
 * Starts the services in 16 numbered steps and supplies the configuration loader with packaged
 * files. Init runs the steps in turn: Step wraps the synchronous ones, while steps 10 and 11 are
 * awaited and repeat the same log-and-catch form inline. A failure goes through Fail, which
 * records the step and rethrows, so no later step runs. Steps that need the game fetch it through
 * Game, which throws when none is installed.
 */
#include "foundation/launcher/FrameworkInit.h"

#include <cmath>
#include <exception>
#include <functional>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "data/configurator/ConfigUpdateModes.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/assets/AssetLoader.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashReport.h"
#include "engine/tasks/ThreadPool.h"
#include "foundation/kit/TimeKit.h"
#include "foundation/launcher/AssetStartup.h"
#include "foundation/launcher/DontDestroyLoader.h"
#include "foundation/launcher/IGameStartup.h"
#include "platform/AnalyticsUtil.h"
#include "platform/PlatformAPI.h"
#include "platform/pay/QuilletPay.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace {

using Com::Vantor::Platform::PlatformAPI;
using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

// The order must match the numbers passed to Step, LogStep and Fail, because those numbers index
// this list.
const std::vector<std::string> kSteps = {
    "DontDestroyLoader.Init",         "PlatformAPI.Initialize",        "DataSyncStartup.Initialize",
    "AnalyticsUtil.EventSender",      "AnalyticsUtil.ServerTimeGetter", "TimeKit.serverTimeGetter",
    "QuilletPay.SetDebug",            "DialogUtil.pipeline",           "TipManager.CameraGetter",
    "AssetStartup.StartInit",         "InitConfigurator",              "LanguageList.InitLanguage",
    "AccountService.Startup",         "LoadApplicationBuildNo",        "GameAnalytics.SendEvent(launch)",
    "complete"};

// Steps count from 1, the list from 0: step 12 reads entry 11 and gives "12
// LanguageList.InitLanguage".
std::string StepLabel(int n) { return std::to_string(n) + " " + kSteps[size_t(n - 1)]; }

void LogStep(int n) {
    engine::Log::Info("[FrameworkInit] step " + StepLabel(n) + " (frame " + std::to_string(engine::Time::FrameCount()) +
                      ", " + std::to_string(std::llround(engine::Time::RealtimeSinceStartup() * 1000.0)) + " ms)");
}

// Rethrows twice: first to read the message, where a type outside std::exception leaves "unknown
// error", then to hand the original exception to Init's caller.
[[noreturn]] void Fail(int n, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    FrameworkInit::failedStep = StepLabel(n);
    engine::Log::Error("[FrameworkInit] start step " + StepLabel(n) + " failed: " + what);
    std::rethrow_exception(error);
}

// The installed game; a step that needs it fails without one.
std::shared_ptr<IGameStartup> Game() {
    std::shared_ptr<IGameStartup> game = IGameStartup::Get();
    if (!game) throw engine::InvalidOperationException("no game start-up is installed");
    return game;
}

// Takes plain callables only: a co_await for Init has to stand in Init's own body, not in a lambda
// passed here.
template <class F>
void Step(int n, F&& f) {
    LogStep(n);
    try {
        f();
    } catch (...) {
        Fail(n, std::current_exception());
    }
}

}  // namespace

const std::vector<std::string>& FrameworkInit::StepNames() { return kSteps; }

engine::Task<void> FrameworkInit::Init() {
    failedStep.clear();
    DontDestroyLoader* loader = destroyLoader.Get();
    Step(1, [&] {
        // The check sits inside the step so that a missing loader is reported as a failure of step
        // 1.
        if (!loader) throw engine::InvalidOperationException("destroyLoader is not set");
        loader->Init();
    });
    Step(2, [] { PlatformAPI::API().Initialize(); });
    Step(3, [] { DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance); });
    Step(4, [] {
        auto api = PlatformAPI::APIPtr();  // captured now, not looked up per call
        AnalyticsUtil::EventSender = [api](const std::string& e, const std::string& json) {
            api->ReportEventByFireBase(e, json);
        };
    });
    // Game() runs now, so a missing game fails this step and not a later call; the captured
    // shared_ptr keeps the game alive as long as the getter.
    Step(5, [] { AnalyticsUtil::ServerTimeGetter = [game = Game()] { return game->ServerNow(); }; });
    Step(6, [] { TimeKit::SetupServerTimeGetter([game = Game()] { return game->ServerNow(); }); });
    Step(7, [] { Vantor::Pay::QuilletPay::Instance().SetDebug(false); });
    // The camera is looked up at each call of the getter, not now.
    Step(8, [] { Game()->StartDialogs([] { return GetUICamera(); }); });
    Step(9, [] { Game()->SetTipCameraGetter([] { return GetUICamera(); }); });

    LogStep(10);
    try {
        AssetStartup* assets = AssetStartup::Instance();
        if (!assets) throw engine::InvalidOperationException("no AssetStartup component exists");
        co_await assets->StartInit();
    } catch (...) {
        Fail(10, std::current_exception());
    }
    const auto& report = engine::AssetLoader::LastReport();
    engine::Log::Info("[FrameworkInit] asset versions: " + std::to_string(report.packagedEntries) + " packaged, " +
                      std::to_string(report.localAccepted) + "/" + std::to_string(report.localEntries) +
                      " local entries, " + std::to_string(report.frames) + " frames");

    LogStep(11);
    try {
        co_await InitConfigurator();
    } catch (...) {
        Fail(11, std::current_exception());
    }

    Step(12, [] { Game()->InitLanguage(); });
    Step(13, [] { Game()->StartAccount(); });
    // Only starts the load: Init does not wait for it, so BuildNo may still be unset at step 15.
    Step(14, [] { LoadApplicationBuildNo().Forget(); });
    Step(15, [] { Game()->SendLaunchEvent(); });
    LogStep(16);
}

engine::Camera* FrameworkInit::GetUICamera() {
    const auto& game = IGameStartup::Get();
    return game ? game->UICamera() : nullptr;
}

engine::Task<void> FrameworkInit::InitConfigurator() {
    // Set before Initialize, so the readers are in place for anything it loads through
    // ConfigLoader.
    ConfigLoader::AssetFileLoader = &ReadPackagedBytes;
    ConfigLoader::AssetFileAsyncLoader = &ReadPackagedBytesAsync;
    engine::Log::Info("[FrameworkInit] configuration start: offline mode");
    co_await ConfigManager::Initialize(std::make_shared<OfflineConfigUpdateMode>());
}

std::optional<std::vector<uint8_t>> FrameworkInit::ReadPackagedBytes(const std::string& path) {
    // A path unknown to the loader and an asset that fails to load look the same to the caller:
    // nullopt.
    if (!engine::AssetLoader::Exists(path)) return std::nullopt;
    auto asset = engine::AssetLoader::LoadTextAsset(path);
    if (!asset) return std::nullopt;
    return asset->bytes();
}

// Reads synchronously and returns an already finished task, so the caller is held for the whole
// read.
engine::Task<std::optional<std::vector<uint8_t>>> FrameworkInit::ReadPackagedBytesAsync(const std::string& path) {
    return engine::Task<std::optional<std::vector<uint8_t>>>::FromResult(ReadPackagedBytes(path));
}

engine::Task<void> FrameworkInit::LoadApplicationBuildNo() {
    auto load = engine::RunOnThreadPool([] { return engine::Resources::LoadText("BuildNo"); });
    auto text = co_await std::move(load);
    // Without the text BuildNo keeps its value and no buildNo metadata is set; the platform name
    // is reported either way.
    if (text) {
        auto first = text->find_first_not_of(" \t\r\n\v\f");
        auto last = text->find_last_not_of(" \t\r\n\v\f");
        // For " 1207\n" first is 1 and last is 4, giving the 4 characters "1207"; text of blanks
        // only gives an empty string.
        PlatformAPI::BuildNo = first == std::string::npos ? std::string() : text->substr(first, last - first + 1);
        engine::CrashReport::SetUserMetadata("buildNo", PlatformAPI::BuildNo);
    }
    engine::CrashReport::SetUserMetadata("app platform", engine::Application::PlatformName());
}
