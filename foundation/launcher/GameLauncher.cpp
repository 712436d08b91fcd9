#include "foundation/launcher/GameLauncher.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "foundation/launcher/FrameworkInit.h"
#include "foundation/launcher/IGameStartup.h"
#include "platform/PlatformAPI.h"

void GameLauncher::Awake() { DoInit().Forget(); }

engine::Task<void> GameLauncher::DoInit() {
    launched = false;
    FrameworkInit* init = frameworkInit.Get();
    if (!init) throw engine::InvalidOperationException("frameworkInit is not set");
    co_await init->Init();
    const std::shared_ptr<IGameStartup> game = IGameStartup::Get();
    if (!game) throw engine::InvalidOperationException("no game start-up is installed");
    game->ShowSplash();
    HideSplash().Forget();
    game->StartLogin();
    launched = true;
}

engine::Task<void> GameLauncher::HideSplash() {
    co_await engine::NextFrame(engine::PlayerLoopTiming::EndOfFrame);
    Com::Vantor::Platform::PlatformAPI::API().HidePlatformSplash();
}
