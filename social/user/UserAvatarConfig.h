#pragma once
// The avatar configuration: the ids of the avatars a player may choose.
#include <cstdint>
#include <string>
#include <vector>

namespace Com::Vantor::SocialSdk {

struct UserAvatarConfig {
    std::vector<std::string> avatar;
};

struct UserPrestigeConfig {
    int32_t lv = 0;
    int32_t prestige = 0;
};

}  // namespace Com::Vantor::SocialSdk
