#pragma once
// Data kept on the device: one snapshot of the player's record (a JSON object in the stored
// settings holding its owner's user id and the record's stored form).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "game/app/UserStorage.h"

class LocalUserDataStore {
public:
    static constexpr const char* kStorageKey = "local_storage_pref_key";
    using GetText = std::function<std::string(const std::string&)>;
    using SetText = std::function<void(const std::string&, const std::string&)>;

    static void SetBackend(GetText getText, SetText setText);
    static void AddBeforeSave(engine::Delegate<void()> handler);
    static void RemoveBeforeSave(const engine::Delegate<void()>& handler);
    static void AddAfterSave(engine::Delegate<void()> handler);
    static void ClearHandlers();
    static size_t BeforeSaveCount();
    // Installs the snapshot as GameData's record when it belongs to the logged-in user; another
    // user's snapshot is ignored and cleared; a corrupt one is logged ("LoadLocalData error: …").
    static void Load();
    static bool HasSaved();
    static void Save();
    static void Clear();
};
