#pragma once
// The game's HTTP translation service: POST "language/translate" {serverMsgId, targetLanguage,
// text} answered by the envelope {code, msg, data{result}}.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/tasks/Task.h"
#include "network/http/HttpTypes.h"

namespace Vantor::Framework::Network::Http::Core {
class HttpClient;
}

struct TranslatedChatReq {
    std::string serverMsgId;
    std::string targetLanguage;
    std::string text;
};
void to_json(nlohmann::json& j, const TranslatedChatReq& r);

struct TranslatedChatData {
    std::string result;
};
void from_json(const nlohmann::json& j, TranslatedChatData& d);

class TranslationClient {
public:
    using Settings = Vantor::Framework::Network::Http::Core::HttpSettings;
    using Reply = Vantor::Framework::Network::Http::Core::Resp<TranslatedChatData>;
    static constexpr const char* kAppId = "071";

    // Settings of the game: base address `UrlTranslate`, headers "Cookie" = "Basic-Info=" +
    // `BasicInfo` and "appid".
    static std::shared_ptr<Settings> GameSettings();

    explicit TranslationClient(std::shared_ptr<Settings> settings);
    ~TranslationClient();

    // Ends with the transport's failed reply, or with FormatException for a reply that is not
    // the envelope.
    engine::Task<Reply> RequestTranslate(const std::string& messageId, const std::string& text,
                                         const std::string& targetLanguage);

private:
    std::unique_ptr<Vantor::Framework::Network::Http::Core::HttpClient> http_;
};
