/*
 * Converts bytes to Base64 text and back. Both encoders end in EncodeAppend, which turns three
 * bytes into four characters and pads the tail. Both decoders end in DecodeInto, which checks the
 * whole text against kTable before it writes a byte and reports a Result; Decode turns a failure
 * into an exception, TryDecode into false.
 */
#include "engine/base/Base64.h"

#include <array>
#include <cstdint>

#include "engine/base/Exceptions.h"

namespace engine::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// These markers are negative so that one test, v < 0, tells them from the sextet values 0 to 63.
constexpr int8_t kSkip = -2;
constexpr int8_t kBad = -1;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kBad;
    // A character's index in kAlphabet is its value, so 'A' maps to 0 and '/' to 63. Stopping at
    // 64 leaves out the array's terminating NUL, which stays kBad.
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kSkip;
    t['='] = kPad;
    return t;
}
constexpr auto kTable = MakeTable();

enum class Result { Ok, BadChar, BadLength };

// Clears out before it reads text, so text must not view out's own buffer. Empty or
// all-white-space text is Ok with no bytes.
Result DecodeInto(std::string_view text, std::string& out) {
    out.clear();
    // First pass: validate and count significant characters.
    size_t significant = 0, padding = 0;
    for (unsigned char c : text) {
        const int8_t v = kTable[c];
        if (v == kSkip) continue;
        if (v == kBad) return Result::BadChar;
        if (v == kPad) {
            ++padding;
        } else if (padding > 0) {
            return Result::BadChar;  // data after padding
        }
        ++significant;
    }
    // Padding counts as significant, so "TQ" fails here while "TQ==" passes.
    if (significant % 4 != 0) return Result::BadLength;
    if (padding > 2) return Result::BadChar;
    out.reserve(significant / 4 * 3);
    uint32_t acc = 0;
    int n = 0;
    for (unsigned char c : text) {
        const int8_t v = kTable[c];
        if (v < 0) continue;  // white space and padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        if (++n == 4) {
            out.push_back(static_cast<char>((acc >> 16) & 0xFF));
            out.push_back(static_cast<char>((acc >> 8) & 0xFF));
            out.push_back(static_cast<char>(acc & 0xFF));
            acc = 0;
            n = 0;
        }
    }
    // The last group holds 4 - padding characters: 2 give one byte, 3 give two.
    if (n == 2) {
        // Two characters carry 12 bits; the low 4 are dropped unchecked. "TQ==" gives 19 and 16,
        // acc is 1232, and 1232 >> 4 is 77, 'M'.
        out.push_back(static_cast<char>((acc >> 4) & 0xFF));
    } else if (n == 3) {
        // Three characters carry 18 bits, of which the low 2 are dropped: "TWE=" gives "Ma".
        out.push_back(static_cast<char>((acc >> 10) & 0xFF));
        out.push_back(static_cast<char>((acc >> 2) & 0xFF));
    } else if (n == 1) {
        return Result::BadChar;  // "A===" cannot occur (padding <= 2) but stay safe
    }
    return Result::Ok;
}

}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    EncodeAppend(bytes, out);
    return out;
}

// Keeps what out already holds. bytes must not view out, because the reserve may move its buffer.
void EncodeAppend(std::string_view bytes, std::string& out) {
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Read as unsigned, since a negative char would spread its sign bits over the neighbouring
    // bytes in v.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    // One byte fills two characters, the second with four zero bits at its end: "M" becomes
    // "TQ==".
    if (rest == 1) {
        const uint32_t v = uint32_t{p[i]} << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
}

std::string Decode(std::string_view text) {
    std::string out;
    switch (DecodeInto(text, out)) {
        case Result::Ok:
            return out;
        case Result::BadLength:
            throw FormatException("Invalid length for a Base-64 char array or string.");
        case Result::BadChar:
            break;
    }
    throw FormatException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
}

bool TryDecode(std::string_view text, std::string& out) {
    if (DecodeInto(text, out) == Result::Ok) return true;
    // A failure found after the first pass could leave bytes behind, so out is emptied here too.
    out.clear();
    return false;
}

}  // namespace engine::Base64
