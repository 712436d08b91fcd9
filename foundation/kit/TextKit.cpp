/*
 * Prepares label texts: swaps spaces for non-breaking ones, shortens text to what a label can
 * show, picks an alignment, and offers literal replacement, Roman numerals and Base64.
 * ReplaceToNBSP is the base for both the link variant and EllipsisText. AutoAdjustAlignment relies
 * on the estimate from CalculateLengthOfText, whereas EllipsisText asks the text generator for a
 * real layout.
 */
#include "foundation/kit/TextKit.h"

#include <exception>

#include "engine/base/Base64.h"
#include "engine/base/Text.h"
#include "engine/text/Regex.h"
#include "engine/ui/RectTransform.h"

using engine::text::Regex;
using engine::text::RegexOptions;

std::string TextKit::ReplaceToNBSP(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Testing single bytes is enough in UTF-8, where 0x20 does not occur inside a multi-byte
        // character.
        if (c == ' ')
            out.append(NonBreakingSpace);
        else
            out.push_back(c);
    }
    return out;
}

std::string TextKit::ReplaceHrefToNBSP(std::string_view text) {
    // Every space is replaced first and the links are searched in the result, which is why
    // HrefRegex also accepts U+00A0 after the "a". Spaces inside the matches are then restored.
    const std::string replaced = ReplaceToNBSP(text);
    const auto regex = Regex::Cached(HrefRegex, RegexOptions::Singleline);
    std::string out;
    out.reserve(replaced.size());
    size_t copied = 0;
    for (const auto& m : regex->Matches(replaced)) {
        out.append(replaced, copied, m.Index() - copied);
        std::string_view inside = m.Value(replaced);
        for (size_t i = 0; i < inside.size(); ++i) {
            // The non-breaking space is two bytes long, so the extra increment skips its second
            // byte. One that was already in the source link becomes a plain space as well.
            if (inside.compare(i, 2, NonBreakingSpace) == 0) {
                out.push_back(' ');
                ++i;
            } else {
                out.push_back(inside[i]);
            }
        }
        // Marks the end of the last match; the next round, or the append after the loop, copies
        // the untouched text from here.
        copied = m.Index() + m.Length();
    }
    out.append(replaced, copied, std::string::npos);
    return out;
}

std::string TextKit::EllipsisText(const engine::ui::Text& label, std::string_view value, int32_t offsetLength) {
    engine::Vector2 extents;
    if (auto* rt = label.GetComponent<engine::ui::RectTransform>()) {
        auto r = rt->rect();
        extents = {r.width, r.height};
    }
    return EllipsisText(label, value, extents, offsetLength);
}

std::string TextKit::EllipsisText(const engine::ui::Text& label, std::string_view value, engine::Vector2 extents,
                                  int32_t /*offsetLength: subtracted from both sides of the comparison, no effect*/) {
    const std::string text = ReplaceToNBSP(value);
    auto settings = label.GetGenerationSettings(extents);
    settings.textAnchor = engine::ui::TextAnchor::MiddleLeft;
    // Truncation is forced whatever the label's own setting, because with overflow allowed the
    // surplus characters would still count as visible.
    settings.verticalOverflow = engine::ui::VerticalWrapMode::Truncate;
    engine::ui::TextGenerator generator;
    generator.Populate(text, settings);
    const int32_t visible = generator.characterCountVisible();
    const std::u32string chars = engine::text::ToUtf32(text);
    if (visible < static_cast<int32_t>(chars.size())) {
        std::string out;
        // One visible character is given up for the dots: with 6 of 10 visible, 5 are kept and
        // "..." follows. With 0 or 1 visible, the dots stand alone. Counting code points keeps
        // characters whole.
        for (int32_t i = 0; i < visible - 1; ++i) engine::text::AppendUtf8(out, chars[static_cast<size_t>(i)]);
        return out + "...";
    }
    return text;
}

// An estimate that gives every code point the same advance: 4 characters at 20 make 80. Line
// breaks count like any other character.
float TextKit::CalculateLengthOfText(std::string_view text, const engine::ui::Text& label) {
    float width = 0;
    const float advance = label.CharacterAdvance();
    for (size_t pos = 0; pos < text.size();) {
        // Called to move pos on to the next character; the decoded value is not needed.
        engine::text::DecodeUtf8(text, pos);
        width += advance;
    }
    return width;
}

void TextKit::AutoAdjustAlignment(std::string_view text, engine::ui::Text& label) {
    float width = 0;
    if (auto* rt = label.GetComponent<engine::ui::RectTransform>()) width = rt->rect().width;
    // Text that fits is centred, wider text starts at the left edge. Without a RectTransform the
    // width is 0, so only text measuring 0 is centred.
    label.alignment = width >= CalculateLengthOfText(text, label) ? engine::ui::TextAnchor::MiddleCenter
                                                                  : engine::ui::TextAnchor::MiddleLeft;
    label.text = std::string(text);
}

std::string TextKit::ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                                 bool ignoreCase, int32_t startAt, int32_t count) {
    try {
        // Callers count in UTF-16 units while the regex takes a byte position, hence the
        // conversion.
        const size_t start = engine::text::ByteOffset(text, startAt);
        const auto regex =
            Regex::Cached(Regex::Escape(find), ignoreCase ? RegexOptions::IgnoreCase : RegexOptions::None);
        // Escaping makes find literal; the literal flag does the same for the replacement, so "$1"
        // is inserted as it stands.
        return regex->Replace(text, replacement, /*literal=*/true, count, start);
    } catch (const std::exception&) {
        return std::string(text);
    }
}

std::string TextKit::IntToRoman(int32_t num) {
    static constexpr struct {
        int32_t value;
        const char* symbol;
    } table[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    // Clamped to 1..3999, so 0 and negative numbers give "I".
    num = num > 3999 ? 3999 : num;
    num = num < 1 ? 1 : num;
    std::string out;
    // Greedy subtraction needs the rows in descending order with the subtractive pairs among them:
    // 1994 takes M, CM, XC and IV, giving "MCMXCIV".
    for (const auto& row : table)
        while (num >= row.value) {
            out += row.symbol;
            num -= row.value;
        }
    return out;
}

std::string TextKit::ToBase64(std::string_view text) { return engine::Base64::Encode(text); }

std::string TextKit::FromBase64(std::string_view text) { return engine::Base64::Decode(text); }
