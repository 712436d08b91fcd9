/*
 * Offers the sign-in kinds and carries the chosen one to its result. Most kinds go straight to the
 * login service, while e-mail first opens its own dialog for address and code; both ways end in
 * HandleLoginResult.
 */
#include "game/account/ui/LoginGroupDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "game/kit/ui/TipManager.h"
#include "game/account/ui/EmailLoginDialog.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// A hidden button loses its listeners, so its place starts nothing.
void Hide(const engine::Ref<engine::ui::Button>& button) {
    if (!button) return;
    button->onClick.Clear();
    button->GetGameObject()->SetActive(false);
}
}  // namespace

void LoginGroupDialog::ShowLoginGroup() { DialogUtil::ShowDialog<LoginGroupDialog>(DialogShowOption::ignoreQueue); }

void LoginGroupDialog::Init() {
    // An unset service counts as having no Play services, which hides the Google button.
    const bool play = Services.IsPlayServicesAvailable && Services.IsPlayServicesAvailable();
    if (google) {
        if (play)
            google->GetGameObject()->SetActive(true);
        else
            Hide(google);
    }
    Hide(apple);
}

void LoginGroupDialog::StartLogin(AuthType kind) {
    if (!Services.IsNetworkReachable || !Services.IsNetworkReachable()) {
        TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
        return;
    }
    if (kind == AuthType::Email) {
        auto context = std::make_shared<EmailLoginContext>();
        // Captures nothing, since Services and HandleLoginResult are static; the submit therefore
        // does not depend on this dialog still existing.
        context->Submit = [](std::string address, std::string code) -> engine::Task<void> {
            bool ok = false;
            if (Services.EmailLogin) ok = co_await Services.EmailLogin(std::move(address), std::move(code));
            HandleLoginResult(ok);
        };
        DialogUtil::ShowDialog<EmailLoginDialog>(context, DialogShowOption::kStack);
        return;
    }
    LoginWith(kind).Forget();
}

engine::Task<void> LoginGroupDialog::LoginWith(AuthType kind) {
    bool ok = false;
    if (Services.Login) ok = co_await Services.Login(kind);
    HandleLoginResult(ok);
}

void LoginGroupDialog::HandleLoginResult(bool successful) {
    if (successful) {
        // Closes the e-mail dialog as well as this one before the restart. After a failure they
        // stay open, so the player can try again.
        DialogUtil::CloseAll();
        if (Services.RestartAfterLogin) Services.RestartAfterLogin();
    } else {
        TipManager::ShowTip(engine::Localization::Get("LoginFail"));
    }
}
