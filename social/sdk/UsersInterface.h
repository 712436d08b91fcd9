#pragma once
// What the social kit needs of the host's player records.
#include <string>

namespace Com::Vantor::SocialSdk {

class UsersInterface {
public:
    virtual ~UsersInterface() = default;
    virtual std::string GetSelfUserId() = 0;
};

class LocalizationInterface {
public:
    virtual ~LocalizationInterface() = default;
    // The text of a language key; the key itself when none is known.
    virtual std::string GetText(const std::string& key) = 0;
};

}  // namespace Com::Vantor::SocialSdk
