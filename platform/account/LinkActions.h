#pragma once
// Between the sign-in providers and the account kit's flows: ThirdAction (one provider sign-in,
// or the e-mail login, as a ThirdLinkResult), AsyncLinkAction (the background Google link of a
// guest) and InputAction (the two player questions). Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/tasks/Task.h"
#include "platform/account/AccountSettings.h"
#include "platform/account/Defines.h"

namespace Vantor::Framework::Account::Core {

namespace Api {
class LoginClient;
}

class ThirdAction {
public:
    struct ThirdLinkResult {
        int32_t code = 0;
        std::string msg;
        std::optional<Defines::ThirdBindInfo> thirdInfo;
        bool successful() const { return thirdInfo.has_value(); }
    };
    using ResultRef = std::shared_ptr<ThirdLinkResult>;

    ThirdAction(std::shared_ptr<Api::LoginClient> client, std::shared_ptr<AccountSettings> settings);

    // 1, 2, 3 or 5; any other kind completes at once with no result (null).
    engine::Task<ResultRef> Login(int32_t authType);
    engine::Task<ResultRef> EmailLogin(std::string email, std::string code);

private:
    engine::Task<ResultRef> FacebookLink();
    engine::Task<ResultRef> GoogleLink();
    engine::Task<ResultRef> AppleIdLink();
    engine::Task<ResultRef> GameCenterLink();
    // Development mode: the prepared identity of the kind, else nullopt (sign in).
    ResultRef TestRecord(int32_t authType) const;
    static engine::Task<ResultRef> Wait(ResultRef result, double timeoutSeconds, std::shared_ptr<void> keepAlive);

    std::shared_ptr<Api::LoginClient> client_;
    std::shared_ptr<AccountSettings> settings_;
};

class AsyncLinkAction {
public:
    static constexpr const char* AutoBindPlatformKey = "auto_bind_platform";

    AsyncLinkAction(std::shared_ptr<Api::LoginClient> client, std::shared_ptr<AccountSettings> settings);
    void Link();
    static void AddAutoBindState();

private:
    static engine::Task<void> BindFound(std::shared_ptr<Api::LoginClient> client,
                                        std::shared_ptr<AccountSettings> settings, Defines::UserInfoRef cur,
                                        Defines::ThirdBindInfo info);
    std::shared_ptr<Api::LoginClient> client_;
    std::shared_ptr<AccountSettings> settings_;
};

class InputAction {
public:
    explicit InputAction(std::shared_ptr<AccountSettings> settings);
    engine::Task<bool> HandleThirdPartWhenBind(Defines::ThirdBindInfo thirdInfo);
    engine::Task<bool> WaitAccountSwitch(Defines::ThirdBindInfo thirdInfo);

private:
    static engine::Task<bool> Ask(std::shared_ptr<AccountSettings> settings, bool accountSwitch, int32_t authType);
    std::shared_ptr<AccountSettings> settings_;
};

}  // namespace Vantor::Framework::Account::Core
