/*
 * Declares the state behind chat translation: a pending set and a map of finished results, both
 * keyed by client message id, with a listener told of each stored reply.
 */
#pragma once
// Translations of chat messages asked of the social service ("chat.msg.translate"): requests
// under way and finished translations by client message id, in memory only. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"
#include "social/handlers/PushHandler.h"

namespace social_sdk_ws {
class TranslateMsg;
}

namespace Com::Vantor::SocialSdk {

struct MsgStruct;

// Held by shared pointer in the map and handed out as such, so changing Displayable through one
// holder shows for the others.
struct SocialTranslateData {
    bool Displayable = false;
    std::shared_ptr<social_sdk_ws::TranslateMsg> TranslateMsg;
};

class TranslateListener {
public:
    // Optional: tested before each call. It receives the same object that the map holds.
    std::function<void(const std::shared_ptr<SocialTranslateData>&)> OnChatTranslateFinish;
};

class TranslateHandler : public PushHandler {
public:
    // Starts non-null so that a callback can be assigned at once; setting it to null turns
    // notification off.
    std::shared_ptr<TranslateListener> Listener = std::make_shared<TranslateListener>();
    engine::Dictionary<std::string, std::shared_ptr<SocialTranslateData>> TranslatedDict;
    engine::HashSet<std::string> TranslatingList;
    // Text (101), AtText (106), Quote (114).
    static const engine::HashSet<int32_t>& TextContentList();

    TranslateHandler();

    void Translate(const std::shared_ptr<MsgStruct>& message, const std::string& text, const std::string& language);
    // The first value tells whether an entry exists; an unknown id gives false and null.
    std::pair<bool, std::shared_ptr<SocialTranslateData>> TranslateByCache(const std::string& clientMsgId) const;
    bool Translating(const std::string& clientMsgId) const;
    void SaveTranslatedData(const std::shared_ptr<SocialTranslateData>& data);
    static bool IsTextContent(int32_t contentType);

    void OnHandleChatTranslate(const social_sdk_ws::GeneralMsgData& msg);
    static std::string GetTargetLanguage(const std::string& language);
};

}  // namespace Com::Vantor::SocialSdk
