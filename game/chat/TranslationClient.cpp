/*
 * Sends a chat text to the translation service as JSON and reads the reply's data back.
 * GameSettings gathers the address and headers once for the client, while RequestTranslate builds
 * each request with its query parameters and body.
 */
#include "game/chat/TranslationClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/app/GameSettings.h"
#include "network/http/HttpClient.h"

namespace Http = Vantor::Framework::Network::Http::Core;

void to_json(nlohmann::json& j, const TranslatedChatReq& r) {
    j = nlohmann::json{{"serverMsgId", r.serverMsgId}, {"targetLanguage", r.targetLanguage}, {"text", r.text}};
}

void from_json(const nlohmann::json& j, TranslatedChatData& d) {
    // A missing or null result leaves the string as it was, empty in a new object; a result of
    // another JSON type throws.
    if (auto it = j.find("result"); it != j.end() && !it->is_null()) it->get_to(d.result);
}

std::shared_ptr<TranslationClient::Settings> TranslationClient::GameSettings() {
    auto settings = std::make_shared<Settings>();
    settings->baseUrl = ::GameSettings::UrlTranslate();
    Http::HeaderMap headers;
    // Without basic info the settings are still returned, lacking only the Cookie header.
    try {
        headers.Set("Cookie", "Basic-Info=" + ::GameSettings::BasicInfo());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("translation: no basic info header: ") + e.what());
    }
    headers.Set("appid", std::string(kAppId));
    settings->headers = std::move(headers);
    return settings;
}

TranslationClient::TranslationClient(std::shared_ptr<Settings> settings)
    : http_(std::make_unique<Http::HttpClient>(std::move(settings))) {}

// Defined here because the header only declares HttpClient, and unique_ptr needs the complete type
// to delete it.
TranslationClient::~TranslationClient() = default;

engine::Task<TranslationClient::Reply> TranslationClient::RequestTranslate(const std::string& messageId,
                                                                           const std::string& text,
                                                                           const std::string& targetLanguage) {
    Http::Req req = http_->MakeReq("language/translate");
    req.AddParam("appId", kAppId).AddParam("nacosGroup", ::GameSettings::SocialNacosGroup());
    // The body's fields are filled by position, with the language before the text, unlike this
    // method's parameters. All three are strings, so a swap would still compile.
    return http_->Post<TranslatedChatData>(std::move(req), TranslatedChatReq{messageId, targetLanguage, text});
}
