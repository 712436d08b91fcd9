#pragma once
// The privacy policy and terms of service buttons: each opens its address in the system's browser.
#include "engine/core/GameObject.h"

class PrivacyPolicyBtn : public engine::Behaviour {
public:
    void OnPrivacyClick();
    void OnTermsClick();
};
