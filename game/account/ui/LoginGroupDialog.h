#pragma once
// The login choice: e-mail, Facebook, Google (only with Play services), Apple (never shown here)
// and guest sign-in. The back key does not close it.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
}

enum class AuthType : int32_t { Facebook = 1, Google = 2, AppleId = 3, Guest = 4, Email = 89 };

// What the login choice needs of the account wrapper and the game flow; wired by them.
struct LoginChoiceServices {
    std::function<bool()> IsPlayServicesAvailable;
    std::function<bool()> IsNetworkReachable;
    // `GameAccount.Login` / `GameAccount.EmailLogin` (address, code): true when successful.
    std::function<engine::Task<bool>(AuthType)> Login;
    std::function<engine::Task<bool>(std::string, std::string)> EmailLogin;
    // `GameFlow.RestartAfterLogin`.
    std::function<void()> RestartAfterLogin;
};

class LoginGroupDialog : public Dialog<> {
public:
    engine::Ref<engine::ui::Button> email, facebook, google, apple, guest;

    static inline LoginChoiceServices Services;
    static void ShowLoginGroup();

    void Init();
    void OnEmailButtonClick() { StartLogin(AuthType::Email); }
    void OnFaceBookButtonClick() { StartLogin(AuthType::Facebook); }
    void OnGoogleButtonClick() { StartLogin(AuthType::Google); }
    void OnAppleIdButtonClick() { StartLogin(AuthType::AppleId); }
    void OnGuestButtonClick() { StartLogin(AuthType::Guest); }
    bool HandleBackEvent() override { return false; }
    bool Closable() override { return false; }

protected:
    void Show() override { Init(); }

private:
    void StartLogin(AuthType kind);
    engine::Task<void> LoginWith(AuthType kind);
    static void HandleLoginResult(bool successful);
};
