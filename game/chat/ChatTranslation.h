#pragma once
// Translations of chat messages through the HTTP translation service, by client message id:
// requests under way and finished translations, in memory. At most one request per message is
// open; a shown translation is hidden and shown again by its `Displayable` flag. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"
#include "engine/tasks/Task.h"

namespace Com::Vantor::SocialSdk {
struct SocialTranslateData;
}
class TranslationClient;

struct ChatTranslationEvents {
    std::function<void(const std::shared_ptr<Com::Vantor::SocialSdk::SocialTranslateData>&)> onTranslated;
    // A request that ended without a translation (refused, failed or unreadable), by message id.
    std::function<void(const std::string&)> onUntranslated;
};

class ChatTranslation {
public:
    using TranslateData = Com::Vantor::SocialSdk::SocialTranslateData;

    // Nothing for an empty text. A reply of code 1 is cached (shown) and announced; any other
    // code, a failed call or a reply that cannot be read leaves the message untranslated and
    // askable again, announced through `onUntranslated`.
    static engine::Task<void> Translate(std::string messageId, std::string text,
                                        std::string languageCode);
    static bool IsPending(const std::string& messageId);
    static std::pair<bool, std::shared_ptr<TranslateData>> TryGetTranslation(const std::string& messageId);
    // Forgets requests, translations and the listeners.
    static void Clear();

    static ChatTranslationEvents& events();
    // The client, made from the game settings on first use.
    static TranslationClient& client();
    static void SetClient(std::unique_ptr<TranslationClient> client);
    static const engine::Dictionary<std::string, std::shared_ptr<TranslateData>>& translations();
    static const engine::HashSet<std::string>& pending();
};
