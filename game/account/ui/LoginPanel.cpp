/*
 * Shows which external sign-ins are bound to the current account and binds further ones. A click
 * goes through StartBind, then NormalBind or, after the e-mail dialog, EmailBind; both hand their
 * result to HandleBindResult. That step compares the user id from before the bind with the one
 * returned, to choose between refreshing the rows and switching account.
 */
#include "game/account/ui/LoginPanel.h"

#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "game/kit/ui/TipManager.h"
#include "game/account/ui/EmailLoginDialog.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
// An unset service counts as "no": the network as unreachable, a sign-in as unavailable.
bool Ask(const std::function<bool()>& f) { return f && f(); }
}  // namespace

// A bound row shows its mark and stops taking clicks, so the same sign-in is not bound again from
// here.
void AccountItem::SetBound(bool bound) {
    SetActive(state, bound);
    if (click) click->interactable = !bound;
}

LoginPanel* LoginPanel::Build(engine::GameObject& parent) {
    auto* go = engine::GameObject::Create("loginPanel", parent.GetTransform());
    auto* panel = go->AddComponent<LoginPanel>();
    // Ties a row's name to the panel member and click handler it belongs to, so one loop can build
    // the four rows. A further sign-in needs one more entry here and its line in Init.
    struct Row {
        const char* name;
        engine::Ref<AccountItem> LoginPanel::*field;
        void (LoginPanel::*onClick)();
    };
    for (const Row& row : {Row{"email", &LoginPanel::email, &LoginPanel::OnEmailClick},
                           Row{"facebook", &LoginPanel::facebook, &LoginPanel::OnFaceBookClick},
                           Row{"googlePlay", &LoginPanel::googlePlay, &LoginPanel::OnGoogleClick},
                           Row{"apple", &LoginPanel::apple, &LoginPanel::OnAppleClick}}) {
        engine::ui::Button* button = ui::AddButton(*go, row.name, panel, row.onClick);
        auto* item = button->GetGameObject()->AddComponent<AccountItem>();
        item->state = engine::GameObject::Create("state", button->GetGameObject()->GetTransform());
        item->click = button;
        panel->*row.field = item;
    }
    panel->loading = engine::GameObject::Create("loading", go->GetTransform());
    panel->loading->SetActive(false);
    return panel;
}

// Also called after a successful bind, to bring the rows up to date. Google and Apple rows are
// hidden where the platform does not support them, whether bound or not.
void LoginPanel::Init() {
    auto bound = [](AuthType kind) { return Services.IsLogin && Services.IsLogin(kind); };
    if (email) email->SetBound(bound(AuthType::Email));
    if (facebook) facebook->SetBound(bound(AuthType::Facebook));
    if (googlePlay) {
        googlePlay->SetBound(bound(AuthType::Google));
        googlePlay->GetGameObject()->SetActive(Ask(Services.IsPlayServicesAvailable));
    }
    if (apple) {
        apple->SetBound(bound(AuthType::AppleId));
        apple->GetGameObject()->SetActive(Ask(Services.IsAppleSignInSupported));
    }
}

void LoginPanel::StartBind(AuthType kind) {
    if (!Ask(Services.IsNetworkReachable)) {
        TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
        return;
    }
    if (kind == AuthType::Email) {
        auto context = std::make_shared<EmailLoginContext>();
        // The e-mail dialog can outlast this panel, so Submit holds a reference it can test and
        // does nothing once the panel is gone.
        engine::Ref<LoginPanel> self(this);
        context->Submit = [self](std::string address, std::string code) -> engine::Task<void> {
            if (self) co_await self->EmailBind(std::move(address), std::move(code));
        };
        DialogUtil::ShowDialog<EmailLoginDialog>(context, DialogShowOption::kStack);
        return;
    }
    NormalBind(kind).Forget();
}

engine::Task<void> LoginPanel::NormalBind(AuthType kind) {
    engine::Ref<LoginPanel> self(this);
    SetActive(loading, true);
    // Read before the bind starts, because the bind may change the current user and the comparison
    // afterwards would then find no difference.
    const std::string before = Services.CurrentUserId ? Services.CurrentUserId() : std::string();
    std::optional<BindOutcome> result;
    try {
        if (Services.BindPlatform) result = co_await Services.BindPlatform(kind);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("account bind failed: ") + e.what());
        // An exception ends as an empty result, which HandleBindResult reports like a refused
        // bind.
        result.reset();
    }
    // The panel may have been destroyed during the wait; its members are not touched in that case
    // and the result is dropped.
    if (!self) co_return;
    SetActive(loading, false);
    co_await HandleBindResult(before, result);
}

engine::Task<void> LoginPanel::EmailBind(std::string address, std::string code) {
    engine::Ref<LoginPanel> self(this);
    SetActive(loading, true);
    const std::string before = Services.CurrentUserId ? Services.CurrentUserId() : std::string();
    std::optional<BindOutcome> result;
    try {
        if (Services.EmailBind) result = co_await Services.EmailBind(std::move(address), std::move(code));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("e-mail bind failed: ") + e.what());
        result.reset();
    }
    if (!self) co_return;
    SetActive(loading, false);
    // The e-mail dialog is closed after success and failure alike, so a failed bind starts again
    // from the address.
    DialogUtil::CloseDialog<EmailLoginDialog>();
    co_await HandleBindResult(before, result);
}

// An empty result and one with isBind false both mean failure, and the rows stay as they were.
engine::Task<void> LoginPanel::HandleBindResult(std::string userBefore, std::optional<BindOutcome> result) {
    if (!result || !result->isBind) {
        TipManager::ShowTip(engine::Localization::Get("Account_Bind_Fail"));
        co_return;
    }
    // With "100" before, a result of "100" means the sign-in was added to this account and a
    // refresh is enough. A result of "200" means it belongs to another account, so the switch
    // follows.
    if (result->userId == userBefore) {
        Init();
        co_return;
    }
    if (Services.SwitchAccount) co_await Services.SwitchAccount();
}
