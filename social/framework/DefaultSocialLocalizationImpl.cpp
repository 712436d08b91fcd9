/*
 * Serves plain and formatted texts from the engine's language tables, and takes a message's
 * preview text from the GetContentTextFunc hook when one is set, or from ChatViewExt when it is
 * not.
 */
#include "social/framework/DefaultSocialLocalizationImpl.h"

#include "engine/l10n/Localization.h"
#include "social/framework/ChatViewExt.h"

std::string DefaultSocialLocalizationImpl::Get(const std::string& key) { return engine::Localization::Get(key); }

std::string DefaultSocialLocalizationImpl::Get(const std::string& key, const std::vector<std::string>& args) {
    return engine::Localization::FormatWithTexts(key, args);
}

std::string DefaultSocialLocalizationImpl::GetContentText(const Com::Vantor::SocialSdk::MsgStruct& msgStruct) {
    return GetContentTextFunc ? GetContentTextFunc(msgStruct) : ChatViewExt::GetContentText(msgStruct);
}
