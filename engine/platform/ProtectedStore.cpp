/*
 * Seals text with AES-256-GCM under a key kept in the secrets folder, and opens it again from
 * Prefs or from files. Seal and Open do the cryptography, and the Prefs and file methods wrap
 * them; both get the key through LoadKey, which caches it under a mutex. The sealed form is a
 * prefix followed by the Base64 of nonce, ciphertext and tag. Each value is bound to its slot
 * name, so it opens only under the name it was sealed with. Failures to seal or open are reported
 * through the result and the log.
 */
#include "engine/platform/ProtectedStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/SecretsFolder.h"

namespace engine {

namespace {

constexpr size_t kKeyBytes = 32;

// loaded means that reading the key was tried, usable that it worked. Loaded but not usable
// remembers a failure, so it is neither retried nor logged again until the folder changes or
// ResetKey is called.
struct KeyState {
    std::mutex mutex;
    bool loaded = false;
    bool usable = false;
    std::string folder;  // the folder the key came from
    std::array<unsigned char, kKeyBytes> key{};
};

KeyState& State() {
    static KeyState state;
    return state;
}

// Copies the key out under the lock; false when there is none.
bool LoadKey(std::array<unsigned char, kKeyBytes>& out) {
    KeyState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string folder = SecretsFolder::Path();
    // A changed secrets folder invalidates the cached key, which is wiped before the new folder is
    // read.
    if (s.loaded && s.folder != folder) {
        OPENSSL_cleanse(s.key.data(), s.key.size());
        s.loaded = s.usable = false;
    }
    if (!s.loaded) {
        // Set before the attempt, so that an exception below also counts as tried.
        s.loaded = true;
        s.folder = folder;
        try {
            // The callback supplies a new random key and throws if the generator fails, so an
            // unfilled buffer is never returned as a key.
            std::string bytes = SecretsFolder::ReadPrivateFile(ProtectedStore::kKeyFileName, kKeyBytes, [] {
                std::string fresh(kKeyBytes, '\0');
                if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), int(fresh.size())) != 1)
                    throw IOException("No random bytes for the storage key.");
                return fresh;
            });
            if (bytes.size() == kKeyBytes) {
                std::memcpy(s.key.data(), bytes.data(), kKeyBytes);
                s.usable = true;
            } else {
                Log::Error("The storage key file '" + folder + "/" + ProtectedStore::kKeyFileName +
                           "' does not hold a key; protected values read as absent.");
            }
            OPENSSL_cleanse(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            Log::Error(std::string(e.what()) + " Protected values read as absent.");
        }
    }
    if (s.usable) out = s.key;
    return s.usable;
}

// Frees the context on every return path. Creation can fail, so users test ctx before the first
// call.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

void WarnFailed(std::string_view slot) {
    Log::Warning("Protected value '" + std::string(slot) + "' could not be opened; it reads as absent.");
}

}  // namespace

bool ProtectedStore::IsProtected(std::string_view stored) { return stored.starts_with(kPrefix); }

std::optional<std::string> ProtectedStore::Seal(std::string_view slot, std::string_view plain) {
    std::array<unsigned char, kKeyBytes> key;
    if (!LoadKey(key)) return std::nullopt;
    // Laid out as nonce, ciphertext, tag. GCM ciphertext is as long as the plain text, so for 5
    // bytes of text the tag starts at kNonceBytes + 5.
    std::string raw(kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(raw.data());
    // A new nonce for each seal is essential: GCM loses its protection if a nonce repeats under
    // the same key. It also makes two seals of the same text differ.
    bool ok = RAND_bytes(bytes, int(kNonceBytes)) == 1;
    CipherCtx c;
    int len = 0;
    // The order matters: the nonce length is set before the key and nonce are given, and the tag
    // exists only after the final step. The update with a null output feeds in the slot name as
    // authenticated data, which is not stored but must match when opening. The chain stops at the
    // first failing call.
    ok = ok && c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonceBytes), nullptr) == 1 &&
         EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytes) == 1 &&
         EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(slot.data()),
                           int(slot.size())) == 1 &&
         EVP_EncryptUpdate(c.ctx, bytes + kNonceBytes, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                           int(plain.size())) == 1 &&
         EVP_EncryptFinal_ex(c.ctx, bytes + kNonceBytes + len, &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, int(kTagBytes), bytes + kNonceBytes + plain.size()) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        OPENSSL_cleanse(raw.data(), raw.size());
        Log::Error("Protected value '" + std::string(slot) + "' could not be sealed.");
        return std::nullopt;
    }
    return std::string(kPrefix) + Base64::Encode(raw);
}

ProtectedStore::Opened ProtectedStore::Open(std::string_view slot, std::string_view stored) {
    Opened result;
    if (stored.empty()) return result;
    // Text without the prefix is handed back unchanged and marked Plain, so the caller can tell
    // that it was not sealed.
    if (!IsProtected(stored)) {
        result.form = Form::Plain;
        result.value = std::string(stored);
        return result;
    }
    result.form = Form::Failed;
    std::string raw;
    // The length check also keeps the subtraction for n below from wrapping around. A buffer of
    // exactly nonce plus tag is valid and opens as an empty value.
    if (!Base64::TryDecode(stored.substr(std::strlen(kPrefix)), raw) || raw.size() < kNonceBytes + kTagBytes) {
        WarnFailed(slot);
        return result;
    }
    std::array<unsigned char, kKeyBytes> key;
    if (!LoadKey(key)) return result;  // the key's refusal was logged
    const size_t n = raw.size() - kNonceBytes - kTagBytes;
    auto* bytes = reinterpret_cast<unsigned char*>(raw.data());
    std::string plain(n, '\0');
    CipherCtx c;
    int len = 0;
    // Mirrors the steps of Seal. The expected tag must be set before the final call, which
    // compares it and fails if the key, slot, nonce or ciphertext differs.
    bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonceBytes), nullptr) == 1 &&
              EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytes) == 1 &&
              EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(slot.data()),
                                int(slot.size())) == 1 &&
              EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, bytes + kNonceBytes,
                                int(n)) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, int(kTagBytes), bytes + kNonceBytes + n) == 1 &&
              EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        // Decryption writes its output before the tag is checked, so unverified text is wiped and
        // never returned.
        OPENSSL_cleanse(plain.data(), plain.size());
        WarnFailed(slot);
        return result;
    }
    result.form = Form::Protected;
    result.value = std::move(plain);
    return result;
}

// The preference key doubles as the slot, so a sealed value copied to another key does not open
// there. When sealing fails, the stored preference is left untouched.
bool ProtectedStore::SetString(Prefs& prefs, std::string_view key, std::string_view value) {
    auto sealed = Seal(key, value);
    if (!sealed) return false;
    prefs.SetString(key, *sealed);
    return true;
}

ProtectedStore::Opened ProtectedStore::GetString(const Prefs& prefs, std::string_view key) {
    return Open(key, prefs.GetString(key));
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds
// either the old content or the complete new one. Throws IOException on failure.
void ProtectedStore::WritePrivateAtomic(std::string_view path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target{std::string(path)};
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = target.string() + ".tmp";
    ::unlink(tmp.c_str());
    // O_EXCL refuses an existing file, which is why a leftover temporary is unlinked first. Mode
    // 0600 limits access to the owner from the moment of creation.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw IOException("Could not write file '" + target.string() + "': " + std::strerror(errno));
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal may interrupt the write before any byte is written; that is retried, and a
        // short write continues from done.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        done += size_t(w);
    }
    // The data is flushed before the rename, so that a crash does not leave the new name on
    // incomplete content. close() stands on the left of && so that it runs even after an earlier
    // failure.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(tmp.c_str());
        throw IOException("Could not write file '" + target.string() + "': " + std::strerror(err));
    }
    // Flushing the folder makes the rename itself durable. This is best effort: the file is
    // already in place, so errors here are ignored.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool ProtectedStore::WriteFile(std::string_view path, std::string_view slot, std::string_view value) {
    auto sealed = Seal(slot, value);
    if (!sealed) return false;
    // Turns the write's exception into a log line and false, the same result as a failed seal.
    try {
        WritePrivateAtomic(path, *sealed);
        return true;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return false;
    }
}

ProtectedStore::Opened ProtectedStore::ReadFile(std::string_view path, std::string_view slot) {
    const std::string p(path);
    // O_NOFOLLOW makes a symbolic link at the path fail to open, and any failed open gives the
    // same default result as a missing file.
    int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    constexpr size_t kMaxBytes = 1u << 20;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, size_t(n));
        // Stops once the text passes 1 MiB (1048576 bytes), so memory use stays bounded however
        // large the file is; exactly 1 MiB is still accepted.
        if (text.size() > kMaxBytes) break;
    }
    ::close(fd);
    if (text.size() > kMaxBytes) {
        WarnFailed(slot);
        return {Form::Failed, {}};
    }
    return Open(slot, text);
}

// Wipes only the cached copy and leaves the key file alone; the next use goes back to the secrets
// folder, also after a remembered failure.
void ProtectedStore::ResetKey() {
    KeyState& s = State();
    std::lock_guard lock(s.mutex);
    OPENSSL_cleanse(s.key.data(), s.key.size());
    s.loaded = s.usable = false;
}

// Not a pure query: it loads the key if that has not been tried yet, then wipes its local copy.
bool ProtectedStore::HasKey() {
    std::array<unsigned char, kKeyBytes> key;
    const bool ok = LoadKey(key);
    OPENSSL_cleanse(key.data(), key.size());
    return ok;
}

}  // namespace engine
