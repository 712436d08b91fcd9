#pragma once
// Parsing of numbers in the invariant culture and the runtime's Math.Round.
//
// Integers ("int.Parse"): [white space][+|-]digits[white space], white space being U+0009-U+000D
// and U+0020; trailing NUL characters are allowed. No group separators, no decimal point.
// Floating point ("double.Parse"): [white space][+|-]digits[,digits...][.digits][(e|E)[+|-]digits]
// [white space]; group separators "," are allowed among the integer digits after the first;
// "Infinity", "-Infinity", "+Infinity", "NaN", "-NaN", "+NaN" in any case, with white space
// around. Out-of-range values give +/-Infinity or +/-0 as the runtime's parser does.
//
// Parse throws FormatException for malformed text ("Input string was not in a correct format.")
// and OverflowException for an integer outside the type ("Value was either too large or too small
// for an Int32."); a malformed text is a FormatException even when its digits overflow. TryParse
// returns false in both cases and sets the result to 0.
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

template <class T>
concept ParsableNumber = std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                         (std::is_integral_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
                          !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>);

// bool: "True" / "False" in any case, with white space and NUL characters, in any mix, around.
template <ParsableNumber T>
T Parse(std::string_view text);

template <ParsableNumber T>
bool TryParse(std::string_view text, T& result);

enum class MidpointRounding : std::uint8_t { ToEven, AwayFromZero, ToZero, ToNegativeInfinity, ToPositiveInfinity };

namespace Math {

// Nearest integer, ties to even (banker's rounding): 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
double Round(double value);
double Round(double value, MidpointRounding mode);
// Rounded to `digits` decimals (0..15, else ArgumentOutOfRangeException); values of magnitude
// 1e16 and above are returned unchanged. The value is scaled by 10^digits in double arithmetic
// first, as the runtime does: 1.005 -> 1 (scaled to 100.49999999999999), while 2.675 -> 2.68
// (the product rounds to exactly 267.5, then to even).
double Round(double value, int digits);
double Round(double value, int digits, MidpointRounding mode);

}  // namespace Math

}  // namespace engine
