// Exercises the encrypted SQLite layer end to end: opening and upgrading a database per user id,
// reading and writing records, and behaviour when a file is locked, unreadable or cut off in
// mid-write. Each fixture test gets its own folder, settings file and fresh preferences, then
// drives the static DB calls and often checks the outcome through a second, raw connection keyed
// with the same derived passphrase. DB holds one process-wide connection, so tests close it before
// they alter the file from outside. The codec macro has to precede the SQLCipher header, which
// declares sqlite3_key only when it is set.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/base/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

namespace dbtest {

enum class Mood { Calm, Angry };
ENGINE_REFLECT_ENUM(Mood, Calm, Angry)

struct LocalUser {
    int64_t Uid = 0;
    std::string Name;
    int32_t Level = 0;
};
// The key mark on Uid is what lookups by key and insert-or-replace work from; Keyless below lacks
// one, and Get on it throws.
ENGINE_REFLECT(LocalUser, ENGINE_PROP(Uid).PrimaryKey(), ENGINE_PROP(Name), ENGINE_PROP(Level))

// The older layout of LocalUser's table (no Level), under the same table name.
struct LocalUserV0 {
    int64_t Uid = 0;
    std::string Name;
};
// The table takes its name from the type, so rows saved through this layout land in LocalUserV0
// until the upgrade test renames that table to LocalUser.
ENGINE_REFLECT(LocalUserV0, ENGINE_PROP(Uid).PrimaryKey(), ENGINE_PROP(Name))

struct ChatMsg {
    // Between them the fields take in 64-bit integers, text, a double, a bool, an enum, a date, a
    // nullable integer and raw bytes, so one round trip checks the conversion of each kind.
    int64_t Id = 0;
    int64_t Room = 0;
    std::string Text;
    double Score = 0;
    bool Read = false;
    Mood Tone = Mood::Calm;
    engine::DateTime Sent;
    std::optional<int32_t> ReplyTo;
    std::string Payload;
};
ENGINE_REFLECT(ChatMsg, ENGINE_PROP(Id).PrimaryKey(), ENGINE_PROP(Room), ENGINE_PROP(Text), ENGINE_PROP(Score),
               ENGINE_PROP(Read), ENGINE_PROP(Tone), ENGINE_PROP(Sent), ENGINE_PROP(ReplyTo), ENGINE_PROP(Payload).AsBytes())

struct Keyless {
    int32_t A = 0;
    std::string B;
};
ENGINE_REFLECT(Keyless, ENGINE_PROP(A), ENGINE_PROP(B))

constexpr const char* kKey = "TestKey1";
// Key and IV are 8 characters each because DES works with an 8-byte key and 8-byte blocks.
constexpr const char* kIv = "Iv345678";

class DBTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running at the same time out of
        // each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("dbtest_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left, since an old database
        // would make a first connect look like a later one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Prefs::ResetShared();
        DB::SetFilePath(dir_.string());
        const auto secrets = dir_ / "secrets";
        ::mkdir(secrets.c_str(), 0700);
        // The file must be private to its owner: LooseSettingsFileIsRefused shows that mode 0644
        // makes Connect throw.
        const auto file = secrets / DBCipherSettings::kFileName;
        // The temporary stream is destroyed at the end of this statement, so both lines are on
        // disk before the mode is changed and the settings are read.
        std::ofstream(file) << kKey << "\n" << kIv << "\n";
        ::chmod(file.c_str(), 0600);
        DBCipherSettings::SetFolder(secrets.string());
        // Statement logging is off by default here because
        // FirstConnectCreatesAnEncryptedUpgradedDatabase expects a repeated connect to log nothing
        // at all.
        DB::LogEnabled = false;
    }
    void TearDown() override {
        // The connection is closed first so that no open handle or pending journal remains when
        // the folder is removed.
        DB::Close();
        DB::LogEnabled = false;
        engine::Prefs::ResetShared();
        std::error_code ec;
        // One test takes write permission from the folder, and its entries could not be deleted
        // without giving it back. The error_code overloads keep a failed cleanup from throwing out
        // of TearDown.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // Has to match the name DB gives its files: the prefix mp4 followed by the user id, so id 42
    // lives in mp442 inside the test folder.
    std::string File(const std::string& id) const { return (dir_ / ("mp4" + id)).string(); }
    // Lists LocalUser under version 1, so connecting to a database still at version 0 creates its
    // table or adds the missing columns.
    static DBUpgradeConfig Config(int version = 1) {
        DBUpgradeConfig c;
        c.NewVersion = version;
        c.UpgradeConfig[1] = {&engine::TypeOf<LocalUser>()};
        return c;
    }
    // A raw connection keyed with passphrase; the count of sqlite_master rows, or -1 when
    // the file does not read.
    static int RawCount(const std::string& path, const std::string& passphrase, const char* sql = "SELECT count(*) FROM sqlite_master") {
        sqlite3* db = nullptr;
        // Read-only mode keeps a check from creating a missing file or changing the one being
        // checked.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // sqlite3_key does not report a wrong passphrase; that only shows when the first page is
        // read, which is why the -1 result comes from the prepare or step below. With no
        // passphrase the file is read as plain SQLite.
        if (!passphrase.empty()) sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
        sqlite3_stmt* st = nullptr;
        int n = -1;
        // Only the first column of the first row is taken, so a caller can fetch a stored value
        // such as Ver as well as a count.
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // The statement goes before the connection, because sqlite3_close refuses to close while
        // one is still open. Finalizing null is harmless, so the failure path needs no branch.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
    // Returns up to the first 16 bytes, the length of SQLite's plain header. The resize to gcount
    // makes a shorter file give a shorter string and a missing one an empty string.
    static std::string Head(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string s(16, '\0');
        in.read(s.data(), 16);
        s.resize(static_cast<size_t>(in.gcount()));
        return s;
    }

    std::filesystem::path dir_;
};

// The expected text covers the id plus a newline: 3 bytes, padded to one 8-byte DES block, which
// base64 writes as 12 characters. A key of 5 characters is rejected with an exception.
TEST(DBPassword, DesEncodeMatchesOpenSsl) {
    // printf '42\n' | openssl enc -des-cbc -K <hex TestKey1> -iv <hex Iv345678> | base64
    EXPECT_EQ(DB::DesEncode("42", "TestKey1", "Iv345678"), "bF6SWK9u+vI=");
    EXPECT_THROW(DB::DesEncode("42", "short", "Iv345678"), engine::ArgumentException);
}

TEST_F(DBTest, FirstConnectCreatesAnEncryptedUpgradedDatabase) {
    engine::LogCapture log;
    ASSERT_TRUE(DB::Connect("42", Config()));
    ASSERT_TRUE(std::filesystem::exists(File("42")));
    // The explicit length keeps the closing NUL, which belongs to the 16-byte header; built from
    // the literal alone the string would stop at 15.
    EXPECT_NE(Head(File("42")), std::string("SQLite format 3\0", 16));
    EXPECT_FALSE(DB::connection()->CipherVersion().empty());
    DB::Close();

    const std::string pass = DB::DesEncode("42", kKey, kIv);
    EXPECT_EQ(RawCount(File("42"), pass), 2);  // LocalUser and DBVerifyTable
    // The passphrase is derived from the user id, so the one for 43 must not open the file of 42.
    EXPECT_EQ(RawCount(File("42"), DB::DesEncode("43", kKey, kIv)), -1);
    EXPECT_EQ(RawCount(File("42"), ""), -1);
    EXPECT_EQ(RawCount(File("42"), pass, "SELECT count(*) FROM DBVerifyTable"), 1);
    EXPECT_EQ(RawCount(File("42"), pass, "SELECT Ver FROM DBVerifyTable"), 1);
    // The version is kept twice, in DBVerifyTable and in the preferences under DBTV_ plus the id.
    // Later tests delete the preference to put the two out of step.
    EXPECT_EQ(engine::Prefs::Shared().GetInt("DBTV_42"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Update db from 0 to 1 complete!"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    log.Clear();
    ASSERT_TRUE(DB::Connect("42", Config()));
    EXPECT_TRUE(log.Entries().empty());  // version current: nothing logged
    EXPECT_TRUE(DB::IsTableExist<LocalUser>());
}

TEST_F(DBTest, OlderTableGainsColumnsAndKeepsRows) {
    // New opens the database without an upgrade configuration, so the old table is in place before
    // Connect first compares versions.
    DB::New("7");
    DB::InsertOrReplace(LocalUserV0{1, "old"});
    DB::Close();
    // Re-register the old rows under the new layout's table name.
    {
        sqlite3* db = nullptr;
        sqlite3_open(File("7").c_str(), &db);
        const std::string pass = DB::DesEncode("7", kKey, kIv);
        sqlite3_key(db, pass.data(), static_cast<int>(pass.size()));
        ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE LocalUserV0 RENAME TO LocalUser", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_TRUE(DB::Connect("7", Config()));
    const auto u = DB::Get<LocalUser>(int64_t{1});
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->Name, "old");
    // The old row was saved without a level, so the added column has to read back as 0.
    EXPECT_EQ(u->Level, 0);
    DB::UpdateItem(LocalUser{1, "new", 5});
    EXPECT_EQ(DB::Get<LocalUser>(1)->Level, 5);
}

TEST_F(DBTest, FailedUpgradeKeepsTheVersionAndRetries) {
    DB::New("8");
    DB::Close();
    {
        // LocalUser's name taken by a view: its upgrade (ALTER TABLE) fails.
        sqlite3* db = nullptr;
        sqlite3_open(File("8").c_str(), &db);
        const std::string pass = DB::DesEncode("8", kKey, kIv);
        sqlite3_key(db, pass.data(), static_cast<int>(pass.size()));
        ASSERT_EQ(sqlite3_exec(db, "CREATE VIEW LocalUser AS SELECT 'x' AS Name", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    engine::LogCapture log;
    // A failed upgrade does not fail the connect: it returns true, logs the error and leaves the
    // version at 0, so the next connect tries again.
    ASSERT_TRUE(DB::Connect("8", Config()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Upgrade db error: "));
    EXPECT_FALSE(log.Contains("complete!"));
    EXPECT_EQ(engine::Prefs::Shared().GetInt("DBTV_8"), 0);
    // An upgrade error must not be mistaken for an unreadable file, which would move the user's
    // data aside.
    EXPECT_FALSE(std::filesystem::exists(File("8") + ".unreadable"));
    DB::Close();
    log.Clear();
    ASSERT_TRUE(DB::Connect("8", Config()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Upgrade db error: "));  // retried
}

TEST_F(DBTest, AnotherKeySetsTheFileAsideAndStartsAgain) {
    DBCipherSettings::SetFolder((dir_ / "other").string());  // default settings: another passphrase
    ASSERT_TRUE(DB::Connect("9", Config()));
    DB::InsertOrReplace(LocalUser{1, "a", 1});
    DB::Close();
    DBCipherSettings::SetFolder((dir_ / "secrets").string());
    // Removes the recorded version, so the preferences no longer claim that the file is up to
    // date.
    engine::Prefs::Shared().DeleteKey("DBTV_9");

    engine::LogCapture log;
    ASSERT_TRUE(DB::Connect("9", Config()));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(std::filesystem::exists(File("9") + ".unreadable"));
    // The row was saved under the other passphrase and went aside with the old file; the new
    // database starts without it.
    EXPECT_FALSE(DB::Get<LocalUser>(1).has_value());
    EXPECT_TRUE(DB::IsTableExist<DBVerifyTable>());

    // Not a database, truncated: set aside too. An empty file is a new database.
    DB::Close();
    // Both strings are built before the first pass: plain text longer than a header, and just the
    // first 16 bytes of a real encrypted file.
    for (const std::string& bytes : {std::string("plain text, not a database, long enough to be a header...."),
                                     Head(File("9") + ".unreadable")}) {
        std::ofstream(File("10"), std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_TRUE(DB::Connect("10", Config()));
        EXPECT_TRUE(std::filesystem::exists(File("10") + ".unreadable"));
        DB::Close();
    }
    std::filesystem::remove(File("10") + ".unreadable");
    std::ofstream(File("11"), std::ios::binary | std::ios::trunc).close();
    ASSERT_TRUE(DB::Connect("11", Config()));
    EXPECT_FALSE(std::filesystem::exists(File("11") + ".unreadable"));
}

TEST_F(DBTest, BusyOrReadOnlyFileFailsConnectAndStaysUntouched) {
    ASSERT_TRUE(DB::Connect("12", Config()));
    DB::InsertOrReplace(LocalUser{1, "keep", 1});
    DB::Close();
    engine::Prefs::Shared().DeleteKey("DBTV_12");
    // Taken after Close, so it is the settled size that the failed connects below must leave
    // unchanged.
    const auto size = std::filesystem::file_size(File("12"));

    // Another connection holds the write lock.
    sqlite3* holder = nullptr;
    sqlite3_open(File("12").c_str(), &holder);
    const std::string pass = DB::DesEncode("12", kKey, kIv);
    sqlite3_key(holder, pass.data(), static_cast<int>(pass.size()));
    // An exclusive transaction shuts out readers too, so Connect cannot even tell whether its key
    // fits. It has to throw instead of treating the file as unreadable and setting it aside.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(DB::Connect("12", Config()), SQLite::SQLiteException);
    // A failed connect leaves a null connection, not a half-open one.
    EXPECT_FALSE(DB::connection());
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(std::filesystem::file_size(File("12")), size);
    EXPECT_FALSE(std::filesystem::exists(File("12") + ".unreadable"));

    if (::geteuid() != 0) {  // root ignores folder modes
        // Read and execute still let the file be reached, but without write permission SQLite
        // cannot create a journal beside it.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_THROW(DB::Connect("12", Config()), SQLite::SQLiteException);
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        EXPECT_EQ(std::filesystem::file_size(File("12")), size);
    }
    // With the lock and the permission problem gone, the same file opens again with its row
    // intact.
    ASSERT_TRUE(DB::Connect("12", Config()));
    EXPECT_EQ(DB::Get<LocalUser>(1)->Name, "keep");
}

TEST_F(DBTest, UserIdsThatLeaveTheFolderFail) {
    // The id becomes part of a file name, so separators and parent references are rejected before
    // a connection exists.
    for (const char* id : {"../x", "a/b", "..", ""}) EXPECT_THROW(DB::Connect(id, Config()), engine::ArgumentException) << id;
    EXPECT_FALSE(DB::connection());
}

TEST_F(DBTest, LooseSettingsFileIsRefused) {
    ::chmod((dir_ / "secrets" / DBCipherSettings::kFileName).c_str(), 0644);
    EXPECT_THROW(DB::Connect("13", Config()), engine::InvalidOperationException);
    // The settings are checked before the database is opened, so a refusal leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(File("13")));
    // Absent: written with the built-in values, 0600.
    DBCipherSettings::SetFolder((dir_ / "fresh").string());
    const DBCipherSettings::Values v = DBCipherSettings::Load();
    EXPECT_EQ(v.key.size(), 8u);
    struct stat st {};
    ::stat((dir_ / "fresh" / DBCipherSettings::kFileName).c_str(), &st);
    // The mask drops the file type bits from st_mode. As st starts zeroed, a failed stat gives 0
    // and the check fails.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DBTest, RecordOperations) {
    EXPECT_FALSE(DB::Get<ChatMsg>(1).has_value());  // no connection
    DB::InsertItem(ChatMsg{});                      // does nothing
    ASSERT_TRUE(DB::Connect("20", Config()));
    EXPECT_FALSE(DB::Get<ChatMsg>(1).has_value());  // no table
    EXPECT_FALSE(DB::IsTableExist<ChatMsg>());
    // A table is created by the first insert that has rows; an empty batch must not create one.
    DB::InsertAll(std::vector<ChatMsg>{});
    EXPECT_FALSE(DB::IsTableExist<ChatMsg>());

    // Mixes quotes, SQL text, an embedded NUL and a 4-byte UTF-8 character. The length of 46 is
    // given because the string would otherwise end at the NUL after 37 bytes, and it must be
    // recounted if the text changes.
    const std::string tricky = std::string("it's \"quoted\"; DROP TABLE ChatMsg; --\0nul \xF0\x9F\x98\x80", 46);
    std::vector<ChatMsg> msgs;
    for (int i = 1; i <= 5; ++i) {
        ChatMsg m;
        m.Id = i;
        // Ids 1, 3 and 5 get room 1 and ids 2 and 4 get room 0, hence the count of 3 for room 1
        // below.
        m.Room = i % 2;
        m.Text = i == 3 ? tricky : "hello " + std::to_string(i);
        m.Score = i * 1.5;
        m.Read = i > 2;
        m.Tone = i == 4 ? Mood::Angry : Mood::Calm;
        // Ticks this large do not fit a double, whose neighbouring values are 128 apart here.
        // Message 3 would lose its final 3 if the value passed through one.
        m.Sent = engine::DateTime(638000000000000000 + i);
        if (i == 2) m.ReplyTo = 1;
        // These bytes are not valid UTF-8 and begin with NUL, so they survive only if stored as a
        // blob with an explicit length.
        m.Payload = std::string("\x00\x01\xFF", 3);
        msgs.push_back(m);
    }
    DB::InsertAll(msgs);
    const auto three = DB::Get<ChatMsg>(3);
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->Text, tricky);
    EXPECT_EQ(three->Sent.Ticks(), 638000000000000003);
    EXPECT_EQ(three->Payload, std::string("\x00\x01\xFF", 3));
    EXPECT_FALSE(three->ReplyTo.has_value());
    EXPECT_EQ(DB::Get<ChatMsg>(2)->ReplyTo, 1);
    EXPECT_EQ(DB::Get<ChatMsg>(4)->Tone, Mood::Angry);

    auto q = DB::Query<ChatMsg>();
    EXPECT_EQ(q.Count(), 5);
    // Where returns a narrowed copy and leaves q on the whole table, which is why q can be reused
    // and counted through the rest of the test.
    EXPECT_EQ(q.Where("Room", 1).Count(), 3);
    // Scores run 1.5, 3, 4.5, 6, 7.5, so ids 2 to 5 pass; sorted downward and cut to two, 5 and 4
    // remain.
    const auto top = q.Where("Score", ">", 2.0).OrderByDescending("Id").Take(2).ToList();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].Id, 5);
    EXPECT_EQ(top[1].Id, 4);
    EXPECT_EQ(q.OrderBy("Id").Skip(4).ToList().at(0).Id, 5);
    EXPECT_EQ(q.Where("Text", tricky).Count(), 1);
    // Column names and operators become part of the SQL and cannot be bound as values, so anything
    // else in their place is refused.
    EXPECT_THROW(q.OrderBy("Id; DROP TABLE ChatMsg"), engine::ArgumentException);
    EXPECT_THROW(q.Where("Id", "= 1 OR 1 =", 1).Count(), engine::ArgumentException);

    // Five rows lose id 1 by key and id 2 by object, leaving 3; deleting id 3 as a list then
    // leaves 4 and 5.
    DB::DeletePrimaryKey<ChatMsg>(1);
    DB::DeleteItem(msgs[1]);
    EXPECT_EQ(q.Count(), 3);
    DB::DeleteAll(std::vector<ChatMsg>{msgs[2]});
    EXPECT_EQ(q.Count(), 2);
    // ReplaceAll makes the list the table's whole content: the two remaining rows give way to one,
    // and an empty list clears the table.
    DB::ReplaceAll(std::vector<ChatMsg>{msgs[0]});
    EXPECT_EQ(q.Count(), 1);
    DB::ReplaceAll(std::vector<ChatMsg>{});
    EXPECT_EQ(q.Count(), 0);
    DB::InsertOrReplaceAll(msgs);
    DB::DeleteAll<ChatMsg>();
    EXPECT_EQ(q.Count(), 0);

    // A keyless table: insert and query; by-key operations are a clear error.
    DB::InsertItem(Keyless{1, "x"});
    DB::InsertItem(Keyless{1, "x"});
    // Without a key nothing marks the second insert as a duplicate, so both equal rows are kept.
    EXPECT_EQ(DB::Query<Keyless>().Where("A", 1).Count(), 2);
    EXPECT_THROW(DB::Get<Keyless>(1), engine::NotSupportedException);

    // After DeleteDB the file stays and operations do nothing.
    DB::InsertItem(msgs[0]);
    DB::DeleteDB();
    EXPECT_TRUE(std::filesystem::exists(File("20")));
    DB::InsertItem(msgs[1]);
    EXPECT_FALSE(DB::Get<ChatMsg>(1).has_value());
    // q was made while the connection was open and one row was stored, yet it gives 0 now instead
    // of using the old connection.
    EXPECT_EQ(q.Count(), 0);
    EXPECT_TRUE(DB::Query<ChatMsg>().ToList().empty());
}

// A query run from a row callback while the cache of prepared selects fills up: the select being
// stepped stays valid (only idle statements are evicted) and yields every row.
TEST_F(DBTest, NestedQueryAtTheCacheLimitKeepsTheOuterSelect) {
    ASSERT_TRUE(DB::Connect("21", Config()));
    std::vector<ChatMsg> msgs(2);
    // Id and Room are 1 and 2 while Score stays 0, so a test for above zero matches both rows on
    // the first two columns and none on Score.
    for (int64_t i = 0; i < 2; ++i) msgs[i].Id = msgs[i].Room = i + 1;
    DB::InsertAll(msgs);
    const auto conn = DB::connection();
    const engine::TypeDescriptor& type = engine::TypeOf<ChatMsg>();
    // n repeated alternatives give each query its own SQL text.
    const auto spec = [](const char* column, int n) {
        SQLite::QuerySpec s;
        s.anyOf.emplace_back(static_cast<size_t>(n), SQLite::QuerySpec::Condition{column, ">", int64_t{0}});
        return s;
    };
    // Each round uses three SQL texts, one outer and two inner, so 100 rounds bring 300 different
    // selects to the cache.
    for (int n = 1; n <= 100; ++n) {
        std::vector<ChatMsg> rows;
        std::vector<int64_t> inner;
        // The callback hands out addresses inside this vector; reserving both places keeps the
        // first one valid when the second row is added.
        rows.reserve(2);
        conn->Select(type, spec("Id", n), [&]() -> void* {
            // Runs while the outer select is in mid-step. For the first row rows is still empty
            // and the count is on Room, giving 2; for the second it is on Score, giving 0.
            inner.push_back(conn->Count(type, spec(rows.empty() ? "Room" : "Score", n)));
            return &rows.emplace_back();
        });
        ASSERT_EQ(rows.size(), 2u) << n;
        EXPECT_EQ(rows[0].Id, 1) << n;
        EXPECT_EQ(rows[1].Id, 2) << n;
        EXPECT_EQ(inner, (std::vector<int64_t>{2, 0})) << n;
    }
}

// A batch inside an open transaction joins it: nothing reaches the file before the outer commit,
// and a batch that fails inside is undone alone.
TEST_F(DBTest, BatchesInsideATransactionCommitWithIt) {
    ASSERT_TRUE(DB::Connect("21", Config()));
    auto db = DB::connection();
    const std::string file = File("21");
    const std::string passphrase = DB::DesEncode("21", kKey, kIv);
    const auto& type = engine::TypeOf<LocalUser>();
    const LocalUser one{1, "one", 1}, two{2, "two", 2}, clash{1, "clash", 3};
    db->RunInTransaction([&] {
        DB::InsertAll(std::vector<LocalUser>{one});
        // RawCount uses its own connection and sees committed data only. The result is 0 and not
        // -1 because Connect already created the table.
        EXPECT_EQ(RawCount(file, passphrase, "SELECT count(*) FROM LocalUser"), 0);  // not committed yet
        // A plain insert of a key already there fails; its batch (the first row with it) is undone.
        const std::vector<const void*> failing{&two, &clash};
        EXPECT_ANY_THROW(db->InsertAll(type, failing, false, false));
        EXPECT_FALSE(DB::Get<LocalUser>(int64_t{2}).has_value());
        // The earlier batch survives the failed one, so the rollback reaches back only to the
        // start of the inner batch.
        EXPECT_EQ(DB::Get<LocalUser>(int64_t{1})->Name, "one");
    });
    EXPECT_EQ(RawCount(file, passphrase, "SELECT count(*) FROM LocalUser"), 1);
    // A failure in the outer body undoes every batch inside it.
    EXPECT_ANY_THROW(db->RunInTransaction([&] {
        DB::InsertAll(std::vector<LocalUser>{two});
        throw std::runtime_error("stop");
    }));
    EXPECT_FALSE(DB::Get<LocalUser>(int64_t{2}).has_value());
    EXPECT_EQ(RawCount(file, passphrase, "SELECT count(*) FROM LocalUser"), 1);
}

TEST_F(DBTest, StatementLogHoldsNoSecretOrValue) {
    // Switched on before Connect so that the log also covers opening and keying the database.
    DB::LogEnabled = true;
    engine::LogCapture log;
    ASSERT_TRUE(DB::Connect("30", Config()));
    DB::InsertOrReplace(LocalUser{77, "secret chat text", 3});
    EXPECT_TRUE(DB::Get<LocalUser>(int64_t{77}).has_value());
    EXPECT_EQ(DB::Query<LocalUser>().Where("Name", "secret chat text").Count(), 1);
    const std::string pass = DB::DesEncode("30", kKey, kIv);
    bool sawStatement = false;
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.text.find(pass), std::string::npos);
        EXPECT_EQ(e.text.find(kKey), std::string::npos);
        EXPECT_EQ(e.text.find(kIv), std::string::npos);
        EXPECT_EQ(e.text.find("secret chat text"), std::string::npos) << e.text;
        // Searching backwards from position 0 matches only at the start of the text, so this is a
        // prefix test.
        sawStatement |= e.text.rfind("===[SQLite]=== INSERT OR REPLACE", 0) == 0;
    }
    // Without a logged statement the checks in the loop could pass on an empty log and prove
    // nothing.
    EXPECT_TRUE(sawStatement);
}

// A process killed inside a batch leaves all rows of before or all of after.
TEST_F(DBTest, KilledInsideABatchLeavesBeforeOrAfter) {
    constexpr int kRows = 10000;
    // Each batch covers the same 10000 ids and fills Text with a single letter, so a half-written
    // batch would show as two different texts.
    auto batch = [](char tag) {
        std::vector<ChatMsg> rows(kRows);
        for (int i = 0; i < kRows; ++i) {
            rows[i].Id = i;
            rows[i].Text = std::string(40, tag);
        }
        return rows;
    };
    ASSERT_TRUE(DB::Connect("40", Config()));
    DB::InsertOrReplaceAll(batch('a'));
    // Closed before the fork because an SQLite connection must not be carried into a child
    // process; the child opens its own.
    DB::Close();

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        // No exception may escape into the test framework's copy in the child. If one occurs the
        // child exits with 3, and the parent's WIFSIGNALED check fails.
        try {
            DB::New("40");
            // Both batches are built before the ready byte is sent, so the time until the kill
            // goes to writing rather than preparing.
            const auto b = batch('b'), c = batch('c');
            const char one = 1;
            (void)!::write(ready[1], &one, 1);
            // Writes b, c, b and so on without end, so each batch differs from the one before it
            // and only the kill stops the loop.
            for (int i = 0;; ++i) DB::InsertOrReplaceAll(i % 2 ? c : b);
        } catch (...) {
        }
        ::_exit(3);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies early makes this return 0 and
    // fail instead of waiting forever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));

    // Opening the file again lets SQLite roll back whatever the killed process left unfinished.
    ASSERT_TRUE(DB::Connect("40", Config()));
    const auto rows = DB::Query<ChatMsg>().ToList();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
    // Which letter remains depends on the moment of the kill; what matters is that all rows agree
    // with the first.
    for (const ChatMsg& m : rows) ASSERT_EQ(m.Text, rows.front().Text);
}

}  // namespace dbtest
