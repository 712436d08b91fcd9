/*
 * Turns numbers into short display texts, builds random names, and measures or trims UTF-8 strings
 * by display width. NumberFormat splits off the sign, FormatMagnitude picks the unit, and
 * AccuracyFormat writes the digits, cutting and not rounding. The width methods count UTF-16
 * units, while the trimming methods work on whole code points so that no character is split.
 */
#include "foundation/kit/StringKit.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Char.h"
#include "engine/base/Format.h"
#include "engine/base/Hash.h"
#include "engine/base/Text.h"
#include "engine/core/Random.h"
#include "engine/text/Regex.h"
#include "foundation/kit/CollectionKit.h"

using Com::Vantor::EngineBase::CollectionKit;

namespace {
constexpr const char* kDecimalSeparator = ".";  // invariant culture

std::string FormatMagnitude(uint64_t n) {
    if (n <= 9999) return std::to_string(n);
    int digits = 0;
    for (uint64_t v = n; v; v /= 10) ++digits;
    uint64_t p = 1;
    for (int i = 0; i < digits - 5; ++i) p *= 10;
    // Keeps the five leading digits and zeroes the rest: 1234567 has 7 digits, so p is 100 and n
    // becomes 1234500, shown as "1.23M". In the same way 12345 gives "12.34k" and 123456 gives
    // "123.4k".
    n = (n / p) * p;
    // The cast fits even for the magnitude of the smallest int64_t, because cutting it to five
    // digits brings it below the signed maximum.
    const auto sn = static_cast<int64_t>(n);
    if (n > 99'999'999) return StringKit::AccuracyFormat(sn, 1'000'000, 1, "M");
    if (n > 999'999) return StringKit::AccuracyFormat(sn, 1'000'000, 2, "M");
    if (n > 99'999) return StringKit::AccuracyFormat(sn, 1'000, 1, "k");
    return StringKit::AccuracyFormat(sn, 1'000, 2, "k");
}

// Width of one UTF-16 unit for StrLength: ASCII 1, '?' and everything else 2.
int32_t AsciiWidth(char16_t u) { return (u < 0x80 && u != u'?') ? 1 : 2; }
}  // namespace

std::string StringKit::NumberStr(int64_t number) { return engine::Format("{0:#,0}", number); }

std::string StringKit::NumberHandleZero(int32_t number) { return number < 1 ? "--" : std::to_string(number); }

std::string StringKit::NumberHandleZeroFormat(int64_t number) { return number < 1 ? "--" : NumberStr(number); }

std::string StringKit::NumberFormat(int64_t number) {
    // Adding 1 before negating avoids overflow for the smallest int64_t, which has no positive
    // counterpart.
    if (number < 0) return "-" + FormatMagnitude(static_cast<uint64_t>(-(number + 1)) + 1);
    if (number == 0) return "0";
    return FormatMagnitude(static_cast<uint64_t>(number));
}

// Writes number / accuracy with up to accuracyLength decimals. Accuracy is expected to be a power
// of ten, because its trailing zeros set the width of the fraction.
std::string StringKit::AccuracyFormat(int64_t number, int64_t accuracy, int32_t accuracyLength, std::string_view accuracyStr) {
    if (accuracy == 0) return std::to_string(number) + std::string(accuracyStr);
    const int64_t whole = number / accuracy;
    const int64_t rest = number % accuracy;
    // Covers exact multiples (10000 gives "10k") and also negative remainders, so a negative
    // number loses its fraction here. NumberFormat passes magnitudes for that reason.
    if (rest < 1) return engine::Format("{0}{1}", whole, accuracyStr);
    int zeros = 0;
    for (int64_t a = accuracy; a >= 10 && a % 10 == 0; a /= 10) ++zeros;
    std::string digits = std::to_string(rest);
    // Without the padding 10050 in thousands would read "10.50k"; the rest 50 becomes "050" and is
    // cut to "05", giving "10.05k". Trailing zeros stay.
    if (static_cast<int>(digits.size()) < zeros) digits.insert(0, static_cast<size_t>(zeros - static_cast<int>(digits.size())), '0');
    digits = digits.substr(0, static_cast<size_t>(std::clamp<int32_t>(accuracyLength, 0, static_cast<int32_t>(digits.size()))));
    return engine::Format("{0}{1}{2}{3}", whole, kDecimalSeparator, digits, accuracyStr);
}

std::string StringKit::GenerateName(int32_t len) {
    static const std::vector<std::string> consonants = {"b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "l",
                                                        "n", "p", "q", "r", "s", "sh", "zh", "t", "v", "w", "x"};
    static const std::vector<std::string> vowels = {"a", "e", "i", "o", "u", "ae", "y"};
    std::string name = CollectionKit::GetRandomValue(consonants);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    name += vowels[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(vowels.size())))];
    // Len is a rough target: the first pair is added whatever its value, and an odd number rounds
    // up, so 5 gives three pairs. Two-letter entries such as "sh" make the name longer still.
    for (int32_t i = 2; i < len; i += 2) {
        name += consonants[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(consonants.size())))];
        name += vowels[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(vowels.size())))];
    }
    return name;
}

std::string StringKit::Md5Sum(std::string_view text) { return engine::Md5Hex(text); }

int32_t StringKit::StrLength(std::string_view text) {
    int32_t width = 0;
    // A character outside the basic plane arrives as two units and so counts 4.
    for (char16_t u : engine::text::ToUtf16(text)) width += AsciiWidth(u);
    return width;
}

int32_t StringKit::StrLengthWithCJK(std::string_view text) {
    int32_t width = 0;
    for (char16_t u : engine::text::ToUtf16(text)) width += IsCJKCharacter(u) ? 2 : 1;
    return width;
}

// Decides by Unicode category, which reaches beyond CJK: letters without case, combining marks,
// symbols and unassigned code points count too. An accented Latin letter does not, so it is 1 wide
// in StrLengthWithCJK but 2 in StrLength.
bool StringKit::IsCJKCharacter(char32_t c) {
    using engine::text::UnicodeCategory;
    switch (engine::text::GetUnicodeCategory(c)) {
        case UnicodeCategory::OtherLetter:
        case UnicodeCategory::NonSpacingMark:
        case UnicodeCategory::EnclosingMark:
        case UnicodeCategory::LetterNumber:
        case UnicodeCategory::OtherNumber:
        case UnicodeCategory::Format:
        case UnicodeCategory::Surrogate:
        case UnicodeCategory::OtherSymbol:
        case UnicodeCategory::OtherNotAssigned:
            return true;
        default:
            return false;
    }
}

std::string StringKit::RetainSpecifyLengthStr(std::string_view text, int32_t length) {
    if (StrLength(text) <= length) return std::string(text);
    // Whole characters only: a character outside the basic plane (two units) fits entirely or not.
    std::string out;
    int32_t width = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t c = engine::text::DecodeUtf8(text, pos);
        // These widths must agree with StrLength, which decided above that the text is too long.
        // For length 5, two ASCII letters and two ideographs stop after the first ideograph at
        // width 4, since the next would reach 6.
        int32_t w = engine::text::UnitsOf(c) == 2 ? 4 : AsciiWidth(static_cast<char16_t>(c));
        if (width + w > length) break;
        width += w;
        // The replacement character is written afresh, so source bytes that did not decode are not
        // copied to the result.
        if (c == engine::text::kReplacementChar)
            engine::text::AppendUtf8(out, c);
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}

const std::vector<std::string>& StringKit::emojiPatterns() {
    static const std::vector<std::string> patterns = {"[\\x{10000}-\\x{10FFFF}]", "[\\x{2702}-\\x{27B0}]"};
    return patterns;
}

std::string StringKit::RemoveEmoji(std::string_view text) {
    std::string out(text);
    for (const auto& p : emojiPatterns()) out = engine::text::Regex::Cached(p)->Replace(out, "");
    return out;
}

std::string& StringKit::RemoveLast(std::string& builder) {
    if (builder.empty()) return builder;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, at most three steps,
    // as a character has no more than four bytes.
    size_t i = builder.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(builder[i]) & 0xC0) == 0x80 && builder.size() - i < 4) --i;
    builder.erase(i);
    return builder;
}
