/*
 * Reads and writes settings under the current user's id, which is added to the key at every call.
 * The id must therefore be set first; changing it switches to another set of values and leaves the
 * earlier ones stored.
 */
#include "game/classes3/services/UserStorage.h"

#include "engine/io/Prefs.h"

namespace {
std::string& CurrentUser() {
    static std::string user;
    return user;
}
}  // namespace

void UserStorage::SetUserId(std::string userId) { CurrentUser() = std::move(userId); }
const std::string& UserStorage::UserId() { return CurrentUser(); }

// User "7" and key "sound" give "7/sound".
std::string UserStorage::FullKey(std::string_view key) { return CurrentUser() + "/" + std::string(key); }

std::string UserStorage::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::Prefs::Shared().GetString(FullKey(key), defaultValue);
}

void UserStorage::SetString(std::string_view key, std::string_view value) {
    auto& prefs = engine::Prefs::Shared();
    prefs.SetString(FullKey(key), value);
    // Each setter saves at once, so callers need no save of their own.
    prefs.Save();
}

int32_t UserStorage::GetInt(std::string_view key, int32_t defaultValue) {
    return engine::Prefs::Shared().GetInt(FullKey(key), defaultValue);
}

void UserStorage::SetInt(std::string_view key, int32_t value) {
    auto& prefs = engine::Prefs::Shared();
    prefs.SetInt(FullKey(key), value);
    prefs.Save();
}
