#include "platform/account/AccountSDK.h"

#include "engine/core/Log.h"

namespace Vantor::Framework::Account::Core {

void AccountSDK::Startup(std::shared_ptr<HttpSettings> login, std::shared_ptr<HttpSettings> email,
                         std::shared_ptr<AccountSettings> settings) {
    login_ = std::move(login);
    email_ = std::move(email);
    settings_ = std::move(settings);
    started_ = true;
    engine::Log::Info("[AccountSDK] Startup login " + (login_ ? login_->baseUrl.value_or("") : std::string()) +
                      ", e-mail " + (email_ ? email_->baseUrl.value_or("") : std::string()));
}

}  // namespace Vantor::Framework::Account::Core
