#pragma once
// The kit's localised texts from the client's language tables.
#include <functional>
#include <string>
#include <vector>

#include "social/sdk/UsersInterface.h"

class DefaultSocialLocalizationImpl : public Com::Vantor::SocialSdk::LocalizationInterface {
public:
    // The chat views' preview text of a message (set by the chat views); unset, the chat view
    // helpers' text.
    static inline std::function<std::string(const Com::Vantor::SocialSdk::MsgStruct&)> GetContentTextFunc;

    std::string Get(const std::string& key) override;
    std::string Get(const std::string& key, const std::vector<std::string>& args) override;
    std::string GetContentText(const Com::Vantor::SocialSdk::MsgStruct& msgStruct) override;
};
