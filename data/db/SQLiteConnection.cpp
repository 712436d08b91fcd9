#define SQLITE_HAS_CODEC 1
#include "data/db/SQLiteConnection.h"

#include <sqlcipher/sqlite3.h>

#include <array>
#include <cctype>
#include <cstring>
#include <typeindex>
#include <unordered_map>

#include <openssl/crypto.h>

#include "engine/base/DateTime.h"

namespace SQLite {

using engine::MemberDescriptor;
using engine::TypeDescriptor;
using engine::TypeKind;

bool SQLiteException::Unreadable() const noexcept { return code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT; }

namespace {

enum class Conv : uint8_t { Integer, UInt64, Bool, Enum, DateTime, Float, Double, Text, BlobText, BlobVector };

struct Column {
    const MemberDescriptor* member = nullptr;
    const TypeDescriptor* value = nullptr;  // the stored type (inside an optional)
    bool optional = false;
    Conv conv = Conv::Integer;
    const char* sqlType = "INTEGER";
};

enum Op { kInsert, kInsertOrReplace, kUpdate, kDelete, kGet, kDeleteAll, kOpCount };

struct Mapping {
    std::string table;    // quoted
    std::string name;     // plain
    std::string columnList;  // the quoted column names, comma-separated
    std::vector<Column> columns;
    int pk = -1;
    std::array<sqlite3_stmt*, kOpCount> statements{};
};

void AppendQuoted(std::string& out, std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        throw engine::ArgumentException("Invalid SQL identifier.");
    out.push_back('"');
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string Quote(std::string_view name) {
    std::string out;
    AppendQuoted(out, name);
    return out;
}

bool Classify(const MemberDescriptor& m, Column& c) {
    const TypeDescriptor* t = &m.Type();
    if (t->Kind() == TypeKind::Optional) {
        c.optional = true;
        t = &t->Nullable()->TargetType();
    }
    c.member = &m;
    c.value = t;
    if (t->Is<engine::DateTime>()) {
        c.conv = Conv::DateTime;
        return true;
    }
    switch (t->Kind()) {
        case TypeKind::Bool: c.conv = Conv::Bool; return true;
        case TypeKind::Int8: case TypeKind::UInt8: case TypeKind::Int16: case TypeKind::UInt16:
        case TypeKind::Int32: case TypeKind::UInt32: case TypeKind::Int64:
            c.conv = Conv::Integer;
            return true;
        case TypeKind::UInt64: c.conv = Conv::UInt64; return true;
        case TypeKind::Enum: c.conv = Conv::Enum; return true;
        case TypeKind::Float: c.conv = Conv::Float; c.sqlType = "REAL"; return true;
        case TypeKind::Double: c.conv = Conv::Double; c.sqlType = "REAL"; return true;
        case TypeKind::String:
            if (m.HoldsBytes()) {
                c.conv = Conv::BlobText;
                c.sqlType = "BLOB";
            } else {
                c.conv = Conv::Text;
                c.sqlType = "TEXT";
            }
            return true;
        case TypeKind::Bytes: c.conv = Conv::BlobVector; c.sqlType = "BLOB"; return true;
        default: return false;
    }
}

int64_t ReadInteger(const TypeDescriptor& t, const void* p) {
    switch (t.Kind()) {
        case TypeKind::Int8: return *static_cast<const int8_t*>(p);
        case TypeKind::UInt8: return *static_cast<const uint8_t*>(p);
        case TypeKind::Int16: return *static_cast<const int16_t*>(p);
        case TypeKind::UInt16: return *static_cast<const uint16_t*>(p);
        case TypeKind::Int32: return *static_cast<const int32_t*>(p);
        case TypeKind::UInt32: return *static_cast<const uint32_t*>(p);
        case TypeKind::Int64: return *static_cast<const int64_t*>(p);
        case TypeKind::UInt64: return static_cast<int64_t>(*static_cast<const uint64_t*>(p));
        default: return 0;
    }
}

void WriteInteger(const TypeDescriptor& t, void* p, int64_t v) {
    switch (t.Kind()) {
        case TypeKind::Int8: *static_cast<int8_t*>(p) = static_cast<int8_t>(v); return;
        case TypeKind::UInt8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); return;
        case TypeKind::Int16: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); return;
        case TypeKind::UInt16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v); return;
        case TypeKind::Int32: *static_cast<int32_t*>(p) = static_cast<int32_t>(v); return;
        case TypeKind::UInt32: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(v); return;
        case TypeKind::Int64: *static_cast<int64_t*>(p) = v; return;
        case TypeKind::UInt64: *static_cast<uint64_t*>(p) = static_cast<uint64_t>(v); return;
        default: return;
    }
}

}  // namespace

struct SQLiteConnection::Impl {
    sqlite3* db = nullptr;
    std::string path;
    std::string cipherVersion;
    Options options;
    std::unordered_map<std::type_index, Mapping> mappings;
    std::unordered_map<std::type_index, bool> known;  // tables seen to exist (never dropped here)
    std::unordered_map<std::string, sqlite3_stmt*> queries;  // prepared selects by SQL text
    std::string sqlText;  // the statement being built: a cached query is found without a new string

    ~Impl() {
        for (auto& [sql, s] : queries) sqlite3_finalize(s);
        for (auto& [id, m] : mappings)
            for (sqlite3_stmt* s : m.statements) sqlite3_finalize(s);
        if (db) sqlite3_close_v2(db);
    }

    [[noreturn]] void Fail(int rc, std::string_view what) {
        std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        if (options.errorLog) options.errorLog(message);
        throw SQLiteException(rc & 0xFF, message);
    }
    void Check(int rc, std::string_view what) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(rc, what);
    }
    void Trace(std::string_view sql) {
        if (options.trace) options.trace(sql);
    }

    sqlite3_stmt* Prepare(std::string_view sql) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            Fail(rc, "prepare");
        }
        return st;
    }

    void Exec(std::string_view sql) {
        Trace(sql);
        sqlite3_stmt* st = Prepare(sql);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) Fail(rc, "execute");
    }

    Mapping& MappingOf(const TypeDescriptor& type) {
        auto it = mappings.find(type.Id());
        if (it != mappings.end()) return it->second;
        Mapping m;
        m.name = type.Name();
        m.table = Quote(m.name);
        m.columns.reserve(type.Members().size());
        for (const MemberDescriptor& member : type.Members()) {
            if (member.IsStatic() || !member.IsStored() || !member.CanRead()) continue;
            Column c;
            if (!Classify(member, c)) continue;
            if (member.IsKey()) m.pk = static_cast<int>(m.columns.size());
            m.columns.push_back(c);
        }
        if (m.columns.empty()) throw engine::ArgumentException("Type '" + m.name + "' has no column to store.");
        size_t listSize = 0;
        for (const Column& c : m.columns) listSize += c.member->Name().size() + 3;
        m.columnList.reserve(listSize);
        for (size_t i = 0; i < m.columns.size(); ++i) {
            if (i) m.columnList += ",";
            AppendQuoted(m.columnList, m.columns[i].member->Name());
        }
        return mappings.emplace(type.Id(), std::move(m)).first->second;
    }

    const Column& Key(Mapping& m, const char* op) {
        if (m.pk < 0)
            throw engine::NotSupportedException("Cannot " + std::string(op) + " '" + m.name + "': it has no primary key.");
        return m.columns[static_cast<size_t>(m.pk)];
    }


    sqlite3_stmt* Statement(Mapping& m, Op op) {
        sqlite3_stmt*& st = m.statements[op];
        if (st) return st;
        std::string& sql = sqlText;
        sql.clear();
        switch (op) {
            case kInsert:
            case kInsertOrReplace: {
                sql.append(op == kInsert ? "INSERT INTO " : "INSERT OR REPLACE INTO ").append(m.table);
                sql.append(" (").append(m.columnList).append(") VALUES (");
                for (size_t i = 0; i < m.columns.size(); ++i) sql += i ? ",?" : "?";
                sql += ")";
                break;
            }
            case kUpdate: {
                const Column& k = Key(m, "update");
                sql.append("UPDATE ").append(m.table).append(" SET ");
                bool first = true;
                for (const Column& c : m.columns) {
                    if (&c == &k) continue;
                    if (!first) sql += ",";
                    AppendQuoted(sql, c.member->Name());
                    sql += "=?";
                    first = false;
                }
                if (first) {
                    AppendQuoted(sql, k.member->Name());
                    sql += "=";
                    AppendQuoted(sql, k.member->Name());
                }
                sql += " WHERE ";
                AppendQuoted(sql, k.member->Name());
                sql += "=?";
                break;
            }
            case kDelete:
                sql.append("DELETE FROM ").append(m.table).append(" WHERE ");
                AppendQuoted(sql, Key(m, "delete from").member->Name());
                sql += "=?";
                break;
            case kGet:
                sql.append("SELECT ").append(m.columnList).append(" FROM ").append(m.table).append(" WHERE ");
                AppendQuoted(sql, Key(m, "get from").member->Name());
                sql += "=? LIMIT 1";
                break;
            case kDeleteAll: sql.append("DELETE FROM ").append(m.table); break;
            default: break;
        }
        st = Prepare(sql);
        return st;
    }

    void BindValue(sqlite3_stmt* st, int index, const SqlValue& v) {
        int rc = SQLITE_OK;
        switch (v.index()) {
            case 0: rc = sqlite3_bind_null(st, index); break;
            case 1: rc = sqlite3_bind_int64(st, index, std::get<int64_t>(v)); break;
            case 2: rc = sqlite3_bind_double(st, index, std::get<double>(v)); break;
            case 3: {
                const std::string& s = std::get<std::string>(v);
                rc = sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            case 4: {
                const std::string& b = std::get<Blob>(v).bytes;
                rc = sqlite3_bind_blob(st, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        Check(rc, "bind");
    }

    void BindColumn(sqlite3_stmt* st, int index, const Column& c, const void* obj) {
        const void* p = c.member->Address(obj);
        engine::Box temp;
        if (!p) {
            temp = c.member->Get(obj);
            p = temp.Get();
        }
        if (c.optional) {
            const engine::NullableView* nv = c.member->Type().Nullable();
            if (!nv->HasValue(p)) {
                Check(sqlite3_bind_null(st, index), "bind");
                return;
            }
            p = nv->Value(p);
        }
        int rc = SQLITE_OK;
        switch (c.conv) {
            case Conv::Integer:
            case Conv::UInt64: rc = sqlite3_bind_int64(st, index, ReadInteger(*c.value, p)); break;
            case Conv::Bool: rc = sqlite3_bind_int64(st, index, *static_cast<const bool*>(p) ? 1 : 0); break;
            case Conv::Enum: rc = sqlite3_bind_int64(st, index, c.value->EnumToInt(p)); break;
            case Conv::DateTime:
                rc = sqlite3_bind_int64(st, index, static_cast<const engine::DateTime*>(p)->Ticks());
                break;
            case Conv::Float: rc = sqlite3_bind_double(st, index, *static_cast<const float*>(p)); break;
            case Conv::Double: rc = sqlite3_bind_double(st, index, *static_cast<const double*>(p)); break;
            case Conv::Text: {
                const auto* s = static_cast<const std::string*>(p);
                rc = sqlite3_bind_text(st, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
                break;
            }
            case Conv::BlobText: {
                const auto* s = static_cast<const std::string*>(p);
                rc = sqlite3_bind_blob(st, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
                break;
            }
            case Conv::BlobVector: {
                const auto* v = static_cast<const std::vector<uint8_t>*>(p);
                rc = sqlite3_bind_blob(st, index, v->data(), static_cast<int>(v->size()), SQLITE_TRANSIENT);
                break;
            }
        }
        Check(rc, "bind");
    }

    void ReadColumn(sqlite3_stmt* st, int col, const Column& c, void* obj) {
        void* p = c.member->Address(obj);
        engine::Box temp;
        if (!p) {
            temp = c.member->Type().New();
            p = temp.Get();
        }
        const bool isNull = sqlite3_column_type(st, col) == SQLITE_NULL;
        if (c.optional) {
            const engine::NullableView* nv = c.member->Type().Nullable();
            if (isNull) {
                nv->Reset(p);
                p = nullptr;
            } else {
                p = nv->Emplace(p);
            }
        }
        if (p) {
            switch (c.conv) {
                case Conv::Integer:
                case Conv::UInt64: WriteInteger(*c.value, p, sqlite3_column_int64(st, col)); break;
                case Conv::Bool: *static_cast<bool*>(p) = sqlite3_column_int64(st, col) != 0; break;
                case Conv::Enum: c.value->EnumFromInt(p, sqlite3_column_int64(st, col)); break;
                case Conv::DateTime: {
                    int64_t ticks = sqlite3_column_int64(st, col);
                    if (ticks < engine::DateTime::MinTicks || ticks > engine::DateTime::MaxTicks) ticks = 0;
                    *static_cast<engine::DateTime*>(p) = engine::DateTime(ticks);
                    break;
                }
                case Conv::Float: *static_cast<float*>(p) = static_cast<float>(sqlite3_column_double(st, col)); break;
                case Conv::Double: *static_cast<double*>(p) = sqlite3_column_double(st, col); break;
                case Conv::Text: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    static_cast<std::string*>(p)->assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
                    break;
                }
                case Conv::BlobText: {
                    const auto* b = static_cast<const char*>(sqlite3_column_blob(st, col));
                    static_cast<std::string*>(p)->assign(b ? b : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
                    break;
                }
                case Conv::BlobVector: {
                    const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(st, col));
                    const int n = sqlite3_column_bytes(st, col);
                    static_cast<std::vector<uint8_t>*>(p)->assign(b, b + (b ? n : 0));
                    break;
                }
            }
        }
        if (temp) c.member->Set(obj, temp.Get());
    }

    void BindAll(sqlite3_stmt* st, const Mapping& m, const void* obj) {
        for (size_t i = 0; i < m.columns.size(); ++i) BindColumn(st, static_cast<int>(i + 1), m.columns[i], obj);
    }

    // Steps a cached statement to its end and resets it (bindings cleared).
    void Run(sqlite3_stmt* st) {
        Trace(sqlite3_sql(st));
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(rc, "step");
    }

    void InsertOne(Mapping& m, const void* obj, bool orReplace) {
        sqlite3_stmt* st = Statement(m, orReplace ? kInsertOrReplace : kInsert);
        BindAll(st, m, obj);
        Run(st);
    }

    void DeleteOne(Mapping& m, const void* obj) {
        sqlite3_stmt* st = Statement(m, kDelete);
        BindColumn(st, 1, Key(m, "delete from"), obj);
        Run(st);
    }

    void AppendComparison(std::string& sql, const Mapping& m, const QuerySpec::Condition& w) {
        static const char* const ops[] = {"=", "!=", "<", "<=", ">", ">="};
        bool ok = false;
        for (const char* op : ops) ok |= w.op == op;
        if (!ok) throw engine::ArgumentException("Unsupported comparison '" + w.op + "'.");
        CheckColumn(m, w.column);
        AppendQuoted(sql, w.column);
        sql += ' ';
        sql += w.op;
        sql += " ?";
    }

    void AppendWhere(std::string& sql, const Mapping& m, const QuerySpec& spec) {
        size_t n = 0;
        for (const auto& w : spec.where) {
            sql += n++ ? " AND " : " WHERE ";
            AppendComparison(sql, m, w);
        }
        for (const auto& group : spec.anyOf) {
            if (group.empty()) continue;
            sql += n++ ? " AND (" : " WHERE (";
            for (size_t i = 0; i < group.size(); ++i) {
                if (i) sql += " OR ";
                AppendComparison(sql, m, group[i]);
            }
            sql += ")";
        }
    }

    // A select prepared once per SQL text; the caller resets it after use. A full cache drops its
    // idle statements only: one still being stepped (a query run from a row callback) stays.
    sqlite3_stmt* Query(const std::string& sql) {
        auto it = queries.find(sql);
        if (it != queries.end()) return it->second;
        if (queries.size() >= 64) {
            std::erase_if(queries, [](const auto& entry) {
                if (sqlite3_stmt_busy(entry.second)) return false;
                sqlite3_finalize(entry.second);
                return true;
            });
        }
        sqlite3_stmt* st = Prepare(sql);
        queries.emplace(sql, st);
        return st;
    }

    void CheckColumn(const Mapping& m, std::string_view name) {
        for (const Column& c : m.columns)
            if (c.member->Name() == name) return;
        throw engine::ArgumentException("Type '" + m.name + "' has no column '" + std::string(name) + "'.");
    }

    void AppendTail(std::string& sql, const Mapping& m, const QuerySpec& spec) {
        for (size_t i = 0; i < spec.order.size(); ++i) {
            CheckColumn(m, spec.order[i].first);
            sql += i ? ", " : " ORDER BY ";
            AppendQuoted(sql, spec.order[i].first);
            sql += spec.order[i].second ? " DESC" : " ASC";
        }
        if (spec.take >= 0 || spec.skip > 0) sql += " LIMIT ? OFFSET ?";
    }

    void BindSpec(sqlite3_stmt* st, const QuerySpec& spec) {
        int index = 1;
        for (const auto& w : spec.where) BindValue(st, index++, w.value);
        for (const auto& group : spec.anyOf)
            for (const auto& w : group) BindValue(st, index++, w.value);
        if (spec.take >= 0 || spec.skip > 0) {
            BindValue(st, index++, int64_t{spec.take});
            BindValue(st, index++, int64_t{spec.skip});
        }
    }
};

SQLiteConnection::SQLiteConnection(const std::string& path, std::string passphrase, Options options)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->options = std::move(options);
    struct Wipe {
        std::string& s;
        ~Wipe() {
            if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
        }
    } wipe{passphrase};
    const int rc = sqlite3_open_v2(path.c_str(), &impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) impl_->Fail(rc, "open");
    impl_->Check(sqlite3_key(impl_->db, passphrase.data(), static_cast<int>(passphrase.size())), "key");
    sqlite3_busy_timeout(impl_->db, impl_->options.busyTimeoutMs);
    impl_->Exec("PRAGMA cipher_page_size = 1024");
    impl_->Exec("PRAGMA kdf_iter = 64000");
    {
        sqlite3_stmt* st = impl_->Prepare("PRAGMA cipher_version");
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            impl_->cipherVersion = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (impl_->cipherVersion.empty()) impl_->Fail(SQLITE_MISUSE, "SQLCipher is not linked (no cipher_version)");
    }
    impl_->Exec("SELECT count(*) FROM sqlite_master");  // fails unless the key reads the file
}

SQLiteConnection::~SQLiteConnection() = default;

const std::string& SQLiteConnection::DatabasePath() const { return impl_->path; }
const std::string& SQLiteConnection::CipherVersion() const { return impl_->cipherVersion; }
void SQLiteConnection::Execute(std::string_view sql) { impl_->Exec(sql); }

bool SQLiteConnection::TableExists(const TypeDescriptor& type) {
    if (impl_->known.count(type.Id())) return true;
    Mapping& m = impl_->MappingOf(type);
    std::string& sql = impl_->sqlText;
    sql.assign("PRAGMA table_info(").append(m.table).append(")");
    impl_->Trace(sql);
    sqlite3_stmt* st = impl_->Prepare(sql);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail(rc, "table_info");
    if (rc == SQLITE_ROW) impl_->known.emplace(type.Id(), true);
    return rc == SQLITE_ROW;
}

void SQLiteConnection::CreateTable(const TypeDescriptor& type) {
    Mapping& m = impl_->MappingOf(type);
    std::string& info = impl_->sqlText;
    info.assign("PRAGMA table_info(").append(m.table).append(")");
    impl_->Trace(info);
    sqlite3_stmt* st = impl_->Prepare(info);
    std::vector<std::string> existing;
    existing.reserve(m.columns.size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        existing.emplace_back(name ? name : "");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) impl_->Fail(rc, "table_info");
    std::string& sql = impl_->sqlText;
    if (existing.empty()) {
        sql.assign("CREATE TABLE IF NOT EXISTS ").append(m.table).append(" (");
        for (size_t i = 0; i < m.columns.size(); ++i) {
            const Column& c = m.columns[i];
            if (i) sql += ", ";
            AppendQuoted(sql, c.member->Name());
            sql.append(" ").append(c.sqlType);
            if (static_cast<int>(i) == m.pk) sql += " PRIMARY KEY NOT NULL";
        }
        sql += ")";
        impl_->Exec(sql);
    } else {
        for (const Column& c : m.columns) {
            bool found = false;
            for (const std::string& e : existing) found |= sqlite3_stricmp(e.c_str(), c.member->Name().c_str()) == 0;
            if (found) continue;
            sql.assign("ALTER TABLE ").append(m.table).append(" ADD COLUMN ");
            AppendQuoted(sql, c.member->Name());
            sql.append(" ").append(c.sqlType);
            impl_->Exec(sql);
        }
    }
    for (const Column& c : m.columns) {
        if (!c.member->Attrs().Find<Indexed>()) continue;
        sql.assign("CREATE INDEX IF NOT EXISTS ");
        AppendQuoted(sql, m.name + "_" + c.member->Name());
        sql.append(" ON ").append(m.table).append(" (");
        AppendQuoted(sql, c.member->Name());
        sql += ")";
        impl_->Exec(sql);
    }
}

void SQLiteConnection::Insert(const TypeDescriptor& type, const void* obj, bool orReplace) {
    impl_->InsertOne(impl_->MappingOf(type), obj, orReplace);
}

void SQLiteConnection::InsertAll(const TypeDescriptor& type, const std::vector<const void*>& objs, bool orReplace,
                                 bool deleteFirst) {
    Mapping& m = impl_->MappingOf(type);
    RunInTransaction([&] {
        if (deleteFirst) impl_->Run(impl_->Statement(m, kDeleteAll));
        for (const void* obj : objs) impl_->InsertOne(m, obj, orReplace);
    });
}

void SQLiteConnection::Update(const TypeDescriptor& type, const void* obj) {
    Mapping& m = impl_->MappingOf(type);
    sqlite3_stmt* st = impl_->Statement(m, kUpdate);
    const Column& key = impl_->Key(m, "update");
    int index = 1;
    for (const Column& c : m.columns)
        if (&c != &key) impl_->BindColumn(st, index++, c, obj);
    impl_->BindColumn(st, index, key, obj);
    impl_->Run(st);
}

void SQLiteConnection::Delete(const TypeDescriptor& type, const void* obj) { impl_->DeleteOne(impl_->MappingOf(type), obj); }

void SQLiteConnection::DeleteAllOf(const TypeDescriptor& type, const std::vector<const void*>& objs) {
    Mapping& m = impl_->MappingOf(type);
    impl_->Key(m, "delete from");
    RunInTransaction([&] {
        for (const void* obj : objs) impl_->DeleteOne(m, obj);
    });
}

void SQLiteConnection::DeleteByKey(const TypeDescriptor& type, const SqlValue& key) {
    Mapping& m = impl_->MappingOf(type);
    sqlite3_stmt* st = impl_->Statement(m, kDelete);
    impl_->BindValue(st, 1, key);
    impl_->Run(st);
}

void SQLiteConnection::DeleteAll(const TypeDescriptor& type) {
    Mapping& m = impl_->MappingOf(type);
    impl_->Run(impl_->Statement(m, kDeleteAll));
}

bool SQLiteConnection::Get(const TypeDescriptor& type, const SqlValue& key, void* out) {
    Mapping& m = impl_->MappingOf(type);
    sqlite3_stmt* st = impl_->Statement(m, kGet);
    impl_->BindValue(st, 1, key);
    impl_->Trace(sqlite3_sql(st));
    const int rc = sqlite3_step(st);
    bool found = false;
    if (rc == SQLITE_ROW) {
        try {
            for (size_t i = 0; i < m.columns.size(); ++i) impl_->ReadColumn(st, static_cast<int>(i), m.columns[i], out);
        } catch (...) {
            sqlite3_reset(st);
            throw;
        }
        found = true;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail(rc, "get");
    return found;
}

void SQLiteConnection::CheckColumn(const TypeDescriptor& type, std::string_view member) {
    impl_->CheckColumn(impl_->MappingOf(type), member);
}

int64_t SQLiteConnection::Count(const TypeDescriptor& type, const QuerySpec& spec) {
    Mapping& m = impl_->MappingOf(type);
    std::string& sql = impl_->sqlText;
    sql.assign("SELECT count(*) FROM (SELECT 1 FROM ").append(m.table);
    impl_->AppendWhere(sql, m, spec);
    impl_->AppendTail(sql, m, spec);
    sql += ")";
    impl_->Trace(sql);
    sqlite3_stmt* st = impl_->Query(sql);
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } guard{st};
    impl_->BindSpec(st, spec);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) impl_->Fail(rc, "count");
    return sqlite3_column_int64(st, 0);
}

void SQLiteConnection::Select(const TypeDescriptor& type, const QuerySpec& spec, const std::function<void*()>& append) {
    Mapping& m = impl_->MappingOf(type);
    std::string& sql = impl_->sqlText;
    sql.assign("SELECT ").append(m.columnList).append(" FROM ").append(m.table);
    impl_->AppendWhere(sql, m, spec);
    impl_->AppendTail(sql, m, spec);
    impl_->Trace(sql);
    sqlite3_stmt* st = impl_->Query(sql);
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } guard{st};
    impl_->BindSpec(st, spec);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        void* obj = append();
        for (size_t i = 0; i < m.columns.size(); ++i) impl_->ReadColumn(st, static_cast<int>(i), m.columns[i], obj);
    }
    if (rc != SQLITE_DONE) impl_->Fail(rc, "select");
}

void SQLiteConnection::CreateIndex(const TypeDescriptor& type, const std::string& name,
                                   const std::vector<std::string>& members) {
    if (name.empty() || members.empty()) throw engine::ArgumentException("An index needs a name and columns.");
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            throw engine::ArgumentException("Bad index name '" + name + "'.");
    Mapping& m = impl_->MappingOf(type);
    std::string columns;
    for (const std::string& member : members) {
        impl_->CheckColumn(m, member);
        columns += (columns.empty() ? "" : ", ") + Quote(member);
    }
    impl_->Exec("CREATE INDEX IF NOT EXISTS " + Quote(name) + " ON " + m.table + " (" + columns + ")");
}

void SQLiteConnection::RunInTransaction(const std::function<void()>& body) {
    if (!sqlite3_get_autocommit(impl_->db)) {
        impl_->Exec("SAVEPOINT nested");
        try {
            body();
            impl_->Exec("RELEASE nested");
        } catch (...) {
            sqlite3_exec(impl_->db, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
            throw;
        }
        return;
    }
    impl_->Exec("BEGIN IMMEDIATE");
    try {
        body();
        impl_->Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace SQLite
