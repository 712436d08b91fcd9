/*
 * Puts the account kit's two yes-or-no questions to the player through a single helper, so they
 * differ just in the message key. The sign-in kind passed with a question is ignored, and the
 * auto-link notice has no effect. Whether the classic Facebook login may be used is answered by
 * the platform API.
 */
#include "game/account/GameAccountIntegrator.h"

#include <memory>
#include <string>

#include "engine/l10n/Localization.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "platform/PlatformAPI.h"

namespace {

// One box for a binding question; the first button pressed decides, a second press does nothing.
void Ask(const char* messageKey, std::function<void()> positive, std::function<void()> negative) {
    // Both closures hold this same flag, so a confirm followed by a cancel runs the positive
    // action alone. It is on the heap because it must outlive this call.
    auto answered = std::make_shared<bool>(false);
    CommonMsgContext context;
    context.Title = engine::Localization::Get("Tip_Title");
    context.Message = engine::Localization::Get(messageKey);
    context.ConfirmText = engine::Localization::Get("Confirm");
    context.CancelText = engine::Localization::Get("Cancel");
    context.OnConfirm = [answered, positive = std::move(positive)] {
        // The flag is set before the action runs, so a press arriving from inside the action is
        // dropped too.
        if (std::exchange(*answered, true)) return;
        if (positive) positive();
    };
    context.OnCancel = [answered, negative = std::move(negative)] {
        if (std::exchange(*answered, true)) return;
        if (negative) negative();
    };
    CommonMsgDialog::ShowMessage(std::move(context));
}

}  // namespace

void GameAccountIntegrator::OnAutoLinkUser(Vantor::Framework::Account::Core::Defines::UserInfoRef) {}

void GameAccountIntegrator::WaitGuestBindChoose(int32_t, std::function<void()> positive, std::function<void()> negative) {
    Ask("Account_Bind_New", std::move(positive), std::move(negative));
}

void GameAccountIntegrator::WaitAccountSwitch(int32_t, std::function<void()> positive, std::function<void()> negative) {
    Ask("Account_Bind_Old", std::move(positive), std::move(negative));
}

bool GameAccountIntegrator::FBClassicLoginEnable() {
    return Com::Vantor::Platform::PlatformAPI::API().GetFBClassicLoginEnable();
}
