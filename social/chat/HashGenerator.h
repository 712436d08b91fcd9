#pragma once
// SHA-256 texts of keys, with the device clock's milliseconds and an optional random salt.
#include <string>
#include <string_view>

namespace Com::Vantor::SocialSdk {

class HashGenerator {
public:
    // 64 lower-case hexadecimal digits of SHA-256 over the UTF-8 bytes.
    static std::string ComputeSha256Hash(std::string_view input);
    // key + the device clock's Unix milliseconds.
    static std::string GenerateHash(std::string_view key);
    // key + the milliseconds + Base64 of 16 bytes from a cryptographically strong source.
    static std::string GenerateHashWithSalt(std::string_view key);
};

}  // namespace Com::Vantor::SocialSdk
