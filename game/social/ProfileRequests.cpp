/*
 * Queues the two profile requests, tests and masks text against the sensitive words, and opens or
 * formats links. The word functions share one lazily filled state: Contains and Mask ask
 * WordRegex, which asks Pattern, which fetches the table if none is set.
 */
#include "game/social/ProfileRequests.h"

#include "engine/base/Text.h"
#include "engine/render/UrlOpener.h"
#include "engine/text/Regex.h"
#include "game/app/ConfigTables.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/app/GameSettings.h"
#include "model/SocialMail.h"
#include "proto/game/request.pb.h"

void ProfileRequests::UpdateName(const std::string& nickname) {
    request::UserReq req;
    req.set_nickname(nickname);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("user.update.name", &req));
}

void ProfileRequests::UpdateCharacter(int32_t gender, const std::string& faceUrl) {
    request::UserReq req;
    req.set_gender(gender);
    req.set_faceurl(faceUrl);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("user.update.character", &req));
}

namespace {
// The pattern and regex are derived from the table, so the three must be replaced together.
struct WordState {
    std::shared_ptr<Core::Model::Social::SensitiveWordsCfg> table;
    std::string pattern;
    std::shared_ptr<const engine::text::Regex> regex;
};
WordState& Words() {
    static WordState state;
    return state;
}
// Null means there are no words to match. The pointer belongs to the shared state, so don't hold
// it across a SetTable call.
const engine::text::Regex* WordRegex() {
    const std::string& pattern = SensitiveWords::Pattern();
    if (pattern.empty()) return nullptr;
    auto& s = Words();
    if (!s.regex) s.regex = engine::text::Regex::Cached(pattern, engine::text::RegexOptions::IgnoreCase);
    return s.regex.get();
}
}  // namespace

void SensitiveWords::SetTable(std::shared_ptr<Core::Model::Social::SensitiveWordsCfg> table) {
    // Assigning a whole new state clears the pattern and regex too; keeping either would go on
    // matching the old words.
    Words() = WordState{std::move(table), {}, nullptr};
}

// A non-empty pattern is built once and kept. While it is empty, each call tries again, so a
// configuration table that arrives late is still picked up.
const std::string& SensitiveWords::Pattern() {
    auto& s = Words();
    if (!s.table) s.table = GameData::Config().sensitiveWords();
    if (s.pattern.empty() && s.table && s.table->words) {
        for (const auto& word : s.table->words->list) {
            if (word.empty()) continue;  // an empty alternative would match everything
            if (!s.pattern.empty()) s.pattern += '|';
            // Escaping keeps a word such as "a.b" literal; without it the dot would match other
            // characters as well.
            s.pattern += engine::text::Regex::Escape(word);
        }
    }
    return s.pattern;
}

bool SensitiveWords::Contains(std::string_view text) {
    const auto* regex = WordRegex();
    return regex && regex->IsMatch(text);
}

std::string SensitiveWords::Mask(std::string_view text) {
    const auto* regex = WordRegex();
    if (!regex) return std::string(text);
    std::string out;
    size_t at = 0;
    for (const auto& m : regex->Matches(text)) {
        out.append(text.substr(at, m.Index() - at));
        // The star count comes from the text length of the match, while the cursor below moves by
        // the match's own length. With the word "bad", "a bad day" matches at 2 with length 3: "a
        // " is copied, "***" added, the cursor becomes 5 and " day" follows after the loop.
        out.append(static_cast<size_t>(engine::text::Length(m.Value(text))), '*');
        at = m.Index() + m.Length();
    }
    out.append(text.substr(at));
    return out;
}

void LegalLinks::OpenPrivacyPolicy() { engine::UrlOpener::OpenURL(GameSettings::PrivacyPolicy()); }
void LegalLinks::OpenTermsOfService() { engine::UrlOpener::OpenURL(GameSettings::TermsService()); }

std::string LegalLinks::MakeLink(std::string_view text, std::string_view address) {
    std::string out = "<color=#0076CF><link=\"";
    out.append(address);
    out += "\">";
    out.append(text);
    out += "</link></color>";
    return out;
}
