/*
 * Computes MD5 and SHA-256 digests through OpenSSL's EVP interface; the hex forms pass the raw
 * digest bytes on to the hex writer.
 */
#include "engine/base/Hash.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

std::string Digest(const EVP_MD* md, std::string_view bytes) {
    // The smart pointer frees the context on the throwing path as well, and a null context ends
    // the condition below before EVP is called with it.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out, &length) != 1)
        throw InvalidOperationException("Message digest failed.");
    // The length is given because a digest can contain zero bytes.
    return std::string(reinterpret_cast<const char*>(out), length);
}

}  // namespace

std::string Md5(std::string_view bytes) { return Digest(EVP_md5(), bytes); }
std::string Sha256(std::string_view bytes) { return Digest(EVP_sha256(), bytes); }
std::string Md5Hex(std::string_view bytes) { return ToHexLower(Md5(bytes)); }
std::string Sha256Hex(std::string_view bytes) { return ToHexLower(Sha256(bytes)); }

std::string ToHexLower(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned bytes keep c >> 4 within 0 to 15: 0xAF becomes "af".
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

}  // namespace engine
