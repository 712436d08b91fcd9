/*
 * Reads integers, floating-point numbers and Booleans from text, and rounds doubles, by the
 * managed runtime's rules. Parse and TryParse share ParseAny, which picks a reader by type and
 * gets a Status back; Parse turns a bad status into an exception, TryParse into false and a zero
 * result. The rounding overloads that take digits or a mode all end in the three-argument one,
 * which scales, rounds to a whole number and scales back.
 */
#include "engine/base/Number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Char.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

namespace engine {
namespace {

// Only ParseInteger reports Overflow; a floating-point value out of range becomes infinity or zero
// with Ok.
enum class Status { Ok, Format, Overflow };

// Covers ASCII only: the space and the codes 9 to 13. Boolean parsing uses the wider IsWhiteOrNul
// instead.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Trailing part after the number: white space, then only NUL characters.
bool OnlyTrailing(std::string_view s, std::size_t i) {
    while (i < s.size() && IsWhite(s[i])) ++i;
    while (i < s.size() && s[i] == '\0') ++i;
    // The order counts: a number followed by a space and then a NUL passes, but a NUL and then a
    // space does not.
    return i == s.size();
}

// Reads white space, one optional sign, digits and the permitted trailing part. The value is
// gathered as an unsigned magnitude and gets its sign at the end.
template <class T>
Status ParseInteger(std::string_view s, T& result) {
    result = 0;
    std::size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return Status::Format;
    using U = std::make_unsigned_t<T>;
    // Largest magnitude allowed for this sign.
    const U limit = std::is_signed_v<T>
                        ? (negative ? static_cast<U>(static_cast<U>(std::numeric_limits<T>::max()) + 1)
                                    : static_cast<U>(std::numeric_limits<T>::max()))
                        : std::numeric_limits<U>::max();
    U value = 0;
    bool overflow = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        const U d = static_cast<U>(s[i] - '0');
        if (!overflow) {
            // Tests whether value * 10 + d would pass the limit before computing it, so nothing
            // wraps. For a signed char, "-128" has limit 128: at the 8, (128 - 8) / 10 is 12 and
            // 12 is allowed. "-129" gives (128 - 9) / 10 = 11, and 12 is too large.
            if (value > static_cast<U>((limit - d) / 10)) {
                overflow = true;
            } else {
                value = static_cast<U>(value * 10 + d);
            }
        }
        // Digits are still consumed after an overflow so that the rest of the text can be checked.
        ++i;
    }
    // The format check comes first: "999x" read as a byte is a format error, not an overflow.
    if (!OnlyTrailing(s, i)) return Status::Format;
    if (overflow) return Status::Overflow;
    if constexpr (std::is_signed_v<T>) {
        // Subtracting in the unsigned type reaches the minimum, whose magnitude has no positive T:
        // for int, 2147483648 becomes -2147483648.
        result = negative ? static_cast<T>(U{0} - value) : static_cast<T>(value);
    } else {
        // For unsigned types "-0" is zero, while "-1" is well formed but out of range.
        if (negative && value != 0) return Status::Overflow;
        result = static_cast<T>(value);
    }
    return Status::Ok;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return text::Equals(a, b, text::StringComparison::OrdinalIgnoreCase);
}

template <class T>
bool ParseSpecial(std::string_view s, T& result) {
    const std::string trimmed = text::Trim(s);
    // t points into trimmed, which must therefore stay alive as a named local.
    const std::string_view t = trimmed;
    constexpr T inf = std::numeric_limits<T>::infinity();
    constexpr T nan = std::numeric_limits<T>::quiet_NaN();
    if (EqualsIgnoreCase(t, "Infinity")) {
        result = inf;
    } else if (EqualsIgnoreCase(t, "-Infinity")) {
        result = -inf;
    } else if (EqualsIgnoreCase(t, "NaN")) {
        result = nan;
    } else if (!t.empty() && t[0] == '+' && EqualsIgnoreCase(t.substr(1), "Infinity")) {
        result = inf;
    } else if (!t.empty() && (t[0] == '+' || t[0] == '-') && EqualsIgnoreCase(t.substr(1), "NaN")) {
        // The sign of a signed NaN is accepted and dropped.
        result = nan;
    } else {
        return false;
    }
    return true;
}

// Rewrites the text into a plain form that std::from_chars can read to its end, without white
// space, a leading plus or group separators. The digit positions noted on the way later tell
// overflow from underflow.
template <class T>
Status ParseFloating(std::string_view s, T& result) {
    result = 0;
    std::size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    std::string clean;  // sign, digits, '.', fraction digits, 'e', exponent
    clean.reserve(s.size() + 8);
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') clean.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    int intDigits = 0;
    int digitCount = 0;
    int firstNonZero = -1;  // index of the first non-zero digit among all digits
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            clean.push_back(c);
            if (!point) ++intDigits;
            if (c != '0' && firstNonZero < 0) firstNonZero = digitCount;
            ++digitCount;
        } else if (c == '.' && !point) {
            point = true;
            // ".5" is passed on as "0.5". The added zero does not set digits, so a lone "." is
            // still rejected.
            if (!digits) clean.push_back('0');
            // Commas are dropped wherever they follow a digit part before the point, without
            // checking group sizes: "1,234.5" gives 1234.5 and "1,2,3" gives 123. After the point
            // a comma ends the number.
            clean.push_back('.');
        } else if (c == ',' && digits && !point) {
            // group separator
        } else {
            break;
        }
    }
    // Names such as "Infinity" stop the loop at their first letter and are tried here.
    if (!digits) return ParseSpecial(s, result) ? Status::Ok : Status::Format;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            expNegative = s[j] == '-';
            ++j;
        }
        // Without exponent digits i stays on the 'e', so "1e" and "1e+" fail the trailing check.
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            // The runtime's clamp: an exponent above 1000 counts as 9999, whatever the digits
            // before it ("0.<2000 zeros>1e2000" is infinity, not 0.1).
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                exponent = exponent * 10 + (s[j] - '0');
                ++j;
                // The cut also keeps the sum small: exponent is at most 1000 before each step, so
                // it cannot overflow.
                if (exponent > 1000) {
                    exponent = 9999;
                    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
                }
            }
            if (expNegative) exponent = -exponent;
            i = j;
        }
    }
    if (!OnlyTrailing(s, i)) return ParseSpecial(s, result) ? Status::Ok : Status::Format;
    if (exponent != 0) {
        clean.push_back('e');
        clean += std::to_string(exponent);
    }
    const bool negative = !clean.empty() && clean[0] == '-';
    // With only zero digits the exponent is irrelevant, and the sign is kept: "-0.00e5" is
    // negative zero.
    if (firstNonZero < 0) {
        result = negative ? -T(0) : T(0);
        return Status::Ok;
    }
    T value{};
    // Reads directly into T, so a float is rounded once rather than through double. from_chars
    // ignores the locale and leaves value unchanged when the result is out of range.
    const auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading digit decides between overflow and underflow.
        const long long magnitude = static_cast<long long>(intDigits) - firstNonZero - 1 + exponent;
        // "12e400" has magnitude 2 - 0 - 1 + 400 = 401 and becomes infinity; "0.001e-400" has 1 -
        // 3 - 1 - 400 = -403 and becomes zero.
        const T v = magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
        result = negative ? -v : v;
        return Status::Ok;
    }
    if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) return Status::Format;
    result = value;
    return Status::Ok;
}

bool IsWhiteOrNul(char32_t c) { return c == 0 || text::IsWhiteSpace(c); }

// The runtime trims white space and NUL characters, in any mix, from both ends.
std::string_view TrimWhiteSpaceAndNul(std::string_view s) {
    // These starting values mean that nothing was kept, so text made up only of white space and
    // NULs gives an empty view.
    std::size_t begin = s.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t c = text::DecodeUtf8(s, pos);
        if (IsWhiteOrNul(c)) continue;
        if (begin == s.size()) begin = start;
        // DecodeUtf8 has moved pos past the character, so end follows the last kept one and inner
        // white space stays.
        end = pos;
    }
    return begin < end ? s.substr(begin, end - begin) : std::string_view();
}

Status ParseBool(std::string_view s, bool& result) {
    result = false;
    const std::string_view t = TrimWhiteSpaceAndNul(s);
    if (EqualsIgnoreCase(t, "True")) {
        result = true;
        return Status::Ok;
    }
    if (EqualsIgnoreCase(t, "False")) return Status::Ok;
    return Status::Format;
}

// The type as the runtime's overflow texts name it ("... too small for an Int32.").
template <class T>
const char* OverflowTypeText() {
    if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? "a signed byte" : "an unsigned byte";
    if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? "an Int16" : "a UInt16";
    if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? "an Int32" : "a UInt32";
    return std::is_signed_v<T> ? "an Int64" : "a UInt64";
}

template <class T>
Status ParseAny(std::string_view s, T& result) {
    // bool has to be picked first: it is an integral type too, and make_unsigned in ParseInteger
    // does not accept it.
    if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(s, result);
    } else if constexpr (std::is_floating_point_v<T>) {
        return ParseFloating(s, result);
    } else {
        return ParseInteger(s, result);
    }
}

double RoundHalfEven(double a) {
    if (!std::isfinite(a)) return a;
    const double t = std::trunc(a);
    const double frac = a - t;
    double r;
    // Only exact halves need the even rule: 2.5 has the even whole part 2 and stays there, 3.5
    // moves from 3 to 4, and -3.5 goes to -4.
    if (std::fabs(frac) == 0.5) {
        r = std::fmod(t, 2.0) != 0.0 ? t + std::copysign(1.0, a) : t;
    } else {
        r = std::round(a);
    }
    // Keeps the sign when the result is zero, so -0.3 rounds to negative zero.
    return std::copysign(r, a);
}

}  // namespace

template <ParsableNumber T>
T Parse(std::string_view text) {
    T result{};
    switch (ParseAny(text, result)) {
        case Status::Ok:
            return result;
        case Status::Overflow:
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                throw OverflowException(std::string("Value was either too large or too small for ") +
                                        OverflowTypeText<T>() + ".");
            }
            [[fallthrough]];
        case Status::Format:
        default:
            if constexpr (std::is_same_v<T, bool>) {
                // At most 64 bytes are quoted. That cut can split a multi-byte character, so the
                // piece is sanitized afterwards.
                throw FormatException("String '" + text::SanitizeUtf8(text.substr(0, 64)) +
                                      "' was not recognized as a valid Boolean.");
            } else {
                throw FormatException("Input string was not in a correct format.");
            }
    }
}

template <ParsableNumber T>
bool TryParse(std::string_view text, T& result) {
    if (ParseAny(text, result) == Status::Ok) return true;
    result = T{};
    return false;
}

// The template bodies are defined here, so each type that callers use needs an instantiation in
// this list. long and long long are separate types even where their sizes agree.
#define ENGINE_PARSE_INSTANTIATE(T)                     \
    template T Parse<T>(std::string_view);              \
    template bool TryParse<T>(std::string_view, T&);

ENGINE_PARSE_INSTANTIATE(bool)
ENGINE_PARSE_INSTANTIATE(signed char)
ENGINE_PARSE_INSTANTIATE(unsigned char)
ENGINE_PARSE_INSTANTIATE(short)
ENGINE_PARSE_INSTANTIATE(unsigned short)
ENGINE_PARSE_INSTANTIATE(int)
ENGINE_PARSE_INSTANTIATE(unsigned int)
ENGINE_PARSE_INSTANTIATE(long)
ENGINE_PARSE_INSTANTIATE(unsigned long)
ENGINE_PARSE_INSTANTIATE(long long)
ENGINE_PARSE_INSTANTIATE(unsigned long long)
ENGINE_PARSE_INSTANTIATE(float)
ENGINE_PARSE_INSTANTIATE(double)

#undef ENGINE_PARSE_INSTANTIATE

namespace Math {

double Round(double value) { return RoundHalfEven(value); }

double Round(double value, MidpointRounding mode) { return Round(value, 0, mode); }

double Round(double value, int digits) { return Round(value, digits, MidpointRounding::ToEven); }

// Rounding 0.125 to 2 digits scales it to 12.5, which ToEven turns into 12 and 0.12, and
// AwayFromZero into 13 and 0.13.
double Round(double value, int digits, MidpointRounding mode) {
    static const double kPower10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // This check must precede the table lookup, which has entries for 0 to 15 only.
    if (digits < 0 || digits > 15) {
        throw ArgumentOutOfRangeException("Rounding digits must be between 0 and 15, inclusive. (Parameter 'digits')");
    }
    // The unsigned cast turns negative modes into large numbers, so one comparison covers both
    // ends. It relies on ToPositiveInfinity having the highest number.
    if (static_cast<unsigned>(mode) > static_cast<unsigned>(MidpointRounding::ToPositiveInfinity)) {
        throw ArgumentException("The value is not a valid MidpointRounding mode. (Parameter 'mode')");
    }
    // Doubles of this size have no fraction left and are returned unchanged. NaN and infinity fail
    // the comparison and pass through too.
    if (std::fabs(value) < 1e16) {
        const double power10 = kPower10[digits];
        value *= power10;
        switch (mode) {
            case MidpointRounding::ToEven:
                value = RoundHalfEven(value);
                break;
            case MidpointRounding::AwayFromZero: {
                double whole;
                // Both parts carry the sign of the value: -2.5 splits into -2 and -0.5, and the
                // step of -1 gives -3.
                const double fraction = std::modf(value, &whole);
                value = whole;
                if (std::fabs(fraction) >= 0.5) value += std::copysign(1.0, fraction);
                break;
            }
            case MidpointRounding::ToZero:
                value = std::trunc(value);
                break;
            case MidpointRounding::ToNegativeInfinity:
                value = std::floor(value);
                break;
            case MidpointRounding::ToPositiveInfinity:
                value = std::ceil(value);
                break;
        }
        value /= power10;
    }
    return value;
}

}  // namespace Math

}  // namespace engine
