/*
 * Hashes keys to hexadecimal text; the two generating methods append changing data to the key and
 * pass the result to ComputeSha256Hash.
 */
#include "social/chat/HashGenerator.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include "engine/base/Base64.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"

namespace Com::Vantor::SocialSdk {

std::string HashGenerator::ComputeSha256Hash(std::string_view input) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * SHA256_DIGEST_LENGTH);
    for (unsigned char b : digest) {
        // The high four bits come first: byte 0xA7 gives "a", then "7".
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string HashGenerator::GenerateHash(std::string_view key) {
    // Two calls with the same key in the same millisecond give the same hash.
    return ComputeSha256Hash(std::string(key) + std::to_string(engine::DateTime::UtcNow().ToUnixMillis()));
}

std::string HashGenerator::GenerateHashWithSalt(std::string_view key) {
    unsigned char salt[16];
    // RAND_bytes returns 1 on success; throwing otherwise keeps an unfilled salt out of the hash.
    if (RAND_bytes(salt, sizeof salt) != 1) throw engine::InvalidOperationException("no random bytes for the salt");
    return ComputeSha256Hash(std::string(key) + std::to_string(engine::DateTime::UtcNow().ToUnixMillis()) +
                             engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(salt), sizeof salt)));
}

}  // namespace Com::Vantor::SocialSdk
