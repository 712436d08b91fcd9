#pragma once
// Base64 with the standard alphabet and padding, decoded as strictly as the runtime's
// Convert.FromBase64String: spaces, tabs, CR and LF are skipped anywhere; any other character
// outside the alphabet, a length (without white space) that is not a multiple of 4, or more than
// two '=' / a '=' before the end is a FormatException. Bytes travel in std::string.
#include <string>
#include <string_view>

namespace engine::Base64 {

std::string Encode(std::string_view bytes);
// Encode, appended to `out`.
void EncodeAppend(std::string_view bytes, std::string& out);
// Strict decode; FormatException on bad input.
std::string Decode(std::string_view text);
// As Decode, without throwing: false (and out emptied) on bad input.
bool TryDecode(std::string_view text, std::string& out);

}  // namespace engine::Base64
