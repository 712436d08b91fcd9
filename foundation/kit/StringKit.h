#pragma once
// Number texts for display, random names, MD5 names and display widths of strings.
// Widths count UTF-16 units, as the runtime's strings do. The emoji patterns match every
// character outside the basic plane (what the runtime sees as surrogate units) and the dingbat
// block U+2702-U+27B0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StringKit {
public:
    static std::string NumberStr(int64_t number);
    static std::string NumberHandleZero(int32_t number);
    static std::string NumberHandleZeroFormat(int64_t number);
    static std::string NumberFormat(int64_t number);
    static std::string AccuracyFormat(int64_t number, int64_t accuracy, int32_t accuracyLength, std::string_view accuracyStr);
    static std::string GenerateName(int32_t len);
    static std::string Md5Sum(std::string_view text);
    static int32_t StrLength(std::string_view text);
    static int32_t StrLengthWithCJK(std::string_view text);
    static bool IsCJKCharacter(char32_t c);
    static std::string RetainSpecifyLengthStr(std::string_view text, int32_t length);
    static std::string RemoveEmoji(std::string_view text);
    // Removes the last character (code point) when there is one.
    static std::string& RemoveLast(std::string& builder);

    static const std::vector<std::string>& emojiPatterns();
};
