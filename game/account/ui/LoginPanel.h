#pragma once
// The bind rows of the account dialog: a mark for each kind already bound, and binding more.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "game/account/ui/LoginGroupDialog.h"

namespace engine::ui {
class Button;
}

class AccountItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> state;
    engine::Ref<engine::ui::Button> click;
    void SetBound(bool bound);
};

struct BindOutcome {
    bool isBind = false;
    std::string userId;  // the user the kit is now signed in as
};

// What the bind rows need of the account wrapper and the game flow; wired by them.
struct AccountBindServices {
    std::function<bool()> IsPlayServicesAvailable;
    std::function<bool()> IsAppleSignInSupported;
    std::function<bool()> IsNetworkReachable;
    std::function<bool(AuthType)> IsLogin;
    std::function<std::string()> CurrentUserId;
    // `GameAccount.BindPlatform` / `GameAccount.EmailBind`: none when the kit gave no result.
    std::function<engine::Task<std::optional<BindOutcome>>(AuthType)> BindPlatform;
    std::function<engine::Task<std::optional<BindOutcome>>(std::string, std::string)> EmailBind;
    std::function<engine::Task<void>()> SwitchAccount;
};

class LoginPanel : public engine::Behaviour {
public:
    engine::Ref<AccountItem> email, facebook, googlePlay, apple;
    engine::Ref<engine::GameObject> loading;

    static inline AccountBindServices Services;

    // The panel "loginPanel" under `parent`: the four rows (each a button with its "state" mark)
    // and `loading`.
    static LoginPanel* Build(engine::GameObject& parent);

    void Init();
    void OnEmailClick() { StartBind(AuthType::Email); }
    void OnFaceBookClick() { StartBind(AuthType::Facebook); }
    void OnGoogleClick() { StartBind(AuthType::Google); }
    void OnAppleClick() { StartBind(AuthType::AppleId); }

    // A bind that fails with an exception hides `loading` and shows "Account_Bind_Fail".
    engine::Task<void> NormalBind(AuthType kind);
    engine::Task<void> EmailBind(std::string address, std::string code);

private:
    void StartBind(AuthType kind);
    engine::Task<void> HandleBindResult(std::string userBefore, std::optional<BindOutcome> result);
};
