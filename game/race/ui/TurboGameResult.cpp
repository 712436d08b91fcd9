/*
 * Both buttons follow one path: they hide the panel and pass a scene change to Change, which shows
 * a loading dialog and waits for the done callback. An empty error string means success; any other
 * brings the panel back. The running flag is shared by all panel instances, and only the done
 * callback or ResetForTests clears it.
 */
#include "game/race/ui/TurboGameResult.h"

#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/race/RuzadAzurUrazade.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
bool g_changing = false;

// Runs a scene change behind the loading dialog; a failure closes it, is logged and brings the
// panel back.
void Change(TurboGameResult* panel, DialogShowOption option, const std::string& tip,
            std::function<void(RuzadAzurUrazade::SceneDone)> change) {
    // Set before the change starts, because the callback may run at once, as with "no race
    // manager", and has to be the last to write the flag.
    g_changing = true;
    auto context = std::make_shared<PlayGameLoadingContext>();
    context->tipText = tip;
    engine::Ref<PlayGameLoadingDialog> loading(DialogUtil::ShowDialog<PlayGameLoadingDialog>(context, option));
    // The callback can run long after this call returned, so it holds Refs and tests them before
    // use.
    engine::Ref<TurboGameResult> self(panel);
    change([loading, self](const std::string& error) {
        g_changing = false;
        if (loading) loading->Close();
        if (error.empty()) return;
        engine::Log::Error("race: scene change failed: " + error);
        if (self) self->Show();
    });
}
}  // namespace

bool TurboGameResult::Changing() { return g_changing; }
void TurboGameResult::ResetForTests() { g_changing = false; }

void TurboGameResult::Awake() {
    Hide();
    if (exit) exit->onClick += engine::Delegate<void()>(this, &TurboGameResult::ExitAction);
    if (restart) restart->onClick += engine::Delegate<void()>(this, &TurboGameResult::RestartAction);
}

void TurboGameResult::Show() { GetGameObject()->SetActive(true); }

void TurboGameResult::ExitAction() {
    if (g_changing) return;
    Hide();
    if (auto* m = RuzadAzurUrazade::Instance()) m->Stop();
    Change(this, DialogShowOption::kToast, "Loading", [](RuzadAzurUrazade::SceneDone done) {
        // With no router installed, the error goes through done, so the flag is still cleared and
        // the panel returns.
        if (!RuzadAzurUrazade::EnterLandScene) return done("no scene router");
        RuzadAzurUrazade::EnterLandScene(std::move(done));
    });
}

void TurboGameResult::RestartAction() {
    if (g_changing) return;
    Hide();
    Change(this, DialogShowOption::kReplaceCurrent, engine::Localization::Get("label_loading"), [](RuzadAzurUrazade::SceneDone done) {
        auto* m = RuzadAzurUrazade::Instance();
        if (!m) return done("no race manager");
        m->FightReStart(std::move(done));
    });
}
