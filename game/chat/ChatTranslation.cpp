/*
 * Runs translation requests and keeps their results in one shared state, by message id. Translate
 * marks a message as pending, awaits the client, then either stores a record and calls
 * onTranslated or calls onUntranslated. Views read the outcome through IsPending and
 * TryGetTranslation, so a row bound later finds the same state.
 */
#include "game/chat/ChatTranslation.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "game/chat/TranslationClient.h"
#include "network/http/HttpClient.h"
#include "social/protocol/SocialProto.h"
#include "social/translate/TranslateHandler.h"

namespace {

struct State {
    ChatTranslationEvents events;
    std::unique_ptr<TranslationClient> client;
    engine::Dictionary<std::string, std::shared_ptr<ChatTranslation::TranslateData>> translations;
    engine::HashSet<std::string> pending;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

engine::Task<void> ChatTranslation::Translate(std::string messageId, std::string text,
                                              std::string languageCode) {
    if (text.empty()) co_return;
    auto& s = S();
    // Marked before the await, so IsPending holds while the request is open. Nothing here tests
    // for an open request: the caller asks IsPending first, as ChatContentChat::OnTranslateClick
    // does.
    s.pending.Add(messageId);
    const std::string target = engine::Localization::GetTranslationCode(languageCode);
    TranslationClient::Reply reply;
    bool translated = false;
    try {
        reply = co_await client().RequestTranslate(messageId, text, target);
        translated = reply.code == 1;
        if (!translated)
            engine::Log::Info("translation of " + messageId + " refused: code " + std::to_string(reply.code));
    } catch (const std::exception& e) {
        engine::Log::Warning("translation of " + messageId + " failed: " + e.what());
    }
    // Cleared on success, refusal and exception alike, and before any listener runs, so a listener
    // already sees the message as no longer pending.
    s.pending.Remove(messageId);
    if (!translated) {
        if (s.events.onUntranslated) s.events.onUntranslated(messageId);
        co_return;
    }
    auto msg = std::make_shared<social_sdk_ws::TranslateMsg>();
    msg->set_clientmsgid(messageId);
    msg->set_text(reply.data ? reply.data->result : std::string());
    msg->set_targetlang(languageCode);
    auto data = std::make_shared<TranslateData>();
    data->Displayable = true;
    data->TranslateMsg = std::move(msg);
    // Stored before it is announced, so a listener can look it up by id. The record is shared:
    // flipping its Displayable flag changes the stored one.
    s.translations.Set(messageId, data);
    if (s.events.onTranslated) s.events.onTranslated(data);
}

bool ChatTranslation::IsPending(const std::string& messageId) { return S().pending.Contains(messageId); }

std::pair<bool, std::shared_ptr<ChatTranslation::TranslateData>> ChatTranslation::TryGetTranslation(
    const std::string& messageId) {
    const auto* found = S().translations.Find(messageId);
    if (!found) return {false, nullptr};
    return {true, *found};
}

// The client is kept, so the next request uses the same one.
void ChatTranslation::Clear() {
    auto& s = S();
    s.pending.Clear();
    s.translations.Clear();
    s.events.onTranslated = nullptr;
    s.events.onUntranslated = nullptr;
}

ChatTranslationEvents& ChatTranslation::events() { return S().events; }

TranslationClient& ChatTranslation::client() {
    auto& s = S();
    // A client given through SetClient before the first use is kept, and the one from the game
    // settings is not made.
    if (!s.client) s.client = std::make_unique<TranslationClient>(TranslationClient::GameSettings());
    return *s.client;
}

void ChatTranslation::SetClient(std::unique_ptr<TranslationClient> client) { S().client = std::move(client); }

const engine::Dictionary<std::string, std::shared_ptr<ChatTranslation::TranslateData>>& ChatTranslation::translations() {
    return S().translations;
}

const engine::HashSet<std::string>& ChatTranslation::pending() { return S().pending; }
