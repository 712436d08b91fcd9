/*
 * Keeps one snapshot of the player's record as JSON text under a single key. Save turns GameData's
 * record into MessagePack, then Base64, and stores it beside the owner's id; Load reverses this
 * and installs the record only for the same owner. The text goes through the functions given to
 * SetBackend or, where none is set, through Prefs. Backend and save handlers live in one static
 * Store.
 */
#include "game/app/LocalStorage.h"

#include <memory>
#include <span>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/base/Base64.h"
#include "engine/base/JsonParse.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/app/FileKit.h"
#include "game/app/GameData.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "platform/account/LoginHelper.h"

using Vantor::Framework::Account::Core::LoginHelper;

namespace {
// The logged-in user's id; 0 without a login.
int64_t OwnerId() {
    auto user = LoginHelper::GetLoginUserInfo();
    return user ? user->userId : 0;
}

struct Store {
    LocalUserDataStore::GetText getText;
    LocalUserDataStore::SetText setText;
    std::vector<engine::Delegate<void()>> beforeSave, afterSave;
};
// Built on first use, so handlers can be added even while other static objects are still being
// initialised.
Store& S() {
    static Store store;
    return store;
}
std::string Read(const std::string& key) {
    if (S().getText) return S().getText(key);
    return engine::Prefs::Shared().GetString(key);
}
void Write(const std::string& key, const std::string& value) {
    if (S().setText) return S().setText(key, value);
    engine::Prefs::Shared().SetString(key, value);
}
}  // namespace

// Passing empty functions returns to Prefs. Read and Write test their own function separately, so
// the two are meant to be set as a pair over the same storage.
void LocalUserDataStore::SetBackend(GetText getText, SetText setText) {
    S().getText = std::move(getText);
    S().setText = std::move(setText);
}
void LocalUserDataStore::AddBeforeSave(engine::Delegate<void()> handler) { S().beforeSave.push_back(std::move(handler)); }
void LocalUserDataStore::RemoveBeforeSave(const engine::Delegate<void()>& handler) {
    auto& handlers = S().beforeSave;
    // Searching from the end removes only the latest equal handler: from A, B, A, removing A
    // leaves A, B.
    for (size_t i = handlers.size(); i-- > 0;)
        if (handlers[i] == handler) {
            handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
void LocalUserDataStore::AddAfterSave(engine::Delegate<void()> handler) { S().afterSave.push_back(std::move(handler)); }
void LocalUserDataStore::ClearHandlers() {
    S().beforeSave.clear();
    S().afterSave.clear();
}

size_t LocalUserDataStore::BeforeSaveCount() { return S().beforeSave.size(); }

// Empty text counts as no snapshot, because Clear writes an empty string and does not remove the
// key.
bool LocalUserDataStore::HasSaved() { return !Read(kStorageKey).empty(); }

void LocalUserDataStore::Load() {
    const std::string text = Read(kStorageKey);
    if (text.empty()) return;
    try {
        auto json = engine::ParseOrderedJson(text);
        if (!json.is_object() || !json.contains("owner") || !json.contains("user"))
            throw std::runtime_error("not a snapshot");
        // A snapshot of owner 7 is erased when user 8 loads. Without a login the id is 0, so only
        // a snapshot saved with owner 0 matches.
        if (json["owner"].get<int64_t>() != OwnerId()) {
            Clear();  // another user's record never reaches this login
            return;
        }
        const std::string bytes = engine::Base64::Decode(json["user"].get<std::string>());
        // The record is decoded in full before SetUser is called, so a corrupt snapshot ends in
        // the catch and GameData keeps the record it had.
        auto user = std::make_shared<Core::Model::Base::UserData>(engine::MessagePackSerializer::Deserialize<Core::Model::Base::UserData>(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        GameData::SetUser(user);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LoadLocalData error: ") + e.what());
    }
}

void LocalUserDataStore::Save() {
    // The loop runs over a copy, so a handler may add or remove handlers; the change counts from
    // the next save. These run before the record is serialised, so what they write into it is part
    // of the snapshot.
    for (auto& handler : std::vector<engine::Delegate<void()>>(S().beforeSave))
        if (handler) handler();
    nlohmann::ordered_json json;
    json["owner"] = OwnerId();
    // The record in its stored form (MessagePack), as Base64 text.
    const auto bytes = engine::MessagePackSerializer::Serialize(GameData::User());
    json["user"] = engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    Write(kStorageKey, json.dump());
    // These run once the text has been handed to the store, again over a copy.
    for (auto& handler : std::vector<engine::Delegate<void()>>(S().afterSave))
        if (handler) handler();
}

void LocalUserDataStore::Clear() { Write(kStorageKey, ""); }
