#include "foundation/launcher/GameLauncher.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "foundation/launcher/FrameworkInit.h"
#include "game/app/ui/LoginSequence.h"
#include "game/app/ui/SplashPage.h"
#include "platform/PlatformAPI.h"

void GameLauncher::Awake() { DoInit().Forget(); }

engine::Task<void> GameLauncher::DoInit() {
    launched = false;
    FrameworkInit* init = frameworkInit.Get();
    if (!init) throw engine::InvalidOperationException("frameworkInit is not set");
    co_await init->Init();
    if (SplashPage* splash = SplashPage::Instance()) splash->SetActive();
    HideSplash().Forget();
    LoginSequence::StartLogin();
    launched = true;
}

engine::Task<void> GameLauncher::HideSplash() {
    co_await engine::NextFrame(engine::PlayerLoopTiming::EndOfFrame);
    Com::Vantor::Platform::PlatformAPI::API().HidePlatformSplash();
}
