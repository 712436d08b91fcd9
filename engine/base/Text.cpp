#include "engine/base/Text.h"

#include <algorithm>

#include "engine/base/Exceptions.h"

namespace engine::text {
namespace {

bool InRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }
bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

[[noreturn]] void OutOfRange(const char* name) {
    throw ArgumentOutOfRangeException(std::string("Specified argument was out of the range of valid values. (Parameter '") +
                                      name + "')");
}

// Decoded character with its UTF-16 position, for case-insensitive work.
struct Folded {
    char32_t c;
    int unit;
};

std::vector<Folded> FoldUpper(std::string_view s) {
    std::vector<Folded> out;
    out.reserve(s.size());
    int unit = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const char32_t c = DecodeUtf8(s, pos);
        out.push_back({ToUpperInvariant(c), unit});
        unit += UnitsOf(c);
    }
    return out;
}

bool SameFolded(const Folded* a, const Folded* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].c != b[i].c) return false;
    }
    return true;
}

std::uint64_t OrdinalKey(char32_t c) {
    // UTF-16 order: U+0000-U+D7FF < pairs (high surrogate first) < U+E000-U+FFFF.
    if (c >= 0x10000) return (std::uint64_t{0xD800} << 32) | c;
    return std::uint64_t{c} << 32;
}

template <class Keep>
std::vector<std::string> SplitWith(std::string_view s, SplitOptions options, Keep&& nextSeparator) {
    const bool removeEmpty = (static_cast<int>(options) & 1) != 0;
    const bool trim = (static_cast<int>(options) & 2) != 0;
    std::vector<std::string> parts;
    auto add = [&](std::string_view part) {
        std::string value = trim ? Trim(part) : std::string(part);
        if (removeEmpty && value.empty()) return;
        parts.push_back(std::move(value));
    };
    std::size_t start = 0;
    std::size_t sepBegin = 0;
    std::size_t sepEnd = 0;
    while (nextSeparator(start, sepBegin, sepEnd)) {
        add(s.substr(start, sepBegin - start));
        start = sepEnd;
    }
    add(s.substr(start));
    return parts;
}

template <class Pred>
std::string TrimWith(std::string_view s, bool front, bool back, Pred&& trimmed) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    if (front) {
        while (begin < end) {
            std::size_t next = begin;
            const char32_t c = DecodeUtf8(s, next);
            if (!trimmed(c)) break;
            begin = next;
        }
    }
    if (back) {
        while (end > begin) {
            // Step back to the start of the last character.
            std::size_t startOfLast = end - 1;
            while (startOfLast > begin && IsCont(static_cast<unsigned char>(s[startOfLast])) && end - startOfLast < 4)
                --startOfLast;
            std::size_t pos = startOfLast;
            const char32_t c = DecodeUtf8(s, pos);
            if (pos != end) {
                // Not one well-formed character: the last byte is an invalid subsequence.
                break;
            }
            if (!trimmed(c)) break;
            end = startOfLast;
        }
    }
    return std::string(s.substr(begin, end - begin));
}

// Units [start, end) as UTF-8; ok is false when the text has fewer than `end` units.
std::string SliceUnits(std::string_view s, int start, int end, bool keepPairs, bool& ok) {
    std::string out;
    int unit = 0;
    std::size_t pos = 0;
    while (pos < s.size() && unit < end) {
        const std::size_t at = pos;
        const char32_t c = DecodeUtf8(s, pos);
        const int n = UnitsOf(c);
        if (unit >= start && unit + n <= end) {
            if (c == kReplacementChar) {
                out.append("\xEF\xBF\xBD");
            } else {
                out.append(s.substr(at, pos - at));
            }
        } else if (n == 2 && !keepPairs) {
            // Half a pair falls inside the range.
            const bool highInside = unit >= start && unit < end;
            const bool lowInside = unit + 1 >= start && unit + 1 < end;
            if (highInside || lowInside) out.append("\xEF\xBF\xBD");
        }
        unit += n;
    }
    ok = unit >= end;
    return out;
}

}  // namespace

// ---- Decoding and encoding ----

char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const std::size_t n = s.size();
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (pos + 1 < n && IsCont(at(pos + 1))) {
            const char32_t c = (char32_t(b0 & 0x1F) << 6) | (at(pos + 1) & 0x3F);
            pos += 2;
            return c;
        }
        pos += 1;
        return kReplacementChar;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
        if (pos + 1 < n && InRange(at(pos + 1), lo, hi)) {
            if (pos + 2 < n && IsCont(at(pos + 2))) {
                const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(at(pos + 1) & 0x3F) << 6) | (at(pos + 2) & 0x3F);
                pos += 3;
                return c;
            }
            pos += 2;
            return kReplacementChar;
        }
        pos += 1;
        return kReplacementChar;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (pos + 1 < n && InRange(at(pos + 1), lo, hi)) {
            if (pos + 2 < n && IsCont(at(pos + 2))) {
                if (pos + 3 < n && IsCont(at(pos + 3))) {
                    const char32_t c = (char32_t(b0 & 0x07) << 18) | (char32_t(at(pos + 1) & 0x3F) << 12) |
                                       (char32_t(at(pos + 2) & 0x3F) << 6) | (at(pos + 3) & 0x3F);
                    pos += 4;
                    return c;
                }
                pos += 3;
                return kReplacementChar;
            }
            pos += 2;
            return kReplacementChar;
        }
        pos += 1;
        return kReplacementChar;
    }
    pos += 1;
    return kReplacementChar;
}

std::size_t EncodeUtf8(char32_t c, char* out) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void AppendUtf8(std::string& out, char32_t c) {
    char buf[4];
    out.append(buf, EncodeUtf8(c, buf));
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t at = pos;
        const char32_t c = DecodeUtf8(s, pos);
        if (c == kReplacementChar && !(pos - at == 3 && s.substr(at, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t at = pos;
        const char32_t c = DecodeUtf8(s, pos);
        if (c == kReplacementChar) {
            out.append("\xEF\xBF\xBD");
        } else {
            out.append(s.substr(at, pos - at));
        }
    }
    return out;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, pos);
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);  // a lone surrogate is written as U+FFFD
    }
    return out;
}

std::u32string ToUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) out.push_back(DecodeUtf8(utf8, pos));
    return out;
}

// ---- UTF-16 units ----

int Length(std::string_view s) {
    int units = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            ++units;
            continue;
        }
        units += UnitsOf(DecodeUtf8(s, pos));
    }
    return units;
}

std::size_t ByteOffset(std::string_view s, int index) {
    if (index < 0) OutOfRange("index");
    int unit = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t at = pos;
        const int n = UnitsOf(DecodeUtf8(s, pos));
        if (index < unit + n) return at;
        unit += n;
    }
    if (index == unit) return s.size();
    OutOfRange("index");
}

int UnitIndex(std::string_view s, std::size_t offset) {
    offset = std::min(offset, s.size());
    int unit = 0;
    std::size_t pos = 0;
    while (pos < offset) unit += UnitsOf(DecodeUtf8(s, pos));
    return unit;
}

char16_t CharAt(std::string_view s, int index) {
    if (index >= 0) {
        int unit = 0;
        std::size_t pos = 0;
        while (pos < s.size()) {
            const char32_t c = DecodeUtf8(s, pos);
            const int n = UnitsOf(c);
            if (index < unit + n) {
                if (n == 1) return static_cast<char16_t>(c);
                const char32_t v = c - 0x10000;
                return static_cast<char16_t>(index == unit ? 0xD800 + (v >> 10) : 0xDC00 + (v & 0x3FF));
            }
            unit += n;
        }
    }
    throw IndexOutOfRangeException();
}

std::string Substring(std::string_view s, int start) {
    if (start < 0) OutOfRange("startIndex");
    const int length = Length(s);
    if (start > length) OutOfRange("startIndex");
    return Substring(s, start, length - start);
}

std::string Substring(std::string_view s, int start, int length) {
    if (start < 0) OutOfRange("startIndex");
    if (length < 0) OutOfRange("length");
    if (length > INT32_MAX - start) OutOfRange("length");
    bool ok = false;
    std::string out = SliceUnits(s, start, start + length, false, ok);
    if (!ok) OutOfRange(Length(s) < start ? "startIndex" : "length");
    return out;
}

std::string CutToUnits(std::string_view s, int maxUnits) {
    if (maxUnits <= 0) return {};
    bool ok = false;
    return SliceUnits(s, 0, maxUnits, false, ok);
}

std::string CutToUnitsKeepPairs(std::string_view s, int maxUnits) {
    if (maxUnits <= 0) return {};
    bool ok = false;
    return SliceUnits(s, 0, maxUnits, true, ok);
}

// ---- Case ----

std::string ToUpperInvariant(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) AppendUtf8(out, engine::text::ToUpperInvariant(DecodeUtf8(s, pos)));
    return out;
}

std::string ToLowerInvariant(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) AppendUtf8(out, engine::text::ToLowerInvariant(DecodeUtf8(s, pos)));
    return out;
}

// ---- Empty, white space, trimming ----

bool IsNullOrWhiteSpace(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        if (!IsWhiteSpace(DecodeUtf8(s, pos))) return false;
    }
    return true;
}

std::string Trim(std::string_view s) { return TrimWith(s, true, true, [](char32_t c) { return IsWhiteSpace(c); }); }
std::string TrimStart(std::string_view s) {
    return TrimWith(s, true, false, [](char32_t c) { return IsWhiteSpace(c); });
}
std::string TrimEnd(std::string_view s) {
    return TrimWith(s, false, true, [](char32_t c) { return IsWhiteSpace(c); });
}

std::string Trim(std::string_view s, std::u32string_view chars) {
    return TrimWith(s, true, true, [&](char32_t c) { return chars.find(c) != std::u32string_view::npos; });
}
std::string TrimStart(std::string_view s, std::u32string_view chars) {
    return TrimWith(s, true, false, [&](char32_t c) { return chars.find(c) != std::u32string_view::npos; });
}
std::string TrimEnd(std::string_view s, std::u32string_view chars) {
    return TrimWith(s, false, true, [&](char32_t c) { return chars.find(c) != std::u32string_view::npos; });
}

// ---- Split, join, replace ----

std::vector<std::string> Split(std::string_view s, char32_t separator, SplitOptions options) {
    char buf[4];
    const std::size_t n = EncodeUtf8(separator, buf);
    return Split(s, std::string_view(buf, n), options);
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
    if (separator.empty()) {
        return SplitWith(s, options, [](std::size_t, std::size_t&, std::size_t&) { return false; });
    }
    return SplitWith(s, options, [&](std::size_t from, std::size_t& begin, std::size_t& end) {
        const std::size_t at = s.find(separator, from);
        if (at == std::string_view::npos) return false;
        begin = at;
        end = at + separator.size();
        return true;
    });
}

std::vector<std::string> SplitAny(std::string_view s, std::u32string_view separators, SplitOptions options) {
    return SplitWith(s, options, [&](std::size_t from, std::size_t& begin, std::size_t& end) {
        for (std::size_t pos = from; pos < s.size();) {
            const std::size_t at = pos;
            const char32_t c = DecodeUtf8(s, pos);
            const bool hit = separators.empty() ? IsWhiteSpace(c) : separators.find(c) != std::u32string_view::npos;
            if (hit) {
                begin = at;
                end = pos;
                return true;
            }
        }
        return false;
    });
}

std::string Replace(std::string_view s, std::string_view oldValue, std::string_view newValue) {
    if (oldValue.empty()) throw ArgumentException("String cannot be of zero length. (Parameter 'oldValue')");
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    while (true) {
        const std::size_t at = s.find(oldValue, from);
        if (at == std::string_view::npos) break;
        out.append(s.substr(from, at - from));
        out.append(newValue);
        from = at + oldValue.size();
    }
    out.append(s.substr(from));
    return out;
}

std::string Replace(std::string_view s, char32_t oldChar, char32_t newChar) {
    char a[4];
    char b[4];
    const std::size_t na = EncodeUtf8(oldChar, a);
    const std::size_t nb = EncodeUtf8(newChar, b);
    return Replace(s, std::string_view(a, na), std::string_view(b, nb));
}

// ---- Comparison and search ----

bool Equals(std::string_view a, std::string_view b, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return a == b;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (ToUpperInvariant(DecodeUtf8(a, i)) != ToUpperInvariant(DecodeUtf8(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

int CompareOrdinal(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ka = OrdinalKey(DecodeUtf8(a, i));
        const auto kb = OrdinalKey(DecodeUtf8(b, j));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

int Compare(std::string_view a, std::string_view b, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return CompareOrdinal(a, b);
    return CompareOrdinal(ToUpperInvariant(a), ToUpperInvariant(b));
}

bool StartsWith(std::string_view s, std::string_view value, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return s.substr(0, value.size()) == value;
    std::size_t i = 0;
    std::size_t j = 0;
    while (j < value.size()) {
        if (i >= s.size()) return false;
        if (ToUpperInvariant(DecodeUtf8(s, i)) != ToUpperInvariant(DecodeUtf8(value, j))) return false;
    }
    return true;
}

bool EndsWith(std::string_view s, std::string_view value, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) {
        return s.size() >= value.size() && s.substr(s.size() - value.size()) == value;
    }
    const auto a = FoldUpper(s);
    const auto b = FoldUpper(value);
    if (b.size() > a.size()) return false;
    return SameFolded(a.data() + (a.size() - b.size()), b.data(), b.size());
}

bool Contains(std::string_view s, std::string_view value, StringComparison comparison) {
    return IndexOf(s, value, 0, comparison) >= 0;
}

bool StartsWith(std::string_view s, char32_t c) {
    if (s.empty()) return false;
    std::size_t pos = 0;
    return DecodeUtf8(s, pos) == c;
}

bool EndsWith(std::string_view s, char32_t c) {
    char buf[4];
    const std::size_t n = EncodeUtf8(c, buf);
    return EndsWith(s, std::string_view(buf, n));
}

bool Contains(std::string_view s, char32_t c) { return IndexOf(s, c) >= 0; }

int IndexOf(std::string_view s, std::string_view value, StringComparison comparison) {
    return IndexOf(s, value, 0, comparison);
}

int IndexOf(std::string_view s, std::string_view value, int startIndex, StringComparison comparison) {
    if (startIndex < 0 || startIndex > Length(s)) OutOfRange("startIndex");
    if (value.empty()) return startIndex;
    if (comparison == StringComparison::Ordinal) {
        std::size_t from = ByteOffset(s, startIndex);
        if (UnitIndex(s, from) < startIndex) {
            // startIndex is the second half of a pair: begin after that character.
            DecodeUtf8(s, from);
        }
        const std::size_t at = s.find(value, from);
        return at == std::string_view::npos ? -1 : UnitIndex(s, at);
    }
    const auto a = FoldUpper(s);
    const auto b = FoldUpper(value);
    for (std::size_t i = 0; i + b.size() <= a.size(); ++i) {
        if (a[i].unit < startIndex) continue;
        if (SameFolded(a.data() + i, b.data(), b.size())) return a[i].unit;
    }
    return -1;
}

int IndexOf(std::string_view s, char32_t c, int startIndex) {
    char buf[4];
    const std::size_t n = EncodeUtf8(c, buf);
    return IndexOf(s, std::string_view(buf, n), startIndex, StringComparison::Ordinal);
}

int LastIndexOf(std::string_view s, std::string_view value, StringComparison comparison) {
    if (value.empty()) return Length(s);
    if (comparison == StringComparison::Ordinal) {
        const std::size_t at = s.rfind(value);
        return at == std::string_view::npos ? -1 : UnitIndex(s, at);
    }
    const auto a = FoldUpper(s);
    const auto b = FoldUpper(value);
    if (b.size() > a.size()) return -1;
    for (std::size_t i = a.size() - b.size() + 1; i-- > 0;) {
        if (SameFolded(a.data() + i, b.data(), b.size())) return a[i].unit;
    }
    return -1;
}

int LastIndexOf(std::string_view s, char32_t c) {
    char buf[4];
    const std::size_t n = EncodeUtf8(c, buf);
    return LastIndexOf(s, std::string_view(buf, n), StringComparison::Ordinal);
}

}  // namespace engine::text
