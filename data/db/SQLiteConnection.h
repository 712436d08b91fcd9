#pragma once
// A small object-relational mapper over one SQLCipher connection.
//
// A record type described with ENGINE_REFLECT maps to the table named after the type's simple
// name, one column per stored member in declaration order: INTEGER (integers, bool, enums,
// engine::DateTime as ticks), REAL (float, double), TEXT (std::string), BLOB (bytes); an empty
// std::optional is NULL. The member marked .PrimaryKey() is the key; a type without one supports
// insert and query only (by-key operations throw). Values are always bound, never spliced into
// SQL text; statements are prepared once per type and operation. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Reflection.h"

namespace engine {
class DateTime;
}

namespace SQLite {

struct Blob {
    std::string bytes;
};

// Marks a stored member whose column gets an index ("<table>_<column>") when the table is created
// or upgraded: ENGINE_PROP(UpdateTime).Attr(SQLite::Indexed{}).
struct Indexed : engine::Attribute {};
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, Blob>;

template <class V>
SqlValue ToSqlValue(const V& v) {
    if constexpr (std::is_same_v<V, SqlValue>) return v;
    else if constexpr (std::is_same_v<V, bool>) return SqlValue(int64_t{v ? 1 : 0});
    else if constexpr (std::is_enum_v<V>) return SqlValue(static_cast<int64_t>(v));
    else if constexpr (std::is_integral_v<V>) return SqlValue(static_cast<int64_t>(v));
    else if constexpr (std::is_floating_point_v<V>) return SqlValue(static_cast<double>(v));
    else if constexpr (std::is_convertible_v<V, std::string_view>) return SqlValue(std::string(std::string_view(v)));
    else if constexpr (std::is_same_v<V, Blob>) return SqlValue(v);
    else if constexpr (requires { v.Ticks(); }) return SqlValue(static_cast<int64_t>(v.Ticks()));
    else static_assert(sizeof(V) == 0, "no SQL form for this key or value type");
}

// A failure of SQLite: the result code and SQLite's message (never a bound value or key).
class SQLiteException : public engine::Exception {
public:
    SQLiteException(int code, const std::string& message) : engine::Exception(message), code_(code) {}
    const char* TypeName() const noexcept override { return "SQLiteException"; }
    int Code() const noexcept { return code_; }  // primary result code
    // The file is not a database under this key, or is corrupt.
    bool Unreadable() const noexcept;

private:
    int code_;
};

struct QuerySpec {
    struct Condition {
        std::string column;
        std::string op;  // = != < <= > >=
        SqlValue value;
    };
    std::vector<Condition> where;
    // Alternatives, each AND-ed with `where`: a row matches a group when any of its conditions
    // holds ("(a = ? OR b = ?)").
    std::vector<std::vector<Condition>> anyOf;
    std::vector<std::pair<std::string, bool>> order;  // column, descending
    int64_t skip = 0;
    int64_t take = -1;
};

class SQLiteConnection {
public:
    struct Options {
        bool storeDateTimeAsTicks = true;
        // Statement text (placeholders only) before each execution, when set.
        std::function<void(std::string_view)> trace;
        // Each failure message.
        std::function<void(std::string_view)> errorLog;
        int busyTimeoutMs = 250;
    };

    // Opens (creating the file when absent), keys the cipher with the passphrase (wiped from
    // memory afterwards), sets SQLCipher 3's cipher page size 1024 and 64000 KDF iterations,
    // and proves the file reads under the key. SQLiteException otherwise.
    SQLiteConnection(const std::string& path, std::string passphrase, Options options);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    const std::string& DatabasePath() const;
    // SQLCipher's version, asked at open.
    const std::string& CipherVersion() const;
    void Execute(std::string_view sql);

    // Whether the type's table has at least one column.
    bool TableExists(const engine::TypeDescriptor& type);
    // Creates the table, or adds the columns an existing one lacks.
    void CreateTable(const engine::TypeDescriptor& type);

    void Insert(const engine::TypeDescriptor& type, const void* obj, bool orReplace);
    // One transaction; deleteFirst empties the table inside it.
    void InsertAll(const engine::TypeDescriptor& type, const std::vector<const void*>& objs, bool orReplace,
                   bool deleteFirst = false);
    void Update(const engine::TypeDescriptor& type, const void* obj);
    void Delete(const engine::TypeDescriptor& type, const void* obj);
    void DeleteAllOf(const engine::TypeDescriptor& type, const std::vector<const void*>& objs);
    void DeleteByKey(const engine::TypeDescriptor& type, const SqlValue& key);
    void DeleteAll(const engine::TypeDescriptor& type);
    // Fills out (a default instance) with the row of that key; false when there is none.
    bool Get(const engine::TypeDescriptor& type, const SqlValue& key, void* out);

    // CREATE INDEX IF NOT EXISTS over the members (checked against the type's columns); the name
    // is letters, digits and '_' only. The table must exist.
    void CreateIndex(const engine::TypeDescriptor& type, const std::string& name, const std::vector<std::string>& members);

    // Checks a member name against the type's columns; ArgumentException otherwise.
    void CheckColumn(const engine::TypeDescriptor& type, std::string_view member);
    int64_t Count(const engine::TypeDescriptor& type, const QuerySpec& spec);
    void Select(const engine::TypeDescriptor& type, const QuerySpec& spec, const std::function<void*()>& append);

    // Runs body inside BEGIN IMMEDIATE ... COMMIT (ROLLBACK when it throws). Inside a transaction
    // already open, body runs in a savepoint of it: undone alone when it throws.
    void RunInTransaction(const std::function<void()>& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace SQLite
