/*
 * Runs the whole start and then hands over to the game. DoInit stops at the first exception, so
 * splash, login and the launched flag follow only a complete start.
 */
#include "foundation/launcher/GameLauncher.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "foundation/launcher/FrameworkInit.h"
#include "foundation/launcher/IGameStartup.h"
#include "platform/PlatformAPI.h"

void GameLauncher::Awake() { DoInit().Forget(); }

engine::Task<void> GameLauncher::DoInit() {
    // The flag is static and would otherwise keep the value of an earlier start.
    launched = false;
    FrameworkInit* init = frameworkInit.Get();
    if (!init) throw engine::InvalidOperationException("frameworkInit is not set");
    co_await init->Init();
    const std::shared_ptr<IGameStartup> game = IGameStartup::Get();
    if (!game) throw engine::InvalidOperationException("no game start-up is installed");
    game->ShowSplash();
    // Not awaited: the login starts without waiting for the frame to end.
    HideSplash(engine::Ref<GameLauncher>(this)).Forget();
    game->StartLogin();
    launched = true;
}

engine::Task<void> GameLauncher::HideSplash(engine::Ref<GameLauncher> launcher) {
    co_await engine::NextFrame(engine::PlayerLoopTiming::EndOfFrame);
    if (!launcher) co_return;  // the launch ended with its world: the splash is the next start's
    Com::Vantor::Platform::PlatformAPI::API().HidePlatformSplash();
}
