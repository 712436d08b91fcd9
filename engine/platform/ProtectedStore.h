#pragma once
// Protected values: secrets kept at rest under a key that lives in the secrets folder.
//
// A value is sealed with AES-256-GCM under a fresh 12-byte nonce, with the slot name as
// associated data, and stored as "pv1:" + Base64(nonce || ciphertext || 16-byte tag). The key is
// 32 random bytes in the file "store_key" of the secrets folder (SecretsFolder), created on first
// use; it is never compiled in, never under assets/ and never logged. A refused key file (a link,
// group or other bits, another owner, a wrong size) is reported by one log line; protected values
// then read as absent and nothing is sealed. A value that fails its tag (tampered, truncated,
// sealed under another key or for another slot) reads as absent with one warning naming the slot,
// never the content.
//
// Thread-safe.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Prefs;

class ProtectedStore {
public:
    static constexpr const char* kKeyFileName = "store_key";
    static constexpr const char* kPrefix = "pv1:";
    static constexpr size_t kNonceBytes = 12;
    static constexpr size_t kTagBytes = 16;

    enum class Form {
        Absent,     // nothing stored
        Protected,  // a sealed value, opened
        Plain,      // text of the older, unprotected form: the caller decides whether it is valid
        Failed,     // sealed, but it could not be opened (or no key): treat as absent
    };
    struct Opened {
        Form form = Form::Absent;
        std::string value;
    };

    static bool IsProtected(std::string_view stored);

    // The sealed form of `plain` for `slot`; nullopt when there is no usable key.
    static std::optional<std::string> Seal(std::string_view slot, std::string_view plain);
    // Opens what was stored under `slot` (an empty text is Absent).
    static Opened Open(std::string_view slot, std::string_view stored);

    // Preferences: the sealed value under `key` (slot = key). False when nothing could be sealed
    // (the old value is then left as it was).
    static bool SetString(Prefs& prefs, std::string_view key, std::string_view value);
    static Opened GetString(const Prefs& prefs, std::string_view key);

    // Files: writes the sealed value atomically with mode 0600, creating the folder. False (logged,
    // without content) when it could not be sealed or written.
    static bool WriteFile(std::string_view path, std::string_view slot, std::string_view value);
    // Missing file: Absent.
    static Opened ReadFile(std::string_view path, std::string_view slot);

    // Writes `bytes` to `path` through a temporary file created 0600 (O_EXCL|O_NOFOLLOW), fsync,
    // rename and a flush of the folder; the folder is created when missing. IOException on failure.
    static void WritePrivateAtomic(std::string_view path, std::string_view bytes);

    // Forgets the loaded key (the secrets folder changed; tests).
    static void ResetKey();
    // Whether a usable key could be loaded (loads it).
    static bool HasKey();
};

}  // namespace engine
