#pragma once
// Text helpers over UTF-8 strings with the managed runtime's string semantics: lengths, indexes
// and cuts count UTF-16 code units (a character outside the basic plane is two units, a
// surrogate pair), comparisons are ordinal (by code unit) or ordinal ignoring case (invariant
// simple upper-case mapping of each character).
//
// Invalid UTF-8 reads as the runtime's UTF-8 decoder reads it: each maximal invalid subsequence
// (the longest prefix of a well-formed sequence, or else one byte) is one U+FFFD. Functions that
// build new text from decoded characters (Substring, cuts, case mapping, ToUtf8) always return
// valid UTF-8; functions that return parts of the input (Trim, Split, Replace) keep its bytes.
//
// A cut that falls inside a surrogate pair leaves half a pair in the runtime; such a half cannot
// be stored in UTF-8 and becomes U+FFFD (one unit, so lengths are kept). CutToUnitsKeepPairs
// instead drops the whole pair.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Char.h"
#include "engine/base/Format.h"

namespace engine::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// ---- Decoding and encoding ----

// Next code point at byte position pos (advanced past it); U+FFFD for an invalid subsequence.
// pos must be below s.size().
char32_t DecodeUtf8(std::string_view s, std::size_t& pos);
// Writes c as UTF-8 into out (room for 4 bytes) and returns the byte count; surrogates and
// values above U+10FFFF are written as U+FFFD.
std::size_t EncodeUtf8(char32_t c, char* out);
void AppendUtf8(std::string& out, char32_t c);
bool IsValidUtf8(std::string_view s);
// The text with every invalid subsequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view s);
std::u16string ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
std::u32string ToUtf32(std::string_view utf8);

// ---- UTF-16 units ----

// Number of UTF-16 code units ("string.Length").
int Length(std::string_view s);
// Units taken by one code point: 2 outside the basic plane, else 1.
constexpr int UnitsOf(char32_t c) { return c >= 0x10000 && c <= 0x10FFFF ? 2 : 1; }
// Byte offset of the character holding unit `index` (0 <= index <= Length; Length gives
// s.size()). For the second unit of a pair it is the offset of the pair's character.
// Out of range: ArgumentOutOfRangeException.
std::size_t ByteOffset(std::string_view s, int index);
// Number of units before byte offset `offset` (clamped to the text).
int UnitIndex(std::string_view s, std::size_t offset);
// The unit at `index` ("s[index]"): a surrogate half for characters outside the basic plane.
// Out of range: IndexOutOfRangeException.
char16_t CharAt(std::string_view s, int index);

// "s.Substring(start)" / "s.Substring(start, length)" in units; ArgumentOutOfRangeException
// when start or length is negative or the range passes the end.
std::string Substring(std::string_view s, int start);
std::string Substring(std::string_view s, int start, int length);
// First min(maxUnits, Length) units, as s.Substring(0, n): a pair cut in the middle leaves its
// high half, written as U+FFFD. maxUnits <= 0 gives "".
std::string CutToUnits(std::string_view s, int maxUnits);
// The longest prefix of at most maxUnits units that does not split a pair.
std::string CutToUnitsKeepPairs(std::string_view s, int maxUnits);

// ---- Case ----

std::string ToUpperInvariant(std::string_view s);
std::string ToLowerInvariant(std::string_view s);

// ---- Empty, white space, trimming ----

inline bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
bool IsNullOrWhiteSpace(std::string_view s);
// Absent strings count as null.
template <class T>
    requires std::same_as<T, std::optional<std::string>>
bool IsNullOrEmpty(const T& s) {
    return !s || s->empty();
}
template <class T>
    requires std::same_as<T, std::optional<std::string>>
bool IsNullOrWhiteSpace(const T& s) {
    return !s || IsNullOrWhiteSpace(std::string_view(*s));
}

// Remove leading/trailing characters for which IsWhiteSpace holds.
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);
// Remove leading/trailing characters that are in `chars`.
std::string Trim(std::string_view s, std::u32string_view chars);
std::string TrimStart(std::string_view s, std::u32string_view chars);
std::string TrimEnd(std::string_view s, std::u32string_view chars);

// ---- Split, join, replace ----

enum class SplitOptions : std::uint8_t { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
constexpr SplitOptions operator|(SplitOptions a, SplitOptions b) {
    return static_cast<SplitOptions>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

std::vector<std::string> Split(std::string_view s, char32_t separator, SplitOptions options = SplitOptions::None);
// An empty separator gives the whole text as the only part.
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
// Split at any of the characters; an empty set splits at white space.
std::vector<std::string> SplitAny(std::string_view s, std::u32string_view separators,
                                  SplitOptions options = SplitOptions::None);

// Parts joined with the separator; parts that are not text use their default text.
template <class Range>
std::string Join(std::string_view separator, const Range& parts) {
    engine::detail::StrBuf out;
    bool first = true;
    for (const auto& part : parts) {
        if (!first) out.append(separator);
        first = false;
        using P = std::remove_cvref_t<decltype(part)>;
        if constexpr (std::is_convertible_v<const P&, std::string_view>) {
            out.append(std::string_view(part));
        } else {
            engine::detail::AppendArg(out, engine::detail::MakeFormatArg(part), {});
        }
    }
    return out.str();
}

// Ordinal replacement of every occurrence; an empty oldValue is ArgumentException.
std::string Replace(std::string_view s, std::string_view oldValue, std::string_view newValue);
std::string Replace(std::string_view s, char32_t oldChar, char32_t newChar);

// ---- Comparison and search (indexes in UTF-16 units, -1 when absent) ----

enum class StringComparison : std::uint8_t { Ordinal, OrdinalIgnoreCase };

bool Equals(std::string_view a, std::string_view b, StringComparison comparison = StringComparison::Ordinal);
// Sign of the comparison in UTF-16 code unit order (-1, 0, 1).
int CompareOrdinal(std::string_view a, std::string_view b);
int Compare(std::string_view a, std::string_view b, StringComparison comparison);

bool StartsWith(std::string_view s, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
bool EndsWith(std::string_view s, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
bool Contains(std::string_view s, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
bool StartsWith(std::string_view s, char32_t c);
bool EndsWith(std::string_view s, char32_t c);
bool Contains(std::string_view s, char32_t c);

// An empty value is found at startIndex. startIndex outside 0..Length: ArgumentOutOfRangeException.
int IndexOf(std::string_view s, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
int IndexOf(std::string_view s, std::string_view value, int startIndex,
            StringComparison comparison = StringComparison::Ordinal);
int IndexOf(std::string_view s, char32_t c, int startIndex = 0);
// An empty value is found at Length.
int LastIndexOf(std::string_view s, std::string_view value, StringComparison comparison = StringComparison::Ordinal);
int LastIndexOf(std::string_view s, char32_t c);

}  // namespace engine::text
