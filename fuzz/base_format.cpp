// Arbitrary bytes as composite and numeric format strings, as numbers to parse and as UTF-8 to
// decode and cut. Engine exceptions are allowed; crashes, overruns and broken invariants are not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"

namespace {

namespace text = engine::text;

// Unlike assert, this also stops the run in builds with NDEBUG. It does not throw, so a failed
// check inside a try block cannot be swallowed by the catch.
void Check(bool ok) {
    if (!ok) std::abort();
}

// Each call has its own try block, so a format that one type rejects still reaches the others.
// Anything but a FormatException escapes and ends the run.
void FuzzFormats(std::string_view f, double d, float x, std::int64_t i) {
    try {
        (void)engine::Format(f, 42, -3.5, "s", true, i, d, x);
    } catch (const engine::FormatException&) {
    }
    try {
        (void)engine::ToString(d, f);
    } catch (const engine::FormatException&) {
    }
    try {
        (void)engine::ToString(x, f);
    } catch (const engine::FormatException&) {
    }
    try {
        (void)engine::ToString(static_cast<long long>(i), f);
    } catch (const engine::FormatException&) {
    }
    // The cast keeps the low eight bits, so 300 is formatted as 44.
    try {
        (void)engine::ToString(static_cast<std::uint8_t>(i), f);
    } catch (const engine::FormatException&) {
    }
}

// Holds Parse and TryParse to the same verdict: a value from one means the same value from the
// other, and either exception means TryParse returned false.
template <class T>
void FuzzParse(std::string_view s) {
    T tried{};
    const bool ok = engine::TryParse(s, tried);
    try {
        const T parsed = engine::Parse<T>(s);
        Check(ok);
        if constexpr (std::is_floating_point_v<T>) {
            // Comparing bytes tells 0.0 from -0.0, which == would treat as equal. Two NaNs may
            // differ in their bits, so they are accepted as a pair.
            Check(std::memcmp(&parsed, &tried, sizeof(T)) == 0 || (std::isnan(parsed) && std::isnan(tried)));
        } else {
            Check(parsed == tried);
        }
    } catch (const engine::FormatException&) {
        Check(!ok);
    } catch (const engine::OverflowException&) {
        Check(!ok);
    }
}

// The default text of a finite number must hold enough digits to restore it bit for bit, the sign
// of zero included.
template <class T>
void RoundTrip(T v) {
    if (!std::isfinite(v)) return;
    const std::string s = engine::ToString(v);
    const T back = engine::Parse<T>(s);
    Check(std::memcmp(&back, &v, sizeof(T)) == 0);
}

void FuzzText(std::string_view s, int n) {
    const std::string clean = text::SanitizeUtf8(s);
    Check(text::IsValidUtf8(clean));
    // Lengths count UTF-16 units, as the ToUtf16 check below confirms: a character outside the
    // basic plane takes four bytes in UTF-8 but counts as 2.
    const int length = text::Length(s);
    Check(text::Length(clean) == length);
    Check(text::ToUtf8(text::ToUtf16(s)) == clean);
    Check(static_cast<int>(text::ToUtf16(s).size()) == length);

    const std::string cut = text::CutToUnits(s, n);
    Check(text::IsValidUtf8(cut));
    // The cut is exact after clamping: with length 4, n = -3 gives 0 units, n = 3 gives 3 and n =
    // 10 gives 4, even where the cut falls inside a surrogate pair.
    Check(text::Length(cut) == std::max(0, std::min(n, length)));
    const std::string whole = text::CutToUnitsKeepPairs(s, n);
    Check(text::IsValidUtf8(whole));
    // Keeping pairs whole may cost one unit: a single surrogate pair cut at n = 1 may come back
    // empty, as 0 >= 1 - 1.
    Check(text::Length(whole) <= std::max(0, n) && text::Length(whole) >= std::min(n, length) - 1);

    try {
        const std::string sub = text::Substring(s, n, 3);
        Check(text::Length(sub) == 3);
    } catch (const engine::ArgumentOutOfRangeException&) {
        // A throw is accepted only when three units from n do not fit: with length 5, starts 0 to
        // 2 must succeed.
        Check(n < 0 || n + 3 > length);
    }
    if (length > 0) {
        // The length test avoids a remainder by zero. Negating n cannot overflow for the caller's
        // range of -16 to 239.
        const int at = (n < 0 ? -n : n) % length;
        (void)text::CharAt(s, at);
        (void)text::ByteOffset(s, at);
    }
    (void)text::Trim(s);
    (void)text::ToUpperInvariant(s);
    (void)text::Split(s, U',', text::SplitOptions::RemoveEmptyEntries | text::SplitOptions::TrimEntries);
    (void)text::SplitAny(s, U"");
    // Two bytes can end in the middle of a character, yet this prefix must still be found at 0.
    const std::string needle(s.substr(0, std::min<std::size_t>(s.size(), 2)));
    if (!needle.empty()) {
        Check(text::IndexOf(s, needle) == 0);
        (void)text::IndexOf(s, needle, text::StringComparison::OrdinalIgnoreCase);
        (void)text::LastIndexOf(s, needle, text::StringComparison::OrdinalIgnoreCase);
        (void)text::Replace(s, needle, "x");
    }
    (void)text::CompareOrdinal(s, clean);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    double d = 0;
    float x = 0;
    std::int64_t i = 0;
    // memcpy is used because the input need not be aligned. Both 8-byte values share the same
    // bytes, and shorter inputs leave them 0.
    if (size >= 8) {
        std::memcpy(&d, data, 8);
        std::memcpy(&i, data, 8);
    }
    if (size >= 4) std::memcpy(&x, data, 4);

    FuzzFormats(input, d, x, i);
    FuzzParse<int>(input);
    FuzzParse<std::uint64_t>(input);
    FuzzParse<std::int8_t>(input);
    FuzzParse<double>(input);
    FuzzParse<float>(input);
    FuzzParse<bool>(input);
    RoundTrip(d);
    RoundTrip(x);
    FuzzText(input, size > 0 ? static_cast<int>(data[0]) - 16 : 0);
    return 0;
}
