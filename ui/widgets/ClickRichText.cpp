/*
 * Turns a tap on a rich text into a link id, checks the id as an absolute URI and routes it.
 * Control runs from OnPointerClick through Distribute to ParseLinkId, then to one handler shared
 * by all instances, and on to the system opener if the handler declines. Distribute is static, so
 * code that has a link id but no text can enter there. The scheme test sits in Distribute, and
 * OpenUrl passes on whatever it is given.
 */
#include "ui/widgets/ClickRichText.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/render/UrlOpener.h"
#include "engine/ui/RichTextLinks.h"

namespace Vantor::UI::Widgets {

namespace {

constexpr size_t kMaxUriLength = 65519;

// Checks an absolute URI: an RFC 3986 scheme, ":", then printable characters without spaces; a
// web scheme needs "//" and a host. Returns the failure message, empty when valid.
std::string CheckUri(std::string_view s, std::string* scheme) {
    if (s.size() > kMaxUriLength) return "Invalid URI: The Uri string is too long.";
    const size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon == 0) return "Invalid URI: The format of the URI could not be determined.";
    // s[0] exists here, because a colon beyond index 0 rules out an empty string.
    if (!std::isalpha(static_cast<unsigned char>(s[0]))) return "Invalid URI: The format of the URI could not be determined.";
    for (size_t i = 1; i < colon; ++i) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for non-ASCII bytes, hence the cast.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "Invalid URI: The URI scheme is not valid.";
    }
    for (size_t i = colon + 1; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c <= 0x20 || c == 0x7F) return "Invalid URI: The format of the URI could not be determined.";
    }
    std::string lower(s.substr(0, colon));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "http" || lower == "https") {
        const std::string_view after = s.substr(colon + 1);
        if (after.size() < 3 || after.substr(0, 2) != "//" || after[2] == '/' || after[2] == '?' || after[2] == '#')
            return "Invalid URI: The hostname could not be parsed.";
    }
    *scheme = std::move(lower);
    return {};
}

}  // namespace

ClickRichText::Handler& ClickRichText::onRichTextClick() {
    // Created on first use, so another file can set the handler during its own static
    // initialization.
    static Handler handler;
    return handler;
}

void ClickRichText::Awake() { text = engine::Ref<engine::ui::RichText>(GetComponent<engine::ui::RichText>()); }

std::optional<std::string> ClickRichText::ParseLinkId(std::string_view linkId, std::string* rest) {
    std::string scheme;
    const std::string failure = CheckUri(linkId, &scheme);
    if (!failure.empty()) {
        engine::Log::Error("Url is not correct. UriFormatException: " + failure);
        if (rest) rest->clear();
        return std::nullopt;
    }
    if (rest) {
        const std::string marker = scheme + "://";
        std::string r(linkId);
        for (size_t at = r.find(marker); at != std::string::npos; at = r.find(marker, at)) r.erase(at, marker.size());
        *rest = std::move(r);
    }
    return scheme;
}

void ClickRichText::Distribute(std::string_view linkId, engine::ui::PointerEventData& e) {
    std::string rest;
    const std::optional<std::string> scheme = ParseLinkId(linkId, &rest);
    if (!scheme) return;
    // The empty check comes first because calling an empty std::function throws. A handler that
    // returns false lets the link go on to the web check.
    if (auto& handler = onRichTextClick(); handler && handler(*scheme, rest, e)) return;
    if (*scheme != "http" && *scheme != "https") {
        engine::Log::Warning("link not opened, scheme not allowed: " + *scheme);
        return;
    }
    // Opens the full id, not rest, which has lost its scheme.
    OpenUrl(linkId);
}

void ClickRichText::OpenUrl(std::string_view url) { engine::UrlOpener::OpenURL(url); }

void ClickRichText::OnPointerClick(engine::ui::PointerEventData& e) {
    engine::ui::RichText* t = text.Get();
    if (!t) return;
    const int32_t index = engine::ui::RichTextUtilities::FindIntersectingLink(t, e.position, e.pressEventCamera);
    if (index < 0) return;
    const auto links = engine::ui::RichTextUtilities::Links(t);
    // A reference into links, which therefore has to stay alive until Distribute returns.
    const std::string& id = links[static_cast<size_t>(index)].id;
    if (id.empty()) return;
    Distribute(id, e);
}

}  // namespace Vantor::UI::Widgets
