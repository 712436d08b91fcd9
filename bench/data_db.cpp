// The encrypted database against raw SQLite prepared statements, in the same run:
//   * InsertOrReplaceAll of 10,000 chat-sized rows (one transaction) against bind/step/reset
//     inside one BEGIN ... COMMIT on the same keyed file: within 1.5x;
//   * 10,000 Get by key against the raw SELECT loop: within 2x;
//   * the raw insert loop on an unkeyed file shows the cipher's share. Rows per second.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

#include "BenchSupport.h"

namespace benchdb {

struct ChatRow {
    int64_t Id = 0;
    int64_t Room = 0;
    int64_t Sender = 0;
    std::string Text;
    int64_t Time = 0;
};
// The key is what DB::Get looks rows up by, and it lets repeated inserts of the same Ids replace
// rows instead of adding more.
ENGINE_REFLECT(ChatRow, ENGINE_PROP(Id).PrimaryKey(), ENGINE_PROP(Room), ENGINE_PROP(Sender), ENGINE_PROP(Text),
               ENGINE_PROP(Time))

constexpr int kRows = 10000;
// The same name opens the database, locates its file and goes into the passphrase, so these uses
// must stay in step.
const std::string kUser = "bench";

// The rows every benchmark writes, built once. Row 8, for example, has Room 1, Sender 1008, a text
// ending in "number 8" and Time 1700000000008. Ids run from 0 to 9,999 without gaps, which the
// read loops rely on.
const std::vector<ChatRow>& Rows() {
    static const std::vector<ChatRow> rows = [] {
        std::vector<ChatRow> r(kRows);
        for (int i = 0; i < kRows; ++i)
            r[i] = {i, i % 7, 1000 + i % 50, "a chat line of ordinary length, message number " + std::to_string(i),
                    1700000000000 + i};
        return r;
    }();
    return rows;
}

// The temporary folder and the open database that the benchmarks share. The paths and the secrets
// folder are set before Connect, and the passphrase is worked out afterwards from the stored key
// and iv, so that raw connections can open the same keyed file.
struct Env {
    std::filesystem::path dir;
    std::string passphrase;
    Env() {
        dir = std::filesystem::temp_directory_path() / ("bench_db_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "secrets");
        ::chmod((dir / "secrets").c_str(), 0700);
        engine::Paths::SetPersistentDataPath(dir.string());
        DB::SetFilePath(dir.string());
        DBCipherSettings::SetFolder((dir / "secrets").string());
        DBUpgradeConfig config;
        config.NewVersion = 1;
        DB::Connect(kUser, config);
        DB::EnsureTableExists<ChatRow>();  // the file has its first page before a raw connection opens it
        const DBCipherSettings::Values v = DBCipherSettings::Load();
        passphrase = DB::DesEncode(kUser, v.key, v.iv);
    }
    ~Env() {
        // Closed before the folder is deleted, so the files are not removed under an open
        // connection.
        DB::Close();
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dir);
    }
};
Env& Environment() {
    // Built at the first call, which each benchmark makes before its timed loop; connecting is
    // therefore not part of any result.
    static Env env;
    return env;
}

// Opens a plain SQLite connection, keyed only when a passphrase is given, and makes sure the raw
// table is there. The caller closes it.
sqlite3* OpenRaw(const std::string& path, const std::string& passphrase) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    if (!passphrase.empty()) {
        // The key must come before anything that reads the file, and the cipher settings after the
        // key but before the first access. They must match those the file was written with, or its
        // pages cannot be decrypted.
        sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
        sqlite3_exec(db, "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;", nullptr, nullptr, nullptr);
    }
    // A table of its own keeps the raw loops away from the rows DB manages. The library may call a
    // benchmark function several times, so the table can already exist.
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS RawChat (Id INTEGER PRIMARY KEY NOT NULL, Room INTEGER, Sender INTEGER, "
                 "Text TEXT, Time INTEGER)",
                 nullptr, nullptr, nullptr);
    return db;
}

void RawInsert(benchmark::State& state, bool keyed) {
    Env& env = Environment();
    // The keyed run works on the very file DB has open, through a second connection; the plain run
    // gets a separate file in the same folder.
    const std::string path = keyed ? DB::DatabaseFile(kUser) : (env.dir / "plain.db").string();
    sqlite3* db = OpenRaw(path, keyed ? env.passphrase : "");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO RawChat (Id,Room,Sender,Text,Time) VALUES (?,?,?,?,?)", -1, &st, nullptr);
    for (auto _ : state) {
        // Without an explicit transaction each insert would commit on its own, 10,000 times a
        // pass. Later passes replace the same Ids, so the table stays at 10,000 rows.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const ChatRow& r : Rows()) {
            sqlite3_bind_int64(st, 1, r.Id);
            sqlite3_bind_int64(st, 2, r.Room);
            sqlite3_bind_int64(st, 3, r.Sender);
            // Parameters are numbered from 1. SQLITE_TRANSIENT makes SQLite copy the text during
            // the call, and that copy is part of the measured cost.
            sqlite3_bind_text(st, 4, r.Text.data(), static_cast<int>(r.Text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 5, r.Time);
            sqlite3_step(st);
            // A statement must be reset before it can be bound and stepped again; it is prepared
            // only once, outside the loop.
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Finalized first, because sqlite3_close refuses to close a connection that still has
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawInsertKeyed(benchmark::State& state) { RawInsert(state, true); }
void BM_RawInsertPlain(benchmark::State& state) { RawInsert(state, false); }

void BM_DbInsertOrReplaceAll(benchmark::State& state) {
    Environment();
    for (auto _ : state) DB::InsertOrReplaceAll(Rows());
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawGet(benchmark::State& state) {
    Env& env = Environment();
    sqlite3* db = OpenRaw(DB::DatabaseFile(kUser), env.passphrase);
    {
        // Fills the table before timing, so the benchmark also works when the insert ones are
        // filtered out. Only Id and Text are bound; the other columns become NULL, which
        // sqlite3_column_int64 reads as 0, and the sum below uses neither.
        sqlite3_stmt* ins = nullptr;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO RawChat (Id,Room,Sender,Text,Time) VALUES (?,?,?,?,?)", -1, &ins, nullptr);
        for (const ChatRow& r : Rows()) {
            sqlite3_bind_int64(ins, 1, r.Id);
            sqlite3_bind_text(ins, 4, r.Text.data(), static_cast<int>(r.Text.size()), SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id,Room,Sender,Text,Time FROM RawChat WHERE Id=? LIMIT 1", -1, &st, nullptr);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int64(st, 1, i);
            if (sqlite3_step(st) == SQLITE_ROW) {
                ChatRow r;
                r.Id = sqlite3_column_int64(st, 0);
                r.Room = sqlite3_column_int64(st, 1);
                r.Sender = sqlite3_column_int64(st, 2);
                // The text pointer is valid only until the statement is stepped or reset, so the
                // bytes are copied into the record before the reset below.
                r.Text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), sqlite3_column_bytes(st, 3));
                r.Time = sqlite3_column_int64(st, 4);
                // Using the Id and the text length keeps the read from being optimised away. A
                // full pass adds up to 49,995,000 for the Ids plus 508,890 for the lengths,
                // 50,503,890 in all, here and in BM_DbGet.
                sum += r.Id + static_cast<int64_t>(r.Text.size());
            }
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DbGet(benchmark::State& state) {
    Environment();
    // Puts the rows in place outside the timed loop, so each Get finds its row whichever
    // benchmarks ran before.
    DB::InsertOrReplaceAll(Rows());
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kRows; ++i)
            if (auto r = DB::Get<ChatRow>(int64_t{i})) sum += r->Id + static_cast<int64_t>(r->Text.size());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Benchmarks run in the order they are registered, so in a full run this one sets up the shared
// environment, although it needs only its folder.
BENCHMARK(BM_RawInsertPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInsertKeyed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbInsertOrReplaceAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbGet)->Unit(benchmark::kMillisecond);

}  // namespace benchdb

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        // The names are matched as text, so a renamed benchmark function has to be renamed here
        // too. The first time is divided by the second: 60 ms against 50 ms gives 1.20, within the
        // limit of 1.5.
        r.PrintRatio("InsertOrReplaceAll / raw", "BM_DbInsertOrReplaceAll", "BM_RawInsertKeyed", 1.5);
        r.PrintRatio("Get / raw", "BM_DbGet", "BM_RawGet", 2.0);
        r.PrintRatio("raw keyed / raw plain", "BM_RawInsertKeyed", "BM_RawInsertPlain", 0);
    });
}
