#pragma once
// The social kit's access to the game's social limits and to role power bits.
#include <cstdint>
#include <memory>

#include "social/clan/ClanConfig.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

class ClanManager {
public:
    // The host's configuration; none while the hook is unset.
    static std::shared_ptr<const ClanConfig> GetConfig() {
        return SocialSdk::GetClanConfig ? SocialSdk::GetClanConfig() : nullptr;
    }
    // Bit `type` (modulo 32) of the power mask; type is a RolePowerType value.
    static bool HasPower(uint32_t power, int32_t type) { return (power >> (uint32_t(type) & 31u)) & 1u; }
};

}  // namespace Com::Vantor::SocialSdk
