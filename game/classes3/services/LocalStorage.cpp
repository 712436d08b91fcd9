/*
 * Keeps the player's record as one stored text, a JSON object with the owner's id and the packed
 * record, and also serves per-user settings and files. Save runs the early handlers, packs the
 * record held by GameData, writes it and runs the late handlers. Load goes the other way and
 * replaces that record only when the owner matches the current login. The settings and files rely
 * on SetUp having chosen the key prefix and root directory.
 */
#include "game/classes3/services/LocalStorage.h"

#include <memory>
#include <span>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/base/Base64.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/classes3/services/FileKit.h"
#include "game/classes3/services/GameData.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "platform/account/LoginHelper.h"

namespace {
// Backend callbacks and save handlers live together in one static object made on first use, so
// registering does not depend on the order in which files are initialised.
struct Store {
    LocalUserDataStore::GetText getText;
    LocalUserDataStore::SetText setText;
    std::vector<std::function<void()>> beforeSave, afterSave;
};
Store& S() {
    static Store store;
    return store;
}
std::string Read(const std::string& key) {
    // An installed callback replaces Prefs completely. Reading and writing are switched
    // separately, so a backend should set both or a saved text will not be found again.
    if (S().getText) return S().getText(key);
    return engine::Prefs::Shared().GetString(key);
}
void Write(const std::string& key, const std::string& value) {
    if (S().setText) return S().setText(key, value);
    engine::Prefs::Shared().SetString(key, value);
}
}  // namespace

void LocalUserDataStore::SetBackend(GetText getText, SetText setText) {
    S().getText = std::move(getText);
    S().setText = std::move(setText);
}
void LocalUserDataStore::AddBeforeSave(std::function<void()> handler) { S().beforeSave.push_back(std::move(handler)); }
void LocalUserDataStore::AddAfterSave(std::function<void()> handler) { S().afterSave.push_back(std::move(handler)); }
void LocalUserDataStore::ClearHandlers() {
    S().beforeSave.clear();
    S().afterSave.clear();
}

bool LocalUserDataStore::HasSaved() { return !Read(kStorageKey).empty(); }

void LocalUserDataStore::Load() {
    const std::string text = Read(kStorageKey);
    if (text.empty()) return;
    // Text that does not parse, lacks a field or fails to unpack ends in the log, and the stored
    // text stays as it was.
    try {
        auto json = nlohmann::ordered_json::parse(text);
        if (!json.is_object() || !json.contains("owner") || !json.contains("user"))
            throw std::runtime_error("not a snapshot");
        if (json["owner"].get<int64_t>() != LoginHelper::GetUserId()) {
            Clear();  // another user's record never reaches this login
            return;
        }
        const std::string bytes = engine::Base64::Decode(json["user"].get<std::string>());
        // The size is passed along because packed bytes may contain zeros, which would end a C
        // string early.
        auto user = std::make_shared<Core::Model::Base::UserData>(engine::MessagePackSerializer::Deserialize<Core::Model::Base::UserData>(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        // Reached only after the whole record has been unpacked, so a failed load leaves the
        // current record in place.
        GameData::SetUser(user);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LoadLocalData error: ") + e.what());
    }
}

void LocalUserDataStore::Save() {
    // Runs before packing, so what a handler changes in the record is part of this save. The loop
    // walks a copy of the list, which lets a handler add or clear handlers without breaking the
    // iteration; such changes count from the next save.
    for (auto& handler : std::vector<std::function<void()>>(S().beforeSave))
        if (handler) handler();
    nlohmann::ordered_json json;
    json["owner"] = LoginHelper::GetUserId();
    // The record in its stored form (MessagePack), as Base64 text.
    const auto bytes = engine::MessagePackSerializer::Serialize(GameData::User());
    json["user"] = engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    Write(kStorageKey, json.dump());
    // These run once the write call has returned.
    for (auto& handler : std::vector<std::function<void()>>(S().afterSave))
        if (handler) handler();
}

// Afterwards HasSaved is false and Load returns without touching the record.
void LocalUserDataStore::Clear() { Write(kStorageKey, ""); }

// Must run before settings or files are used. For user 42 the key prefix is "42" and files go
// under the "42" directory of the persistent data path.
void UserStorage::SetUp(int32_t userId) {
    keyPrefix = std::to_string(userId);
    rootDirectory = engine::Paths::PersistentDataPath() + "/" + keyPrefix;
    getString = [](const std::string& k, const std::string& d) { return engine::Prefs::Shared().GetString(k, d); };
    getFloat = [](const std::string& k, float d) { return engine::Prefs::Shared().GetFloat(k, d); };
    getInt = [](const std::string& k, int32_t d) { return engine::Prefs::Shared().GetInt(k, d); };
    setString = [](const std::string& k, const std::string& v) { engine::Prefs::Shared().SetString(k, v); };
    setFloat = [](const std::string& k, float v) { engine::Prefs::Shared().SetFloat(k, v); };
    setInt = [](const std::string& k, int32_t v) { engine::Prefs::Shared().SetInt(k, v); };
}

void UserStorage::Clear() {
    keyPrefix.clear();
    rootDirectory.clear();
}

namespace {
// User 42 and key "music" give "42/music", so two users on one device do not share a value.
std::string Key(const std::string& key) { return UserStorage::keyPrefix + "/" + key; }
}  // namespace

// Without an installed callback the getters return the caller's default and the setters do
// nothing.
std::string UserStorage::GetString(const std::string& key, const std::string& d) { return getString ? getString(Key(key), d) : d; }
void UserStorage::SetString(const std::string& key, const std::string& v) {
    if (setString) setString(Key(key), v);
}
float UserStorage::GetFloat(const std::string& key, float d) { return getFloat ? getFloat(Key(key), d) : d; }
void UserStorage::SetFloat(const std::string& key, float v) {
    if (setFloat) setFloat(Key(key), v);
}
int32_t UserStorage::GetInt(const std::string& key, int32_t d) { return getInt ? getInt(Key(key), d) : d; }
void UserStorage::SetInt(const std::string& key, int32_t v) {
    if (setInt) setInt(Key(key), v);
}

// Every file method resolves its name here, so names are relative to the current user's directory.
std::string UserStorage::PathOf(const std::string& name) { return engine::Paths::ResolveUnder(rootDirectory, name); }
bool UserStorage::FileExists(const std::string& name) { return engine::File::Exists(PathOf(name)); }
void UserStorage::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) { FileKit::WriteBytes(PathOf(name), bytes); }
// The coroutines take their strings by value: a reference could outlive the caller's string while
// the task is suspended.
engine::Task<void> UserStorage::WriteTextAsync(std::string name, std::string text) {
    co_await FileKit::WriteAllTextAsync(PathOf(name), std::move(text));
}
std::optional<std::vector<uint8_t>> UserStorage::ReadBytes(const std::string& name) { return FileKit::ReadBytes(PathOf(name)); }
engine::Task<std::optional<std::vector<uint8_t>>> UserStorage::ReadAllBytesAsync(std::string name,
                                                                                 engine::CancellationToken cancellation) {
    co_return co_await FileKit::ReadAllBytesAsync(PathOf(name), std::move(cancellation));
}
engine::Task<std::string> UserStorage::ReadAllTextAsync(std::string name, engine::CancellationToken cancellation) {
    co_return co_await FileKit::ReadAllTextAsync(PathOf(name), std::move(cancellation));
}

void UserStorage::DeleteFile(const std::string& name) {
    const std::string path = PathOf(name);
    // A missing file is only logged, so deleting twice is no error.
    if (engine::File::Exists(path)) {
        engine::File::Delete(path);
        engine::Log::Info("文件 " + path + " 已删除。");
    } else {
        engine::Log::Info("文件 " + path + " 不存在。");
    }
}
