#pragma once
// Text helpers for interface labels: non-breaking spaces, cutting to what a label shows,
// alignment by measured width, literal search and replace, Roman numerals, Base64 text.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

class TextKit {
public:
    static constexpr const char* NonBreakingSpace = "\xC2\xA0";
    static constexpr const char* BreakingSpace = " ";
    // Group 1 the link target, 2 the link text, 3 the closing tag; dot matches line breaks.
    static constexpr const char* HrefRegex = "<a[\\x{A0} ]href=([^>\\n\\x{A0}\\s]+)>(.*?)(</a>)";

    static std::string ReplaceToNBSP(std::string_view text);
    // As ReplaceToNBSP, keeping the spaces inside link tags and their texts.
    static std::string ReplaceHrefToNBSP(std::string_view text);
    // The value cut to what the label shows, "..." ending a cut text.
    static std::string EllipsisText(const engine::ui::Text& label, std::string_view value, int32_t offsetLength = 0);
    static std::string EllipsisText(const engine::ui::Text& label, std::string_view value, engine::Vector2 extents,
                                    int32_t offsetLength = 0);
    static void AutoAdjustAlignment(std::string_view text, engine::ui::Text& label);
    static float CalculateLengthOfText(std::string_view text, const engine::ui::Text& label);
    // Up to count (negative: all) literal occurrences of find from UTF-16 position startAt,
    // replaced by the replacement text as it stands. Any error gives the text back unchanged.
    static std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                                   bool ignoreCase = false, int32_t startAt = 0, int32_t count = -1);
    static std::string IntToRoman(int32_t num);
    static std::string ToBase64(std::string_view text);
    // FormatException for text that is not Base64.
    static std::string FromBase64(std::string_view text);
};
