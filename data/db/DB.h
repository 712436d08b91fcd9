#pragma once
// The player's encrypted local database: one SQLCipher file per user id ("mp4" + id in the
// persistent data folder), its passphrase derived from the id, its schema brought up to date on
// Connect. Every record operation quietly does nothing without a connection; reads, updates and
// deletes do nothing while the type's table does not exist, writes create it. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/SQLiteConnection.h"
#include "data/db/TableQuery.h"
#include "engine/base/Reflection.h"

struct DBUpgradeConfig {
    int NewVersion = 0;
    // version -> the record types whose tables changed at that version
    std::map<int, std::vector<const engine::TypeDescriptor*>> UpgradeConfig;
};

struct DBVerifyTable {
    int32_t Ver = 0;
};
ENGINE_REFLECT(DBVerifyTable, ENGINE_PROP(Ver).PrimaryKey())

class DB {
public:
    static constexpr const char* mp4FileName = "mp4";
    // Set before a connection is made: that connection logs its statements (SQL text only).
    static inline bool LogEnabled = false;

    // Opens the user's database, replacing a file proven unreadable under the key (moved aside
    // as "mp4<id>.unreadable"), and upgrades its tables. Other failures (I/O, full disk, busy
    // file, a refused settings file, a bad user id) throw and leave the file alone.
    static std::shared_ptr<SQLite::SQLiteConnection> Connect(const std::string& userId, const DBUpgradeConfig& upgradeConfig);
    static std::shared_ptr<SQLite::SQLiteConnection> New(const std::string& userId);
    static void Close();
    // Close; the file stays.
    static void DeleteDB();
    static std::shared_ptr<SQLite::SQLiteConnection> connection();
    static std::shared_ptr<SQLite::SQLiteConnection> Createconnection(const std::string& userId);
    // Base64 of DES-CBC/PKCS#7 over plain + "\n" (UTF-8) with the 8-byte key and IV.
    static std::string DesEncode(std::string_view plain, std::string_view key, std::string_view iv);

    // The folder of the database files: the persistent data folder, taken at first use.
    static std::string filePath();
    static void SetFilePath(std::string folder);
    // The file of a user id; ArgumentException for an id that is empty or leaves the folder.
    static std::string DatabaseFile(const std::string& userId);

    template <class T>
    static void InsertItem(const T& item) {
        if (EnsureTableExists<T>()) connection()->Insert(engine::TypeOf<T>(), &item, false);
    }
    template <class T>
    static void UpdateItem(const T& item) {
        if (IsTableExist<T>()) connection()->Update(engine::TypeOf<T>(), &item);
    }
    template <class T>
    static void InsertOrReplace(const T& item) {
        if (EnsureTableExists<T>()) connection()->Insert(engine::TypeOf<T>(), &item, true);
    }
    template <class T>
    static void InsertAll(const std::vector<T>& items) {
        if (!items.empty() && EnsureTableExists<T>()) connection()->InsertAll(engine::TypeOf<T>(), Pointers(items), false);
    }
    template <class T>
    static void InsertOrReplaceAll(const std::vector<T>& items) {
        if (!items.empty() && EnsureTableExists<T>()) connection()->InsertAll(engine::TypeOf<T>(), Pointers(items), true);
    }
    // Empties the table and inserts the objects, in one transaction.
    template <class T>
    static void ReplaceAll(const std::vector<T>& objects) {
        if (EnsureTableExists<T>()) connection()->InsertAll(engine::TypeOf<T>(), Pointers(objects), false, true);
    }
    template <class T>
    static void DeleteAll() {
        if (IsTableExist<T>()) connection()->DeleteAll(engine::TypeOf<T>());
    }
    template <class T>
    static void DeleteAll(const std::vector<T>& objects) {
        if (IsTableExist<T>()) connection()->DeleteAllOf(engine::TypeOf<T>(), Pointers(objects));
    }
    template <class T>
    static void DeleteItem(const T& item) {
        if (IsTableExist<T>()) connection()->Delete(engine::TypeOf<T>(), &item);
    }
    template <class T, class K>
    static void DeletePrimaryKey(const K& primaryKey) {
        if (IsTableExist<T>()) connection()->DeleteByKey(engine::TypeOf<T>(), SQLite::ToSqlValue(primaryKey));
    }
    template <class T, class K>
    static std::optional<T> Get(const K& pk) {
        if (!IsTableExist<T>()) return std::nullopt;
        T item{};
        if (!connection()->Get(engine::TypeOf<T>(), SQLite::ToSqlValue(pk), &item)) return std::nullopt;
        return item;
    }
    template <class T>
    static SQLite::TableQuery<T> Query() {
        if (!IsTableExist<T>()) return SQLite::TableQuery<T>();
        return SQLite::TableQuery<T>(connection());
    }
    template <class T>
    static bool IsTableExist() {
        return IsTableExist(engine::TypeOf<T>());
    }
    template <class T>
    static bool EnsureTableExists() {
        return EnsureTableExists(engine::TypeOf<T>());
    }
    template <class T>
    static void AlterTable() {
        AlterTable(engine::TypeOf<T>());
    }

    static bool IsTableExist(const engine::TypeDescriptor& type);
    static bool EnsureTableExists(const engine::TypeDescriptor& type);
    static void AlterTable(const engine::TypeDescriptor& type);

private:
    template <class T>
    static std::vector<const void*> Pointers(const std::vector<T>& items) {
        std::vector<const void*> out;
        out.reserve(items.size());
        for (const T& i : items) out.push_back(&i);
        return out;
    }
};

class DBUpgrade {
public:
    static constexpr const char* PrefKeyTableVersion = "DBTV";

    static void CheckAndUpgrade(const std::string& userId, const std::string& fileName, const DBUpgradeConfig& upgradeConfig);
    // False when a table failed to upgrade (the version then stays, so the next Connect retries).
    static bool UpgradeDb(const std::string& userId, const DBUpgradeConfig& upgradeConfig);
    static std::vector<const engine::TypeDescriptor*> AddUpgradeTables(int version, const DBUpgradeConfig& upgradeConfig);
    static void SaveDbVer(const std::string& userId, const DBUpgradeConfig& upgradeConfig);
    static void NewDb(const std::string& userId, const DBUpgradeConfig& upgradeConfig);
    static std::string VersionKey(const std::string& userId) { return std::string(PrefKeyTableVersion) + "_" + userId; }
};
