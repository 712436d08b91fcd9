// Numeric formatting in the invariant culture, following the managed runtime's number formatter.
//
// Digits come from std::to_chars, which gives the shortest round-trip digits or the exact,
// correctly rounded digits at a requested precision (ties to even on the exact binary value);
// the layout below turns them into the runtime's texts.
//
// Rules kept from the runtime:
// - Standard formats (C D E F G N P R X) on float/double round the exact value correctly, so an
//   exact tie goes to the even digit: 2.5 "F0" -> "2", 0.125 "F2" -> "0.12", -0.5 "F0" -> "-0".
// - Custom formats ("0", "0.##", "#,0") first take 15 significant digits of a double (7 of a
//   float), then round that decimal text half away from zero: 2.5 "0" -> "3", 0.125 "0.00" -> "0.13".
// - Integers round half away from zero wherever they are rounded ("G2", "E1", "0,"); "R" is not
//   an integer format (FormatException).
// - Default text ("", "G", "G0", "R"): shortest round-trip digits, written in exponent form
//   when the decimal exponent is below -4 or at least max(digits, 17) for double, max(digits, 9)
//   for float: 1e16 -> "10000000000000000", 1e17 -> "1E+17", 1e8f -> "100000000",
//   1e9f -> "1E+09", 0.0001 -> "0.0001", 1e-5 -> "1E-05".
// - Negative zero keeps its sign for float/double ("-0", "-0.00"); integers never show "-0".
// - Invariant symbols: "-", "+", ".", ",", "%" (percent pattern "n %" / "-n %"), "‰",
//   "NaN", "Infinity", "-Infinity", currency "¤" (pattern "¤n" / "(¤n)"), groups of 3.
// - A precision has at most two digits (up to 99, leading zeros allowed); a letter followed by
//   anything else is read as a custom format.
#include "engine/base/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/Exceptions.h"

namespace engine::detail {
namespace {

// Enough for the integer part of the largest double plus 101 fraction digits.
constexpr int kMaxDigits = 480;

// Zero is the empty digit text: dig[0] == 0 is the test the layout code uses for it. 1234.5 is
// held as "12345" with scale 4, and 0.00123 as "123" with scale -2. dig has no initializer, so
// SetZero, FillFromChars or AppendInteger must fill it before anything reads it.
struct Number {
    char dig[kMaxDigits + 1];  // digit characters without leading zeros, NUL-terminated
    int count = 0;
    int scale = 0;  // value = 0.d1d2d3... x 10^scale
    bool negative = false;
    // Selects the rounding rule in NumberToString, lets a value that rounds to zero keep its sign,
    // and admits the "R" format.
    bool floating = false;
};

// Three UTF-8 bytes for one symbol, so the format scanners must step over the two bytes after the
// lead byte once they match it.
constexpr std::string_view kPerMille = "\xE2\x80\xB0";
constexpr std::string_view kCurrency = "\xC2\xA4";

[[noreturn]] void BadSpecifier() { throw FormatException("Format specifier was invalid."); }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the standard format letter with its precision (-1 when absent), 'G' for an empty
// format, or '\0' for a custom format.
char ParseSpecifier(std::string_view f, int& digits) {
    char c = 0;
    if (!f.empty()) {
        c = f[0];
        if (IsAsciiLetter(c)) {
            if (f.size() == 1) {
                digits = -1;
                return c;
            }
            // The n < 10 test stops the loop once two significant digits are read: "F12" gives 12
            // and "F007" gives 7, but "F123" stops before the 3, fails the end test below and
            // becomes a custom format.
            int n = 0;
            std::size_t i = 1;
            while (i < f.size() && IsAsciiDigit(f[i]) && n < 10) n = n * 10 + (f[i++] - '0');
            if (i == f.size() || f[i] == '\0') {
                digits = n;
                return c;
            }
        }
    }
    digits = -1;
    // A format that starts with NUL counts as empty, in line with the scanners here, which treat
    // NUL as the end of the text.
    return (f.empty() || c == '\0') ? 'G' : '\0';
}

// Leaves n.negative alone, so a floating-point negative zero still prints its sign.
void SetZero(Number& n) {
    n.count = 0;
    n.scale = 0;
    n.dig[0] = 0;
}

// Reads "[-]ddd[.ddd][e(+|-)xx]" as produced by to_chars.
void FillFromChars(Number& n, const char* first, const char* last) {
    // The sign is dropped here because AppendFloating has already taken it from signbit.
    if (first < last && *first == '-') ++first;
    const char* e = std::find(first, last, 'e');
    int exp10 = 0;
    if (e != last) {
        const char* p = e + 1;
        // from_chars accepts a leading '-' but not a '+', so the plus has to be skipped by hand.
        if (p < last && *p == '+') ++p;
        std::from_chars(p, last, exp10);
    }
    int count = 0;
    int pointPos = -1;
    for (const char* p = first; p < e; ++p) {
        if (*p == '.') {
            // Records how many digits precede the point, leading zeros included; the scale below
            // is corrected for those zeros.
            pointPos = count;
            continue;
        }
        if (count < kMaxDigits) n.dig[count++] = *p;
    }
    if (pointPos < 0) pointPos = count;
    int start = 0;
    while (start < count && n.dig[start] == '0') ++start;
    int end = count;
    while (end > start && n.dig[end - 1] == '0') --end;
    // Reached when a small value was rounded away in fixed notation, as 0.001 at two decimals,
    // which arrives as "0.00".
    if (start == end) {
        SetZero(n);
        return;
    }
    // The ranges may overlap; a forward copy is valid because the destination starts before the
    // source.
    if (start > 0) std::copy(n.dig + start, n.dig + end, n.dig);
    n.count = end - start;
    n.dig[n.count] = 0;
    // For "0.00123" the digits read are 000123 with pointPos 1 and start 3, so scale is 1 - 3 =
    // -2. For "1.5e+20" it is 1 - 0 + 20 = 21.
    n.scale = pointPos - start + exp10;
}

// precision -1: shortest round trip; significant: that many significant digits; otherwise that
// many digits after the decimal point.
template <class T>
void FloatToNumber(T value, int precision, bool significant, Number& n) {
    // The longest text is the fixed form of the largest double at 101 decimals ("P99"): a sign,
    // 309 integer digits, the point and 101 decimals, 412 characters, which fits.
    char buf[640];
    std::to_chars_result r;
    if (precision == -1) {
        r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    } else if (significant) {
        // In scientific notation to_chars counts only the digits after the point, hence one less
        // than the significant digits wanted. Callers must pass at least 1 here; "G0" is turned
        // into -1 beforehand.
        r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific, precision - 1);
    } else {
        r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, precision);
    }
    if (r.ec != std::errc()) {
        SetZero(n);
        return;
    }
    FillFromChars(n, buf, r.ptr);
}

// Digits from to_chars were already rounded at the requested place, so rounding them again could
// push a value up twice; for them a cut is plain truncation. A digit of 0 is the terminator,
// meaning nothing is left to round.
bool ShouldRoundUp(char digit, bool correctlyRounded) {
    return digit != 0 && !correctlyRounded && digit >= '5';
}

// Keeps the first pos digits; rounds half away from zero on the digit text unless the digits
// are already correctly rounded.
void RoundNumber(Number& n, int pos, bool correctlyRounded) {
    // pos may be zero or negative. At 0 the first digit decides alone: 700 with "0," has scale 0
    // and pos 0, and its 7 rounds up to "1" with scale 1. A negative pos never equals i, so the
    // number becomes zero.
    int i = 0;
    while (i < pos && n.dig[i] != 0) ++i;
    if (i == pos && ShouldRoundUp(n.dig[i], correctlyRounded)) {
        while (i > 0 && n.dig[i - 1] == '9') --i;
        // The walk back over nines drops them instead of writing zeros: 1299 cut to 3 digits
        // becomes "13" with scale still 4. If all kept digits are nines, 999 cut to 2 becomes "1"
        // and scale goes from 3 to 4.
        if (i > 0) {
            n.dig[i - 1]++;
        } else {
            n.scale++;
            n.dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.dig[i - 1] == '0') --i;
    }
    // Everything was rounded away or was zero to begin with. Resetting scale matters because
    // callers may have shifted it, as "P" does by 2, and the layout would otherwise print extra
    // integer zeros.
    if (i == 0) {
        if (!n.floating) n.negative = false;
        n.scale = 0;
    }
    n.dig[i] = 0;
    n.count = i;
}

// The do loop writes one digit even for 0, and a minDigits of -1 (no precision given) adds no
// padding. 24 characters hold the 20 digits of the largest 64-bit value.
void AppendUnsigned(StrBuf& out, std::uint64_t v, int minDigits) {
    char tmp[24];
    int len = 0;
    do {
        tmp[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (minDigits > len) out.append(static_cast<std::size_t>(minDigits - len), '0');
    while (len > 0) out.push_back(tmp[--len]);
}

// With minDigits 3 and positiveSign set, 4 gives "E+004" and -4 gives "E-004". A minus is written
// whatever positiveSign says.
void FormatExponent(StrBuf& out, int value, char expChar, int minDigits, bool positiveSign) {
    out.push_back(expChar);
    if (value < 0) {
        out.push_back('-');
        value = -value;
    } else if (positiveSign) {
        out.push_back('+');
    }
    AppendUnsigned(out, static_cast<std::uint64_t>(value), minDigits);
}

// Expects a number already rounded to nMaxDigits decimals, since it only copies digits and fills
// with '0' once they run out. It writes no sign; the caller does that.
void FormatFixed(StrBuf& out, const Number& n, int nMaxDigits, bool group) {
    int digPos = n.scale;
    const char* dig = n.dig;
    if (digPos > 0) {
        if (group) {
            // Trailing zeros are not stored, so 1000000 is "1" with scale 7: one digit is copied
            // and six zeros are made up. Commas follow the positions with 6 and 3 digits still to
            // come, giving 1,000,000.
            const int digStart = std::min(digPos, n.count);
            for (int i = 0; i < digPos; ++i) {
                out.push_back(i < digStart ? dig[i] : '0');
                const int right = digPos - 1 - i;
                if (right > 0 && right % 3 == 0) out.push_back(',');
            }
            dig += digStart;
        } else {
            do {
                out.push_back(*dig != 0 ? *dig++ : '0');
            } while (--digPos > 0);
        }
    } else {
        out.push_back('0');
    }
    if (nMaxDigits > 0) {
        out.push_back('.');
        // A negative scale means zeros between the point and the first digit. 0.0012 at four
        // decimals has scale -2: two zeros are written, then the two remaining places take "12".
        // The min keeps the zeros within the requested decimals.
        if (digPos < 0) {
            const int zeroes = std::min(-digPos, nMaxDigits);
            out.append(static_cast<std::size_t>(zeroes), '0');
            nMaxDigits -= zeroes;
        }
        while (nMaxDigits > 0) {
            out.push_back(*dig != 0 ? *dig++ : '0');
            --nMaxDigits;
        }
    }
}

// nMaxDigits counts significant digits, including the one before the point, so 1 means no point at
// all. 12345 cut to "123" with nMaxDigits 3 gives "1.23E+004".
void FormatScientific(StrBuf& out, const Number& n, int nMaxDigits, char expChar) {
    const char* dig = n.dig;
    out.push_back(*dig != 0 ? *dig++ : '0');
    if (nMaxDigits != 1) out.push_back('.');
    while (--nMaxDigits > 0) out.push_back(*dig != 0 ? *dig++ : '0');
    // Scale puts the point before the first digit while this notation puts it after, hence the -
    // 1. Zero has scale 0 and would otherwise show an exponent of -1.
    const int e = n.dig[0] == 0 ? 0 : n.scale - 1;
    FormatExponent(out, e, expChar, 3, true);
}

void FormatGeneral(StrBuf& out, const Number& n, int nMaxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and gets an exponent. On the large
    // side, a number needing more integer digits than nMaxDigits switches, so 1234 with "G2"
    // becomes "1.2E+03".
    if (digPos > nMaxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const char* dig = n.dig;
    if (digPos > 0) {
        do {
            out.push_back(*dig != 0 ? *dig++ : '0');
        } while (--digPos > 0);
    } else {
        out.push_back('0');
    }
    // The point is written only if digits remain, so no trailing zeros or bare point appear. For
    // 0.05, digPos is -1, which adds one zero before the 5.
    if (*dig != 0 || digPos < 0) {
        out.push_back('.');
        while (digPos < 0) {
            out.push_back('0');
            ++digPos;
        }
        while (*dig != 0) out.push_back(*dig++);
    }
    if (scientific) FormatExponent(out, n.scale - 1, expChar, 2, true);
}

// Each case rounds before it lays out, because a carry changes scale: 999 with "E1" rounds to "1"
// with scale 4 and prints 1.0E+003. n is modified, so it cannot be formatted a second time.
void NumberToString(StrBuf& out, Number& n, char fmt, int nMaxDigits) {
    const bool correct = n.floating;
    switch (fmt) {
        case 'C':
        case 'c':
            if (nMaxDigits < 0) nMaxDigits = 2;
            RoundNumber(n, n.scale + nMaxDigits, correct);
            // Parentheses stand in for the minus sign: -1234.5 gives (¤1,234.50).
            if (n.negative) out.push_back('(');
            out.append(kCurrency);
            FormatFixed(out, n, nMaxDigits, true);
            if (n.negative) out.push_back(')');
            break;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            if (nMaxDigits < 0) nMaxDigits = 2;
            RoundNumber(n, n.scale + nMaxDigits, correct);
            if (n.negative) out.push_back('-');
            FormatFixed(out, n, nMaxDigits, fmt == 'N' || fmt == 'n');
            break;
        case 'E':
        case 'e':
            if (nMaxDigits < 0) nMaxDigits = 6;
            // Turns a count of decimals into a count of significant digits; AppendFloating makes
            // the same adjustment before it asks for digits, and the two must agree.
            ++nMaxDigits;
            RoundNumber(n, nMaxDigits, correct);
            if (n.negative) out.push_back('-');
            FormatScientific(out, n, nMaxDigits, fmt);
            break;
        case 'R':
        case 'r':
            if (!n.floating) BadSpecifier();  // round-trip is a floating-point format only
            [[fallthrough]];
        case 'G':
        case 'g': {
            if (nMaxDigits < 1) nMaxDigits = n.count;
            RoundNumber(n, nMaxDigits, correct);
            if (n.negative) out.push_back('-');
            const bool upper = fmt == 'G' || fmt == 'R';
            FormatGeneral(out, n, nMaxDigits, upper ? 'E' : 'e');
            break;
        }
        case 'P':
        case 'p':
            if (nMaxDigits < 0) nMaxDigits = 2;
            // Multiplies by 100 by moving the point, without any arithmetic on the value. It must
            // come before the rounding position is computed: 0.1234 with "P1" arrives as "123"
            // with scale 0, then scale 2 gives 12.3 %.
            n.scale += 2;
            RoundNumber(n, n.scale + nMaxDigits, correct);
            if (n.negative) out.push_back('-');
            FormatFixed(out, n, nMaxDigits, true);
            out.append(" %");
            break;
        default:
            BadSpecifier();
    }
}

bool IsPerMilleAt(std::string_view f, std::size_t i) {
    return i + 3 <= f.size() && f.compare(i, 3, kPerMille) == 0;
}

// Start of the requested section (0 positive, 1 negative, 2 zero), or 0 when it is absent.
std::size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (true) {
        if (src >= f.size()) return 0;
        const char ch = f[src++];
        switch (ch) {
            case '\'':
            case '"':
                // Quoted text is skipped with its closing quote, so a ';' inside it does not end
                // the section. An unclosed quote runs to the end of the format.
                while (src < f.size() && f[src] != 0 && f[src++] != ch) {
                }
                break;
            case '\\':
                if (src < f.size() && f[src] != 0) ++src;
                break;
            case ';':
                if (--section != 0) break;
                if (src < f.size() && f[src] != 0 && f[src] != ';') return src;
                return 0;
            case '\0':
                return 0;
            default:
                break;
        }
    }
}

// Works in two passes over the chosen section: the first counts placeholders and finds scaling,
// grouping and exponent, then the number is rounded; the second writes the text. Both passes must
// skip quotes, escapes, per mille signs and exponents alike, or the digit positions no longer
// match the placeholders.
void CustomFormat(StrBuf& out, Number& n, std::string_view f) {
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool scientific = false;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    int scaleAdjust = 0;

    std::size_t section = FindSection(f, n.dig[0] == 0 ? 2 : n.negative ? 1 : 0);
    std::size_t src = 0;
    // Runs a second time only if rounding made the number zero and that selects another section;
    // all counters are reset because they belong to the old section. The digits are then empty, so
    // the loop ends on that pass.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandSeps = false;
        scaleAdjust = 0;
        src = section;
        char ch;
        while (src < f.size() && (ch = f[src++]) != 0 && ch != ';') {
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // Marks the first '0' and, below, the place after the last one. In "#0.0#"
                    // firstDigit is 1, lastDigit 3 and decimalPos 2, which later become 1 forced
                    // integer digit and 1 forced decimal.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma means grouping or scaling depending on where it stands, which is
                    // known only after the scan. Adjacent commas share a position and are counted
                    // together; a comma at a new position proves the earlier one was for grouping,
                    // so "#,0," does both.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\xE2':
                    if (IsPerMilleAt(f, src - 1)) {
                        scaleAdjust += 3;
                        src += 2;
                    }
                    break;
                case '\'':
                case '"':
                    while (src < f.size() && f[src] != 0 && f[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < f.size() && f[src] != 0) ++src;
                    break;
                case 'E':
                case 'e':
                    // E starts an exponent only when a 0 follows, directly or after a sign;
                    // otherwise it is literal text. The zeros are skipped here so they are not
                    // counted as digit placeholders.
                    if ((src < f.size() && f[src] == '0') ||
                        (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                        while (++src < f.size() && f[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the point, or at the end of the digits when there is no point,
            // divide by 1000 each: "0,," has thousandCount 2 and lowers the scale by 6. Elsewhere
            // they ask for separators.
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (n.dig[0] != 0) {
            n.scale += scaleAdjust;
            // The number of digits to keep: all placeholders with an exponent, otherwise the
            // integer digits plus the decimals. 1234.567 with "0.0" gives 4 + 2 - 1 = 5 and rounds
            // to 12346, shown as 1234.6.
            const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
            RoundNumber(n, pos, false);
            if (n.dig[0] == 0) {
                // A value that rounds to zero moves to the zero section: -0.4 with "0;(0);none"
                // starts in the negative section and ends up as "none".
                const std::size_t zeroSection = FindSection(f, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            if (!n.floating) n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // From here both limits are measured from the decimal point: firstDigit is how many integer
    // places are forced, lastDigit is zero or minus the number of forced decimals.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos;
    int adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place of the next digit, counting down to 1 for the units, then 0 and
        // below for decimals. adjust is the surplus of integer digits over integer placeholders:
        // 1234 with "0" has 3, and 5 with "000" has -2, two places to fill.
        digPos = n.scale > decimalPos ? n.scale : decimalPos;
        adjust = n.scale - decimalPos;
    }
    src = section;

    // Group separators go after the integer digit whose position (counted from the decimal
    // point) is one more than a multiple of three, below the number of integer digits shown.
    int groupedDigits = 0;
    if (thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        groupedDigits = std::max(firstDigit, totalDigits);
    }
    auto separator = [&]() {
        // Looks at the digit just written, so it must be called before digPos is decremented.
        // 1234567 with "#,0" gets commas at digPos 7 and 4, and none after the units.
        if (thousandSeps && digPos > 1 && (digPos - 1) % 3 == 0 && digPos - 1 < groupedDigits) out.push_back(',');
    };

    const std::size_t start = out.size();
    // Only the first section gets an automatic minus; the other sections supply their own. With
    // scale 0 the sign waits until the end, when it is known whether anything was written.
    if (n.negative && section == 0 && n.scale != 0) out.push_back('-');
    bool decimalWritten = false;
    const char* cur = n.dig;
    char ch;
    while (src < f.size() && (ch = f[src++]) != 0 && ch != ';') {
        // Surplus integer digits come out at the first placeholder or point, so literals before it
        // stay in front: 123 with "x0" gives x123.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                out.push_back(*cur != 0 ? *cur++ : '0');
                separator();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c;
                // The number has no digit this far left. A zero appears from the first forced
                // place on, which also covers decimals: 0.05 with "#.##" gives .05.
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // Stored digits come first; after them zeros are written down to the last
                    // forced place. 1.5 with "0.0#" stops at 1.5, while "0.00" gives 1.50.
                    c = *cur != 0 ? *cur++ : (digPos > lastDigit ? '0' : '\0');
                }
                if (c != 0) {
                    out.push_back(c);
                    separator();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point needs a forced decimal or a digit left to show: with "0.##", 2 gives 2
                // and 2.5 gives 2.5.
                if (lastDigit < 0 || (decimalPos < digitCount && *cur != 0)) {
                    out.push_back('.');
                    decimalWritten = true;
                }
                break;
            case '%':
                out.push_back('%');
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < f.size() && f[src] != 0 && f[src] != ch) out.push_back(f[src++]);
                if (src < f.size() && f[src] != 0) ++src;
                break;
            case '\\':
                if (src < f.size() && f[src] != 0) out.push_back(f[src++]);
                break;
            case '\xE2':
                if (IsPerMilleAt(f, src - 1)) {
                    out.append(kPerMille);
                    src += 2;
                } else {
                    // The same lead byte starts other UTF-8 characters; it is copied, and their
                    // remaining bytes pass through the default case.
                    out.push_back(ch);
                }
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int zeros = 0;
                if (scientific) {
                    if (src < f.size() && f[src] == '0') {
                        ++zeros;
                    } else if (src + 1 < f.size() && f[src] == '+' && f[src + 1] == '0') {
                        positiveSign = true;
                    } else if (src + 1 < f.size() && f[src] == '-' && f[src + 1] == '0') {
                    } else {
                        out.push_back(ch);
                        break;
                    }
                    while (++src < f.size() && f[src] == '0') ++zeros;
                    zeros = std::min(zeros, 10);
                    // decimalPos digits stand before the point, so the exponent is lowered by that
                    // many: 1234 has scale 4 and gives 1.23E+03 with "0.00E+00", but 12.3E+2 with
                    // "00.0E+0".
                    const int exp = n.dig[0] == 0 ? 0 : n.scale - decimalPos;
                    FormatExponent(out, exp, ch, zeros, positiveSign);
                    // Only the first exponent is rendered. A later one is copied as text, together
                    // with its sign and zeros, which the first pass did not count as placeholders.
                    scientific = false;
                } else {
                    out.push_back(ch);
                    if (src < f.size()) {
                        if (f[src] == '+' || f[src] == '-') out.push_back(f[src++]);
                        while (src < f.size() && f[src] == '0') out.push_back(f[src++]);
                    }
                }
                break;
            }
            default:
                out.push_back(ch);
                break;
        }
    }
    // Handles the sign held back for scale 0, which covers values from 0.1 up to 1 as well as
    // zero. Negative zero with "#" writes nothing, and so gets no lone minus.
    if (n.negative && section == 0 && n.scale == 0 && out.size() > start) out.insert(start, 1, '-');
}

// Decides how many digits to ask to_chars for, then hands the number to the standard or the custom
// layout. NaN and the infinities return before the format is read, so even an invalid format does
// not throw for them.
template <class T>
void AppendFloating(StrBuf& out, T value, std::string_view format, int customPrecision, int roundTripDigits) {
    if (!std::isfinite(value)) {
        if (std::isnan(value)) {
            out.append("NaN");
        } else {
            out.append(std::signbit(value) ? "-Infinity" : "Infinity");
        }
        return;
    }
    int precision;
    const char fmt = ParseSpecifier(format, precision);
    if (fmt == 0) precision = customPrecision;
    // Keeps the precision as the caller gave it, because the changes below are meant for to_chars;
    // NumberToString applies its own defaults and adjustments, and would otherwise count them
    // twice.
    int nMaxDigits = precision;
    bool significant = true;
    switch (fmt) {
        case 0:
            break;
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            if (precision == -1) precision = 2;
            significant = false;
            break;
        case 'E':
        case 'e':
            if (precision == -1) precision = 6;
            ++precision;
            break;
        case 'G':
        case 'g':
            if (precision == 0) precision = -1;
            break;
        case 'P':
        case 'p':
            if (precision == -1) precision = 2;
            // The point later moves two places right, so two more decimals are needed for the
            // percentage to be rounded at the right digit.
            precision += 2;
            significant = false;
            break;
        case 'R':
        case 'r':
            precision = -1;
            break;
        default:
            BadSpecifier();
    }
    Number n;
    n.negative = std::signbit(value);
    n.floating = true;
    if (value != 0) {
        FloatToNumber(value, precision, significant, n);
    } else {
        SetZero(n);
    }
    if (fmt != 0) {
        // Shortest digits were requested, so this limit only decides when an exponent is used;
        // taking at least n.count ensures that no digit is cut.
        if (precision == -1) nMaxDigits = std::max(n.count, roundTripDigits);
        NumberToString(out, n, fmt, nMaxDigits);
    } else {
        CustomFormat(out, n, format);
    }
}

}  // namespace

// Taking magnitude and sign apart lets the most negative 64-bit value through, whose magnitude
// does not fit the signed type. Plain decimal and hexadecimal are written directly; other formats
// go through Number.
void AppendInteger(StrBuf& out, std::uint64_t magnitude, bool negative, int bits, std::string_view format) {
    if (magnitude == 0) negative = false;
    int digits;
    const char fmt = ParseSpecifier(format, digits);
    // Clears the lowercase bit of an ASCII letter and leaves the 0 of a custom format as it is.
    const char upper = static_cast<char>(fmt & 0xDF);
    // "D" pads with zeros after the sign, so -42 with "D5" gives -00042. "G" comes here only with
    // precision -1 or 0, which adds no padding.
    if (upper == 'G' ? digits < 1 : upper == 'D') {
        if (negative) out.push_back('-');
        AppendUnsigned(out, magnitude, digits);
        return;
    }
    if (upper == 'X') {
        std::uint64_t v = magnitude;
        if (negative) {
            // Negates in 64 bits and then cuts to the type's width: -1 in 8 bits gives FF. The
            // bits < 64 test is needed because shifting a 64-bit value by 64 is undefined.
            v = ~magnitude + 1;
            if (bits < 64) v &= (std::uint64_t{1} << bits) - 1;
        }
        const char* hex = fmt == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        char tmp[16];
        int len = 0;
        do {
            tmp[len++] = hex[v & 0xF];
            v >>= 4;
        } while (v != 0);
        if (digits > len) out.append(static_cast<std::size_t>(digits - len), '0');
        while (len > 0) out.push_back(tmp[--len]);
        return;
    }
    Number n;
    n.negative = negative;
    n.floating = false;
    char tmp[24];
    int len = 0;
    // Digits come out lowest first and are reversed below. For 0 the loop does not run, which
    // leaves the empty text that stands for zero. Trailing zeros stay in until RoundNumber strips
    // them.
    for (std::uint64_t v = magnitude; v != 0; v /= 10) tmp[len++] = static_cast<char>('0' + v % 10);
    for (int i = 0; i < len; ++i) n.dig[i] = tmp[len - 1 - i];
    n.dig[len] = 0;
    n.count = len;
    n.scale = len;
    if (fmt != 0) {
        NumberToString(out, n, fmt, digits);
    } else {
        CustomFormat(out, n, format);
    }
}

void AppendDouble(StrBuf& out, double value, std::string_view format) {
    AppendFloating(out, value, format, 15, 17);
}

// The value stays a float down to to_chars, which then finds the shortest digits that identify it
// as a float: 0.1f gives 0.1, where widening to double first would give 0.10000000149011612.
void AppendFloat(StrBuf& out, float value, std::string_view format) {
    AppendFloating(out, value, format, 7, 9);
}

}  // namespace engine::detail
