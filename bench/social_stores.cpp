// The social stores against raw SQLCipher and hand-written code, in the same run:
//   * "topic.group.sync" of 20 groups x 250 members into a store holding 90 % of them plus 10 %
//     others (roles, groups, members and their user rows reconciled) against raw INSERT OR
//     REPLACE of the same member rows in one transaction: within 2x (rows per second);
//   * WSUtils::CheckDiff of 5,000 members against a hand-written hash diff: within 3x;
//   * user store batches of 500 at the 2,000-row cap, eviction included, against raw inserts
//     and deletes in one transaction: within 2x.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "social/framework/DefaultSocialUsersImpl.h"
#include "social/group/Group.h"
#include "social/group/GroupConvert.h"
#include "social/group/GroupDB.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/WSUtils.h"
#include "social/user/UserDB.h"

#include "BenchSupport.h"

namespace benchsocial {

namespace sdk = Com::Vantor::SocialSdk;
namespace sw = social_sdk_ws;

// 20 x 250 gives 5,000 member rows, the same count that DiffLists writes as a literal; change them
// together, or its group numbers no longer match the synced groups.
constexpr int kGroups = 20;
constexpr int kMembers = 250;
const std::string kUser = "bench";
// The server time that the social code reads through GetServerTimestampFunc. BM_UserBatchAtCap
// moves it forward so that later batches count as newer.
int64_t gNow = 1;

// Owns the temporary directory and the global SDK and database settings that the store benchmarks
// share. The constructor's order matters: folders and cipher file first, then the paths, then the
// store that depends on them.
struct Env {
    std::filesystem::path dir;
    std::string passphrase;
    Env() {
        engine::Log::SetConsole(false);
        // The process id keeps two runs at the same time out of each other's database.
        dir = std::filesystem::temp_directory_path() / ("bench_social_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "secrets");
        ::chmod((dir / "secrets").c_str(), 0700);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its mode is changed and before Load reads it.
        std::ofstream(dir / "secrets" / DBCipherSettings::kFileName) << "TebwKjh1\nMj349837\n";
        ::chmod((dir / "secrets" / DBCipherSettings::kFileName).c_str(), 0600);
        engine::Paths::SetPersistentDataPath(dir.string());
        DB::SetFilePath(dir.string());
        DBCipherSettings::SetFolder((dir / "secrets").string());
        sdk::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>(kUser));
        sdk::SocialSdk::SetUsers(std::make_shared<DefaultSocialUsersImpl>());
        sdk::SocialSdk::GetSelfUserIdFunc = [] { return std::string("self"); };
        sdk::SocialSdk::GetServerTimestampFunc = [] { return gNow; };
        DB::EnsureTableExists<sdk::LocalGroupMember>();
        const DBCipherSettings::Values v = DBCipherSettings::Load();
        // The raw benchmarks open the same database file on connections of their own, so they need
        // the passphrase derived from the same user name and cipher values.
        passphrase = DB::DesEncode(kUser, v.key, v.iv);
    }
    // The SDK lets go of the store and the database is closed before the directory is removed; the
    // other order would delete files that are still open.
    ~Env() {
        sdk::SocialSdk::Reset();
        DB::Close();
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dir);
    }
};
// Built on first use and destroyed at program exit. The two diff benchmarks never call it, so
// running only those creates no directory or database.
Env& Environment() {
    static Env env;
    return env;
}

// The group number is part of the user id, so ids are unique across groups. Member(3, 7) is user
// u3_7 in group g3 with role 99 and join time 1007; member 0 of a group gets role 1 instead.
sw::GroupMemberFullInfo Member(int g, int m) {
    sw::GroupMemberFullInfo info;
    info.set_groupid("g" + std::to_string(g));
    info.mutable_userinfo()->set_userid("u" + std::to_string(g) + "_" + std::to_string(m));
    info.mutable_userinfo()->set_nickname("member " + std::to_string(m));
    info.add_roleinfos()->set_roleid(m == 0 ? 1 : 99);
    info.set_jointime(1000 + m);
    return info;
}

// Built once and shared by the sync payload, by Prepare and by the raw insert, so all three work
// from the same 5,000 members.
const sw::SyncGroupResp& Sync() {
    static const sw::SyncGroupResp sync = [] {
        sw::SyncGroupResp s;
        for (int g = 0; g < kGroups; ++g) {
            auto* entry = s.add_grouplist();
            entry->mutable_groupinfo()->set_groupid("g" + std::to_string(g));
            entry->mutable_groupinfo()->set_groupname("clan " + std::to_string(g));
            entry->mutable_groupinfo()->set_membercount(kMembers);
            for (int r : {1, 50, 99}) {
                auto* role = entry->mutable_groupinfo()->mutable_grouprole()->add_roleinfo();
                role->set_roleid(r);
                role->set_basepower(r == 1 ? 63 : 0);
            }
            for (int m = 0; m < kMembers; ++m) *entry->add_memberlist() = Member(g, m);
        }
        return s;
    }();
    return sync;
}

// The store before a sync: the groups, 90 % of their members, and 10 % other members.
void Prepare() {
    auto& db = sdk::SocialSdk::Db();
    // Both tables are emptied first, so that rows left by the previous sync do not carry over into
    // the next starting state. User rows are not cleared here.
    db.DeleteAll<sdk::LocalGroupMember>();
    db.DeleteAll<sdk::LocalGroup>();
    std::vector<sdk::LocalGroup> groups;
    std::vector<sdk::LocalGroupMember> members;
    for (const auto& entry : Sync().grouplist()) {
        groups.push_back(sdk::GroupConvert::ServerDataToLocal(entry.groupinfo()));
        for (int m = 0; m < kMembers; ++m) {
            sw::GroupMemberFullInfo info = m < kMembers * 9 / 10 ? entry.memberlist(m) : entry.memberlist(m);
            // With 250 members the border is 225: members 0 to 224 keep their ids, and 225 to 249
            // become other225 to other249. A sync therefore meets 25 missing and 25 surplus
            // members per group, 500 of each in total.
            if (m >= kMembers * 9 / 10) info.mutable_userinfo()->set_userid("other" + std::to_string(m));
            members.push_back(sdk::GroupConvert::ServerDataToLocal(info));
        }
    }
    db.InsertOrReplaceAll(groups);
    db.InsertOrReplaceAll(members);
}

void BM_GroupSync(benchmark::State& state) {
    Environment();
    sdk::Group group;
    sw::GeneralMsgData msg;
    msg.set_event("topic.group.sync");
    msg.set_topic(sw::TopicType(2));
    // Serialised once, outside the loop. The handler receives bytes, as it would from a push, so
    // decoding them is part of the measured time.
    msg.set_data(Sync().SerializeAsString());
    for (auto _ : state) {
        // The store must be put back before each sync, since a second sync of the same data would
        // find nothing left to reconcile. Pausing keeps that rebuild out of the result.
        state.PauseTiming();
        Prepare();
        state.ResumeTiming();
        group.DoHandlePushMessage(msg);
    }
    // Only member rows are counted, although the time also covers groups, roles and users; this
    // gives the same unit as the raw insert.
    state.SetItemsProcessed(state.iterations() * kGroups * kMembers);
}

void BM_RawMemberInsert(benchmark::State& state) {
    // Needed before the open: it sets up the database folder and the passphrase used below.
    Env& env = Environment();
    sqlite3* db = nullptr;
    sqlite3_open(DB::DatabaseFile(kUser).c_str(), &db);
    sqlite3_key(db, env.passphrase.data(), int(env.passphrase.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS RawMember (Id TEXT PRIMARY KEY NOT NULL, IdCache TEXT, GroupID TEXT, UserID "
                 "TEXT, RoleLevel INTEGER, JoinTime INTEGER, JoinSource INTEGER, InviterUserID TEXT, OperatorUserID TEXT, "
                 "Ex TEXT)",
                 nullptr, nullptr, nullptr);
    // Converted before timing with the same function that Prepare uses, so the loop below measures
    // binding and SQLite alone.
    std::vector<sdk::LocalGroupMember> rows;
    for (const auto& entry : Sync().grouplist())
        for (const auto& m : entry.memberlist()) rows.push_back(sdk::GroupConvert::ServerDataToLocal(m));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO RawMember VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    auto text = [&](int i, const std::optional<std::string>& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call.
        // An empty optional is stored as NULL, not as an empty text.
        if (v) sqlite3_bind_text(st, i, v->data(), int(v->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(st, i);
    };
    for (auto _ : state) {
        // One transaction for the 5,000 rows; without it SQLite would commit after each insert and
        // the baseline would mostly measure commits. The ids repeat, so from the second pass on
        // each insert replaces an existing row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& r : rows) {
            const std::string id = r.Id();
            sqlite3_bind_text(st, 1, id.data(), int(id.size()), SQLITE_TRANSIENT);
            text(2, r.IdCache);
            text(3, r.GroupID);
            text(4, r.UserID);
            sqlite3_bind_int(st, 5, r.RoleLevel);
            sqlite3_bind_int(st, 6, r.JoinTime);
            sqlite3_bind_int(st, 7, r.JoinSource);
            text(8, r.InviterUserID);
            text(9, r.OperatorUserID);
            text(10, r.Ex);
            sqlite3_step(st);
            // A stepped statement must be reset before it can be bound and run again. Reset keeps
            // the old bindings, but the loop sets all ten columns for each row.
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Statements are finalised first, because sqlite3_close refuses to close a connection that
    // still has some open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * int64_t(rows.size()));
}

struct DiffLists {
    std::vector<sdk::LocalGroupMember> server, local;
    DiffLists() {
        for (int i = 0; i < 5000; ++i) {
            sw::GroupMemberFullInfo m = Member(i / kMembers, i % kMembers);
            server.push_back(sdk::GroupConvert::ServerDataToLocal(m));
            // Each ten rows give one difference of each kind. Row 250 is u1_0 on the server and
            // gone250 locally, so one is added and one removed; row 251 keeps its id but has join
            // time 1 instead of 1001, so it is changed. Overall that makes 500 added, 500 removed,
            // 500 changed and 4,000 equal.
            if (i % 10 == 0) m.mutable_userinfo()->set_userid("gone" + std::to_string(i));
            if (i % 10 == 1) m.set_jointime(1);
            local.push_back(sdk::GroupConvert::ServerDataToLocal(m));
        }
        // Id() runs once on each row here, so any work it does only on first use falls outside
        // both diff benchmarks, whichever runs first.
        for (auto& m : server) m.Id();
        for (auto& m : local) m.Id();
    }
};
const DiffLists& Lists() {
    static const DiffLists lists;
    return lists;
}

void BM_CheckDiff(benchmark::State& state) {
    const auto& l = Lists();
    // Created once outside the loop, so wrapping the lambda in a std::function is not timed.
    std::function<std::string(const sdk::LocalGroupMember&)> key = [](const sdk::LocalGroupMember& m) { return m.Id(); };
    for (auto _ : state) {
        auto diff = sdk::WSUtils::CheckDiff(l.server, l.local, key);
        benchmark::DoNotOptimize(diff.changes.size());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}

void BM_HashDiff(benchmark::State& state) {
    const auto& l = Lists();
    for (auto _ : state) {
        // The maps are rebuilt in each pass, because CheckDiff also starts from two plain lists.
        // They map an id to its index; emplace would keep the first row of a duplicate id, but the
        // ids here are unique.
        std::unordered_map<std::string, int32_t> a, b;
        for (size_t i = 0; i < l.server.size(); ++i) a.emplace(l.server[i].Id(), int32_t(i));
        for (size_t i = 0; i < l.local.size(); ++i) b.emplace(l.local[i].Id(), int32_t(i));
        std::vector<int32_t> added, removed, changed;
        for (size_t i = 0; i < l.server.size(); ++i) {
            auto it = b.find(l.server[i].Id());
            // An id unknown locally is an addition; a known one counts as changed only if the
            // whole rows differ. Removals need the second pass, since this one never visits ids
            // that exist only locally.
            if (it == b.end()) added.push_back(int32_t(i));
            else if (!(l.server[i] == l.local[size_t(it->second)])) changed.push_back(int32_t(i));
        }
        for (size_t i = 0; i < l.local.size(); ++i)
            if (!a.count(l.local[i].Id())) removed.push_back(int32_t(i));
        benchmark::DoNotOptimize(changed.size());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}

// Ids follow from the starting number: Batch(2000) holds b2000 to b2499. Callers step by 500, so
// successive batches do not overlap.
std::vector<sw::CmsUser> Batch(int64_t first) {
    std::vector<sw::CmsUser> list(500);
    for (int i = 0; i < 500; ++i) {
        list[size_t(i)].mutable_user()->set_userid("b" + std::to_string(first + i));
        list[size_t(i)].mutable_user()->set_nickname("user " + std::to_string(first + i));
    }
    return list;
}

void BM_UserBatchAtCap(benchmark::State& state) {
    Environment();
    int64_t next = 0;
    // Four batches of 500 fill the store to its 2,000-row cap before timing, with times 0, 500,
    // 1000 and 1500. The loop then starts at 2000 with ids not used by these batches, so room has
    // to be made from the first timed batch on.
    for (int i = 0; i < 4; ++i, next += 500) {
        gNow = next;
        sdk::UserDB::UpdateUserInfos(Batch(next));
    }
    for (auto _ : state) {
        // Building the strings of a batch and moving the clock are not part of the store's work.
        state.PauseTiming();
        auto batch = Batch(next);
        gNow = next;
        next += 500;
        state.ResumeTiming();
        sdk::UserDB::UpdateUserInfos(batch);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}

void BM_RawUserBatch(benchmark::State& state) {
    Env& env = Environment();
    sqlite3* db = nullptr;
    sqlite3_open(DB::DatabaseFile(kUser).c_str(), &db);
    sqlite3_key(db, env.passphrase.data(), int(env.passphrase.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;", nullptr, nullptr, nullptr);
    // The index on UpdateTime lets the delete below find the oldest rows in order, without sorting
    // the table on each pass.
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS RawUser (UserID TEXT PRIMARY KEY NOT NULL, Nickname TEXT, FaceURL TEXT, Avf "
                 "TEXT, RegTime INTEGER, LastLogin INTEGER, ClanID TEXT, Country TEXT, DisallowStrangerChat INTEGER, Ex "
                 "TEXT, ExtInfo TEXT, OnlineStatus INTEGER, Stealth INTEGER, CustomStatus INTEGER, BpTag INTEGER, "
                 "UpdateTime INTEGER); CREATE INDEX IF NOT EXISTS RawUser_UpdateTime ON RawUser (UpdateTime)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* del = nullptr;
    // Only the id, the nickname and the update time are bound; the other 13 columns are constants,
    // so rows have full width at little binding cost.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO RawUser VALUES (?,?,'','',0,0,'','',0,'','',0,0,0,0,?)", -1, &ins, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM RawUser WHERE UserID IN (SELECT UserID FROM RawUser ORDER BY UpdateTime LIMIT ?)",
                       -1, &del, nullptr);
    int64_t next = 0;
    // The starting number doubles as the update time of the whole batch, just as gNow does in
    // BM_UserBatchAtCap.
    auto insert = [&](int64_t first) {
        for (int i = 0; i < 500; ++i) {
            const std::string id = "b" + std::to_string(first + i), nick = "user " + std::to_string(first + i);
            sqlite3_bind_text(ins, 1, id.data(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, nick.data(), int(nick.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(ins, 3, first);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
    };
    for (int i = 0; i < 4; ++i, next += 500) insert(next);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Inserting takes the table from 2,000 to 2,500 rows and the delete brings it back by
        // removing the 500 with the lowest update time, so the table size is steady across passes.
        insert(next);
        next += 500;
        sqlite3_bind_int(del, 1, 500);
        sqlite3_step(del);
        sqlite3_reset(del);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(del);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 500);
}

BENCHMARK(BM_RawMemberInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupSync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashDiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUserBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserBatchAtCap)->Unit(benchmark::kMillisecond);

}  // namespace benchsocial

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        // The names must equal the registered function names. Both sides handle 5,000 rows per
        // pass, so their times compare directly: a raw insert of 40 ms allows a sync of 80 ms.
        r.PrintRatio("group sync / raw member insert", "BM_GroupSync", "BM_RawMemberInsert", 2.0);
        r.PrintRatio("CheckDiff / hash diff", "BM_CheckDiff", "BM_HashDiff", 3.0);
        r.PrintRatio("user batch at cap / raw insert+delete", "BM_UserBatchAtCap", "BM_RawUserBatch", 2.0);
    });
}
