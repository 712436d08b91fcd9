#include "data/db/DBCipherSettings.h"

#include <openssl/crypto.h>

#include "engine/base/Exceptions.h"
#include "engine/platform/SecretsFolder.h"

namespace DBCipherSettings {

namespace {

// The values databases of earlier installations were written with.
constexpr char kDefaultKey[] = "Kp7rWm3t";
constexpr char kDefaultIv[] = "%Tb6nQy3";

bool Valid(const std::string& v) {
    if (v.size() != 8) return false;
    for (char c : v)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

}  // namespace

Values::~Values() {
    if (!key.empty()) OPENSSL_cleanse(key.data(), key.size());
    if (!iv.empty()) OPENSSL_cleanse(iv.data(), iv.size());
}

std::string Folder() { return engine::SecretsFolder::Path(); }

void SetFolder(std::string_view folder) { engine::SecretsFolder::SetFolder(folder); }

Values Load() {
    std::string text = engine::SecretsFolder::ReadPrivateFile(
        kFileName, 256, [] { return std::string(kDefaultKey) + "\n" + kDefaultIv + "\n"; });
    Values v;
    const size_t nl = text.find('\n');
    if (nl != std::string::npos) {
        v.key = text.substr(0, nl);
        size_t end = text.find('\n', nl + 1);
        v.iv = text.substr(nl + 1, end == std::string::npos ? std::string::npos : end - nl - 1);
    }
    OPENSSL_cleanse(text.data(), text.size());
    if (!Valid(v.key) || !Valid(v.iv))
        throw engine::InvalidOperationException("The database settings file '" + Folder() + "/" + kFileName +
                                                "' must hold two lines of 8 printable ASCII characters.");
    return v;
}

}  // namespace DBCipherSettings
