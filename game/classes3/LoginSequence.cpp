/*
 * Starts a login by moving the splash bar and closing the game channel; a restart first shows the
 * splash again and closes the dialogs, then runs the same start.
 */
#include "game/classes3/LoginSequence.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/classes3/GameChannel.h"
#include "game/views/SplashPage.h"
#include "ui/dialogs/DialogUtil.h"

void LoginSequence::StartLogin() {
    engine::Log::Info("[LoginSequence] StartLogin");
    // Without a splash page only the progress is skipped.
    if (auto* splash = SplashPage::Instance()) splash->SetProgress(engine::Random::Range(10, 15));
    GameChannel::Instance().Close();
    engine::Log::Info("[LoginSequence] DoLogin: the account login is not built yet");
}

void LoginSequence::RestartLogin() {
    engine::Log::Info("[LoginSequence] RestartLogin");
    if (auto* splash = SplashPage::Instance()) splash->ShowAgain();
    DialogUtil::CloseAll();
    StartLogin();
}
