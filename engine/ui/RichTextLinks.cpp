/*
 * Turns link markup into the code points to show plus a list of link ranges, and finds which range
 * lies under a screen point. FindIntersectingLink parses the text anew on each call, turns the
 * point into a line and column of a fixed grid, walks the shown code points to the one in that
 * cell and looks it up in the ranges. Ranges and hit are both indexes into the shown code points,
 * not bytes of the markup, so they compare directly.
 */
#include "engine/ui/RichTextLinks.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// One code point from UTF-8; malformed bytes count as U+FFFD, one byte each.
char32_t Next(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 matches no case and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For 0xC3 0xA9 the mask is 0x1F, leaving 3, and the
    // loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = len == 1 ? b : (b & (0xFF >> (len + 1)));
    for (int k = 1; k < len; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cb >> 6) != 2) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a start; a '<' there can still open a tag.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    i += static_cast<size_t>(len);
    return c;
}

bool StyleTag(std::string_view name) {
    for (std::string_view t : {"b", "i", "u", "s", "color", "size", "material", "quad"})
        if (name == t) return true;
    return false;
}

}  // namespace

ParsedRichText ParseRichText(std::string_view m) {
    ParsedRichText out;
    int open = -1;  // index of the open link
    size_t i = 0;
    while (i < m.size()) {
        if (m[i] == '<') {
            const size_t close = m.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = m.substr(i + 1, close - i - 1);
                const bool ending = !tag.empty() && tag[0] == '/';
                if (ending) tag.remove_prefix(1);
                const size_t eq = tag.find('=');
                std::string_view name = tag.substr(0, eq);
                if (name == "link") {
                    if (ending) {
                        if (open >= 0) {
                            auto& l = out.links[static_cast<size_t>(open)];
                            l.characterCount = static_cast<int32_t>(out.shown.size()) - l.firstCharacter;
                            open = -1;
                        }
                    } else if (eq != std::string_view::npos) {
                        std::string_view id = tag.substr(eq + 1);
                        // The size check keeps a lone quote from counting as both the opening and
                        // the closing one.
                        if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
                        RichTextLink link;
                        link.id = std::string(id);
                        link.firstCharacter = static_cast<int32_t>(out.shown.size());
                        out.links.push_back(std::move(link));
                        open = static_cast<int>(out.links.size()) - 1;
                    }
                    i = close + 1;
                    continue;
                }
                if (StyleTag(name)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Reached for plain text, for a '<' with no '>' after it and for unknown tags, which
        // therefore show as written. Next moves i by at least one byte, so the loop ends.
        out.shown.push_back(Next(m, i));
    }
    // A link still open at the end covers the text up to its last code point.
    if (open >= 0) {
        auto& l = out.links[static_cast<size_t>(open)];
        l.characterCount = static_cast<int32_t>(out.shown.size()) - l.firstCharacter;
    }
    return out;
}

std::vector<RichTextLink> RichTextUtilities::Links(const RichText* text) {
    return text ? ParseRichText(text->text).links : std::vector<RichTextLink>{};
}

int32_t RichTextUtilities::FindIntersectingLink(const RichText* text, Vector2 screenPoint, const Camera* camera) {
    if (!text || !text->GetGameObject()) return -1;
    auto* rt = text->GetGameObject()->GetComponent<RectTransform>();
    if (!rt) return -1;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, &local)) return -1;
    const Rect r = rt->rect();
    const float x = local.x - r.x;            // from the left edge
    const float y = r.y + r.height - local.y; // down from the top edge
    if (x < 0 || y < 0 || x >= r.width || y >= r.height) return -1;
    const float advance = static_cast<float>(text->fontSize) * 0.5f;
    const float lineHeight = static_cast<float>(text->fontSize);
    // Must come before the divisions below, as a font size of 0 would make both metrics 0.
    if (advance <= 0) return -1;
    const ParsedRichText p = ParseRichText(text->text);
    const int perLine = std::max(1, static_cast<int>(std::floor(r.width / advance)));
    // Character under the point.
    const int line = static_cast<int>(y / lineHeight);
    const int column = static_cast<int>(x / advance);
    int curLine = 0, col = 0, hit = -1;
    for (size_t k = 0; k < p.shown.size(); ++k) {
        if (p.shown[k] == U'\n') {
            ++curLine;
            col = 0;
            continue;
        }
        // Wraps only when another character has to be placed, so a "\n" right after a full line
        // ends that line and adds no empty one.
        if (col >= perLine) {
            ++curLine;
            col = 0;
        }
        if (curLine == line && col == column) {
            hit = static_cast<int>(k);
            break;
        }
        // Past the wanted line: the point lies right of the end of a shorter line.
        if (curLine > line) break;
        ++col;
    }
    if (hit < 0) return -1;
    for (size_t li = 0; li < p.links.size(); ++li) {
        const auto& l = p.links[li];
        if (hit >= l.firstCharacter && hit < l.firstCharacter + l.characterCount) return static_cast<int32_t>(li);
    }
    return -1;
}

}  // namespace engine::ui
