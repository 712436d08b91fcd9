#pragma once
// The game's side of the account kit's questions to the player: whether to bind the device's
// guest account to an external sign-in, and whether to switch to the account an external sign-in
// already belongs to. Each question is a common message box whose buttons run exactly one of the
// kit's two actions. Keeps no state.
#include <cstdint>
#include <functional>

#include "platform/account/AccountSettings.h"

class GameAccountIntegrator : public Vantor::Framework::Account::Core::IAccountIntegrator {
public:
    void OnAutoLinkUser(Vantor::Framework::Account::Core::Defines::UserInfoRef userInfo) override;
    void WaitGuestBindChoose(int32_t authType, std::function<void()> positive, std::function<void()> negative) override;
    void WaitAccountSwitch(int32_t authType, std::function<void()> positive, std::function<void()> negative) override;
    bool FBClassicLoginEnable() override;
};
