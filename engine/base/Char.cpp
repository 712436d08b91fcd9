/*
 * Sorts code points into categories and maps their case, with utf8proc as the data source.
 * GetUnicodeCategory translates utf8proc's category into the UnicodeCategory enum, and the
 * predicates test that result, several of them as a range of enumerators. Those range tests rely
 * on the order of the enum, so an enumerator moved or inserted there changes their answers.
 * Several functions answer ASCII directly, without a table lookup.
 */
#include "engine/base/Char.h"

#include <utf8proc.h>

namespace engine::text {

UnicodeCategory GetUnicodeCategory(char32_t c) {
    using U = UnicodeCategory;
    // Keeps the cast below from turning a huge value into a negative one.
    if (c > 0x10FFFF) return U::OtherNotAssigned;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU: return U::UppercaseLetter;
        case UTF8PROC_CATEGORY_LL: return U::LowercaseLetter;
        case UTF8PROC_CATEGORY_LT: return U::TitlecaseLetter;
        case UTF8PROC_CATEGORY_LM: return U::ModifierLetter;
        case UTF8PROC_CATEGORY_LO: return U::OtherLetter;
        case UTF8PROC_CATEGORY_MN: return U::NonSpacingMark;
        case UTF8PROC_CATEGORY_MC: return U::SpacingCombiningMark;
        case UTF8PROC_CATEGORY_ME: return U::EnclosingMark;
        case UTF8PROC_CATEGORY_ND: return U::DecimalDigitNumber;
        case UTF8PROC_CATEGORY_NL: return U::LetterNumber;
        case UTF8PROC_CATEGORY_NO: return U::OtherNumber;
        case UTF8PROC_CATEGORY_PC: return U::ConnectorPunctuation;
        case UTF8PROC_CATEGORY_PD: return U::DashPunctuation;
        case UTF8PROC_CATEGORY_PS: return U::OpenPunctuation;
        case UTF8PROC_CATEGORY_PE: return U::ClosePunctuation;
        case UTF8PROC_CATEGORY_PI: return U::InitialQuotePunctuation;
        case UTF8PROC_CATEGORY_PF: return U::FinalQuotePunctuation;
        case UTF8PROC_CATEGORY_PO: return U::OtherPunctuation;
        case UTF8PROC_CATEGORY_SM: return U::MathSymbol;
        case UTF8PROC_CATEGORY_SC: return U::CurrencySymbol;
        case UTF8PROC_CATEGORY_SK: return U::ModifierSymbol;
        case UTF8PROC_CATEGORY_SO: return U::OtherSymbol;
        case UTF8PROC_CATEGORY_ZS: return U::SpaceSeparator;
        case UTF8PROC_CATEGORY_ZL: return U::LineSeparator;
        case UTF8PROC_CATEGORY_ZP: return U::ParagraphSeparator;
        case UTF8PROC_CATEGORY_CC: return U::Control;
        case UTF8PROC_CATEGORY_CF: return U::Format;
        case UTF8PROC_CATEGORY_CS: return U::Surrogate;
        case UTF8PROC_CATEGORY_CO: return U::PrivateUse;
        default: return U::OtherNotAssigned;
    }
}

bool IsWhiteSpace(char32_t c) {
    // The category alone would not do here: tab, CR, LF and U+0085 are of category Control, yet
    // count as white space. Above U+00FF only the three separator categories count, so the
    // zero-width space U+200B, a Format character, does not.
    if (c < 0x100) return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0;
    const auto k = GetUnicodeCategory(c);
    return k == UnicodeCategory::SpaceSeparator || k == UnicodeCategory::LineSeparator ||
           k == UnicodeCategory::ParagraphSeparator;
}

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // The five letter categories come first in the enum, so one upper bound covers them.
    return GetUnicodeCategory(c) <= UnicodeCategory::OtherLetter;
}

// Accepts decimal digits of other scripts too, such as U+0661. A caller that computes c - '0' must
// check for ASCII first.
bool IsDigit(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return GetUnicodeCategory(c) == UnicodeCategory::DecimalDigitNumber;
}

// Wider than IsDigit: U+00BD (one half) is OtherNumber, so it is a number but not a digit.
bool IsNumber(char32_t c) {
    const auto k = GetUnicodeCategory(c);
    return k >= UnicodeCategory::DecimalDigitNumber && k <= UnicodeCategory::OtherNumber;
}

// Letter numbers such as the Roman numeral U+2167 are neither, so they give false.
bool IsLetterOrDigit(char32_t c) { return IsLetter(c) || IsDigit(c); }

// '_' is punctuation, but '$' and '+' are symbols and give false.
bool IsPunctuation(char32_t c) {
    const auto k = GetUnicodeCategory(c);
    return k >= UnicodeCategory::ConnectorPunctuation && k <= UnicodeCategory::OtherPunctuation;
}

bool IsSymbol(char32_t c) {
    const auto k = GetUnicodeCategory(c);
    return k >= UnicodeCategory::MathSymbol && k <= UnicodeCategory::OtherSymbol;
}

// Not the same as IsWhiteSpace: a tab is Control and gives false here.
bool IsSeparator(char32_t c) {
    const auto k = GetUnicodeCategory(c);
    return k >= UnicodeCategory::SpaceSeparator && k <= UnicodeCategory::ParagraphSeparator;
}

bool IsControl(char32_t c) { return GetUnicodeCategory(c) == UnicodeCategory::Control; }

// Titlecase letters such as U+01C5 are neither upper nor lower.
bool IsUpper(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z';
    return GetUnicodeCategory(c) == UnicodeCategory::UppercaseLetter;
}

bool IsLower(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z';
    return GetUnicodeCategory(c) == UnicodeCategory::LowercaseLetter;
}

// Maps one code point to one code point, so text keeps its count of code points.
char32_t ToUpperInvariant(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // U+00DF has no simple upper-case form (utf8proc offers U+1E9E).
    if (c == 0x131 || c == 0xDF || c > 0x10FFFF) return c;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

char32_t ToLowerInvariant(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Without the first test U+0130 would become a plain 'i'.
    if (c == 0x130 || c > 0x10FFFF) return c;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

}  // namespace engine::text
