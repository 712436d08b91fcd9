#pragma once
// What the social kit needs of the local database: typed operations over a small type-erased
// core that the host implements (the host's DB underneath).
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/db/SQLiteConnection.h"
#include "data/db/TableQuery.h"
#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

class DbInterface {
public:
    virtual ~DbInterface() = default;

    template <class T>
    void InsertItem(const T& item) {
        Write(engine::TypeOf<T>(), {&item}, false, false);
    }
    template <class T>
    void DeleteItem(const T& item) {
        DeleteCore(engine::TypeOf<T>(), &item);
    }
    template <class T>
    void UpdateItem(const T& item) {
        UpdateCore(engine::TypeOf<T>(), &item);
    }
    // The row with the key, or none (also while the table does not exist).
    template <class T, class K>
    std::optional<T> Get(const K& primaryKey) {
        T item{};
        if (!GetCore(engine::TypeOf<T>(), SQLite::ToSqlValue(primaryKey), &item)) return std::nullopt;
        return item;
    }
    template <class T, class K>
    void DeletePrimaryKey(const K& primaryKey) {
        DeleteKeyCore(engine::TypeOf<T>(), SQLite::ToSqlValue(primaryKey));
    }
    template <class T>
    void InsertOrReplace(const T& item) {
        Write(engine::TypeOf<T>(), {&item}, true, false);
    }
    template <class T>
    void InsertOrReplaceAll(const std::vector<T>& items) {
        if (!items.empty()) Write(engine::TypeOf<T>(), Pointers(items), true, false);
    }
    template <class T>
    void InsertAll(const std::vector<T>& items) {
        if (!items.empty()) Write(engine::TypeOf<T>(), Pointers(items), false, false);
    }
    // Empties the table and inserts the items, in one transaction.
    template <class T>
    void ReplaceAll(const std::vector<T>& items) {
        Write(engine::TypeOf<T>(), Pointers(items), false, true);
    }
    template <class T>
    void DeleteAll() {
        DeleteAllCore(engine::TypeOf<T>());
    }
    // Creates the type's table when needed and an index over the members, once per name.
    template <class T>
    void EnsureIndex(const std::string& name, const std::vector<std::string>& members) {
        EnsureIndexCore(engine::TypeOf<T>(), name, members);
    }
    // True the first time a key is asked of this database object: work done once per opened
    // database (a new object after a restart asks anew).
    bool FirstTime(const std::string& key) { return onceKeys_.insert(key).second; }
    // Deletes the items' rows (by key), in one transaction.
    template <class T>
    void DeleteAll(const std::vector<T>& items) {
        if (!items.empty()) DeleteItemsCore(engine::TypeOf<T>(), Pointers(items));
    }
    // Runs body as one transaction of the store: one commit for every write it makes (a call
    // inside it joins it). Stores without transactions just run it.
    virtual void RunInTransaction(const std::function<void()>& body) { body(); }
    // A lazily evaluated query over the whole table; empty while the table does not exist.
    template <class T>
    SQLite::TableQuery<T> Query() {
        auto connection = Connection(engine::TypeOf<T>());
        return connection ? SQLite::TableQuery<T>(std::move(connection)) : SQLite::TableQuery<T>();
    }

protected:
    virtual void Write(const engine::TypeDescriptor& type, const std::vector<const void*>& items, bool orReplace,
                       bool clearFirst) = 0;
    virtual void DeleteCore(const engine::TypeDescriptor& type, const void* item) = 0;
    virtual void UpdateCore(const engine::TypeDescriptor& type, const void* item) = 0;
    virtual bool GetCore(const engine::TypeDescriptor& type, const SQLite::SqlValue& key, void* out) = 0;
    virtual void DeleteKeyCore(const engine::TypeDescriptor& type, const SQLite::SqlValue& key) = 0;
    virtual void DeleteAllCore(const engine::TypeDescriptor& type) = 0;
    virtual void EnsureIndexCore(const engine::TypeDescriptor& /*type*/, const std::string& /*name*/,
                                 const std::vector<std::string>& /*members*/) {}
    virtual void DeleteItemsCore(const engine::TypeDescriptor& type, const std::vector<const void*>& items) {
        for (const void* item : items) DeleteCore(type, item);
    }
    // The connection when the type's table exists; null otherwise.
    virtual std::shared_ptr<SQLite::SQLiteConnection> Connection(const engine::TypeDescriptor& type) = 0;

private:
    std::set<std::string> onceKeys_;

    template <class T>
    static std::vector<const void*> Pointers(const std::vector<T>& items) {
        std::vector<const void*> out;
        out.reserve(items.size());
        for (const T& i : items) out.push_back(&i);
        return out;
    }
};

}  // namespace Com::Vantor::SocialSdk
