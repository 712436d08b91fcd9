/*
 * Takes the player through e-mail sign-in in two panels of one dialog. The address panel checks
 * the address and asks the dialog to send a code; on response 200 the dialog swaps in the code
 * panel, which passes address and code to the Submit function from the dialog's context. The
 * panels know nothing of the dialog: they get their actions through SetData, which has to come
 * before their buttons can do anything.
 */
#include "game/account/ui/EmailLoginDialog.h"

#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/text/Regex.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/app/GameSettings.h"
#include "game/kit/ui/TipManager.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
// The settings' two addresses; without the settings asset, empty addresses (logged).
std::pair<std::string, std::string> Addresses() {
    try {
        const auto& c = GameSettings::Config();
        return {c.TermsService, c.PrivacyPolicy};
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("terms notice: ") + e.what());
        return {};
    }
}
}  // namespace

// ---- address panel ----

bool EmailLoginPanelCode::IsValidAddress(std::string_view address) {
    static const auto pattern = engine::text::Regex::Cached("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9-]+(\\.[a-zA-Z0-9-]+)*\\.[a-zA-Z]{2,}$");
    return pattern->IsMatch(address);
}

// Builds rich text with the link nested inside the colour, so the closing parts follow in reverse
// order. The address goes between double quotes, the label is what the player sees.
std::string EmailLoginPanelCode::Link(std::string_view address, std::string_view label) {
    std::string link = "<color=#0076CF><link=";
    link += '"';
    link += address;
    link += '"';
    link += '>';
    link += label;
    link += "</link></color>";
    return link;
}

std::string EmailLoginPanelCode::TermsNotice() {
    const auto [terms, privacy] = Addresses();
    // The order of the arguments matters to the localized format: terms first, privacy second.
    return engine::Localization::Format("label_ui_terms_desc_format", Link(terms, engine::Localization::Get("TOFText")),
                                        Link(privacy, engine::Localization::Get("PPText")));
}

void EmailLoginPanelCode::SetData(EmailCodePanelData data) {
    data_ = std::move(data);
    if (privacyText) privacyText->text = TermsNotice();
    SetActive(inputError, false);
}

void EmailLoginPanelCode::OnConfirmClick() {
    // A missing input field gives an empty address, which fails the check and shows the error
    // mark.
    const std::string address = email ? email->text() : std::string();
    if (!IsValidAddress(address)) {
        SetActive(inputError, true);
        return;
    }
    if (data_.SendCode) data_.SendCode(address);
}

void EmailLoginPanelCode::OnCancelClick() {
    if (data_.OnCancel) data_.OnCancel();
}

// ---- code panel ----

void EmailLoginPanelVerify::Start() {
    // The flag keeps the handler from being subscribed twice if Start runs again.
    if (verifyInput && !bound_) {
        bound_ = true;
        verifyInput->onValueChanged += engine::Delegate<void(const std::string&)>(this, &EmailLoginPanelVerify::OnValueChanged);
    }
}

void EmailLoginPanelVerify::SetData(EmailVerifyPanelData data) {
    data_ = std::move(data);
    SetActive(errorText, false);
    if (contentText) contentText->text = engine::Localization::Format("label_ui_verify_code_desc_format", data_.Email);
}

void EmailLoginPanelVerify::OnValueChanged(const std::string& value) {
    for (size_t i = 0; i < verifyTexts.size(); ++i) {
        // Spreads the typed text over the cells, one char each: "12" with four cells gives "1",
        // "2" and two blanks. Writing the blanks is what clears a cell after a deletion;
        // characters beyond the last cell are not displayed.
        if (verifyTexts[i]) verifyTexts[i]->text = value.size() > i ? std::string(1, value[i]) : std::string();
    }
}

void EmailLoginPanelVerify::OnConfirmClick() {
    const std::string code = verifyInput ? verifyInput->text() : std::string();
    // The number of cells sets the minimum length: with six cells, five characters show the error
    // and six go through. Longer input is passed on whole, and whether the code is right is left
    // to Submit.
    if (code.size() < verifyTexts.size()) {
        SetActive(errorText, true);
        return;
    }
    SetActive(errorText, false);
    if (data_.Submit) data_.Submit(data_.Email, code).Forget();
}

void EmailLoginPanelVerify::OnCancelClick() {
    if (data_.OnCancel) data_.OnCancel();
}

// ---- dialog ----

void EmailLoginDialog::Show() {
    EmailCodePanelData data;
    data.OnCancel = [this] { Close(); };
    data.SendCode = [this](std::string address) { SendCode(std::move(address)).Forget(); };
    if (panelCode) {
        panelCode->SetData(std::move(data));
        panelCode->GetGameObject()->SetActive(true);
    }
    // Reopening starts at the address step even if the dialog was last left on the code panel.
    if (panelVerify) panelVerify->GetGameObject()->SetActive(false);
}

engine::Task<void> EmailLoginDialog::SendCode(std::string address) {
    // The dialog may be gone by the time the response arrives, so this reference is tested after
    // the wait and before any member is touched.
    engine::Ref<EmailLoginDialog> self(this);
    SetActive(loading, true);
    // Zero stands for failure: an unset service or an exception leaves it unchanged, and the
    // player gets the bad-network tip.
    int32_t code = 0;
    if (EmailLogin) {
        try {
            code = co_await EmailLogin(address);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("e-mail code request failed: ") + e.what());
        }
    }
    if (!self) co_return;
    SetActive(loading, false);
    if (code == 200) {
        ShowVerifyPanel(address);
    } else {
        TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
    }
}

void EmailLoginDialog::ShowVerifyPanel(const std::string& address) {
    EmailVerifyPanelData data;
    data.Email = address;
    data.OnCancel = [this] { Close(); };
    // Submit comes from whoever opened the dialog, which is how the same panels serve both login
    // and bind. Without a context it stays empty and confirming does nothing.
    if (dialogContext) data.Submit = dialogContext->Submit;
    if (panelVerify) {
        panelVerify->SetData(std::move(data));
        panelVerify->GetGameObject()->SetActive(true);
    }
    if (panelCode) panelCode->GetGameObject()->SetActive(false);
}
