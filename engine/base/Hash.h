#pragma once
// Message digests over OpenSSL: raw digests as byte strings, and lower-case hex texts.
#include <string>
#include <string_view>

namespace engine {

std::string Md5(std::string_view bytes);     // 16 bytes
std::string Sha256(std::string_view bytes);  // 32 bytes
std::string Md5Hex(std::string_view bytes);     // 32 lower-case hex digits
std::string Sha256Hex(std::string_view bytes);  // 64 lower-case hex digits

// Lower-case hex of a byte string.
std::string ToHexLower(std::string_view bytes);

}  // namespace engine
