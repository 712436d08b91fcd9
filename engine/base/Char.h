#pragma once
// Character classes as the managed runtime defines them, over code points. A UTF-16 unit
// (char16_t) converts to char32_t unchanged, so the same calls serve per-unit loops; a lone
// surrogate unit (0xD800-0xDFFF) is of category Surrogate. Categories come from utf8proc.
#include <cstdint>

namespace engine::text {

// The runtime's categories, in the runtime's order.
enum class UnicodeCategory : std::uint8_t {
    UppercaseLetter,
    LowercaseLetter,
    TitlecaseLetter,
    ModifierLetter,
    OtherLetter,
    NonSpacingMark,
    SpacingCombiningMark,
    EnclosingMark,
    DecimalDigitNumber,
    LetterNumber,
    OtherNumber,
    SpaceSeparator,
    LineSeparator,
    ParagraphSeparator,
    Control,
    Format,
    Surrogate,
    PrivateUse,
    ConnectorPunctuation,
    DashPunctuation,
    OpenPunctuation,
    ClosePunctuation,
    InitialQuotePunctuation,
    FinalQuotePunctuation,
    OtherPunctuation,
    MathSymbol,
    CurrencySymbol,
    ModifierSymbol,
    OtherSymbol,
    OtherNotAssigned,
};

UnicodeCategory GetUnicodeCategory(char32_t c);

// U+0009-U+000D, U+0020, U+0085, U+00A0 and the space, line and paragraph separators.
bool IsWhiteSpace(char32_t c);
bool IsLetter(char32_t c);          // Lu Ll Lt Lm Lo
bool IsDigit(char32_t c);           // Nd
bool IsNumber(char32_t c);          // Nd Nl No
bool IsLetterOrDigit(char32_t c);
bool IsPunctuation(char32_t c);     // Pc Pd Ps Pe Pi Pf Po
bool IsSymbol(char32_t c);          // Sm Sc Sk So
bool IsSeparator(char32_t c);       // Zs Zl Zp
bool IsControl(char32_t c);         // Cc
bool IsUpper(char32_t c);           // Lu
bool IsLower(char32_t c);           // Ll
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsAscii(char32_t c) { return c < 0x80; }

// Invariant simple case mapping; U+0131 (dotless i) stays itself in upper case and U+0130
// (capital I with dot) in lower case, as the runtime's invariant culture keeps them; U+00DF (sharp
// s) has no simple upper case.
char32_t ToUpperInvariant(char32_t c);
char32_t ToLowerInvariant(char32_t c);

}  // namespace engine::text
