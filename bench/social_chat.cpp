// The chat store on the encrypted database against raw SQLCipher on the same keyed file, in the
// same run:
//   * ChatDbUtil.InsertOrUpdateMessage of 10,000 messages, each its own statement as the kit
//     writes, against raw prepared inserts of the same rows, one per statement: within 1.5x
//     (the raw inserts in one transaction shown beside them);
//   * a history page (the last 10 of a chat) against a raw SELECT with the same filter, order and
//     limit: within 1.5x;
//   * after a restart, a 10,000-message conversation among 50,000 rows of other chats: its first
//     page plus its unread recount against the raw indexed queries giving the same rows: within
//     2x, with the in-memory rule (all rows of the session type filtered and sorted in memory);
//   * the receive path (ParseToSaveChatMsg with 200 stored conversations) per message, with its
//     parts: log write, conversation write, red-dot recount.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "foundation/social/DefaultSocialLocalizationImpl.h"
#include "foundation/social/DefaultSocialSdkSettings.h"
#include "social/chat/ChatDbUtil.h"
#include "social/chat/MsgConvert.h"
#include "social/controller/SocialController.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/ConversationHandler.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/WebsocketInterface.h"

#include "BenchSupport.h"

namespace benchchat {

namespace kit = Com::Vantor::SocialSdk;

constexpr int kRows = 10000;
constexpr int kOthers = 50000;
const std::string kSelf = "1";
const std::string kPeer = "2";
constexpr int64_t kT0 = 1700000000000;

class NullWebsocket : public kit::WebsocketInterface {
public:
    int32_t GetIdentifierConstForSendMsg() override { return 1003; }
    void SendMessage(const std::string&) override {}
    void RegisterEvents(const std::string&, EventCallback) override {}
    void UnregisterEvents(const std::string&) override {}
};

kit::LocalChatLog Log(int i, const std::string& from, const std::string& to, int64_t time) {
    kit::LocalChatLog r;
    r.ClientMsgID = from + "-" + std::to_string(i) + "-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    r.SendID = from;
    r.RecvID = to;
    r.GroupID = to;
    r.SenderPlatformID = 2;
    r.SessionType = 1;
    r.MsgFrom = 100;
    r.ContentType = 101;
    r.Content = "a chat line of ordinary length, message number " + std::to_string(i);
    r.SendTime = r.CreateTime = time;
    r.Status = 2;
    r.OriginContent = "YSBjaGF0IGxpbmU=";
    return r;
}

const std::vector<kit::LocalChatLog>& Rows() {
    static const std::vector<kit::LocalChatLog> rows = [] {
        std::vector<kit::LocalChatLog> r;
        for (int i = 0; i < kRows; ++i) r.push_back(Log(i, i % 2 ? kSelf : "9", i % 2 ? "9" : kSelf, kT0 + i));
        return r;
    }();
    return rows;
}

struct Env {
    std::filesystem::path dir;
    std::string passphrase;
    Env() {
        engine::Log::SetConsole(false);
        // In memory-backed storage when there is one: the figures compare statements, not disk flushes.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        dir = base / ("bench_chat_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "secrets");
        ::chmod((dir / "secrets").c_str(), 0700);
        engine::Paths::SetPersistentDataPath(dir.string());
        DB::SetFilePath(dir.string());
        DBCipherSettings::SetFolder((dir / "secrets").string());
        kit::SocialSdk::GetSelfUserIdFunc = [] { return kSelf; };
        kit::SocialSdk::GetServerTimestampFunc = [] { return kT0 / 1000; };
        kit::SocialSdk::SetWebsocket(std::make_shared<NullWebsocket>());
        kit::SocialSdk::SetLocalization(std::make_shared<DefaultSocialLocalizationImpl>());
        Open();
        // The file has its first page before a raw connection opens it.
        kit::SocialSdk::Db().EnsureIndex<kit::LocalChatLog>(kit::ChatDbUtil::HistoryIndex, {"SessionType", "SendTime"});
        kit::SocialController::Instance().OnInit();
        const DBCipherSettings::Values v = DBCipherSettings::Load();
        passphrase = DB::DesEncode(kSelf, v.key, v.iv);
    }
    void Open() { kit::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>(kSelf)); }
    ~Env() {
        kit::SocialSdk::Reset();
        DB::Close();
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dir);
    }
};
Env& Environment() {
    static Env env;
    return env;
}

constexpr const char* kColumns =
    "(ClientMsgID TEXT PRIMARY KEY NOT NULL, SendID TEXT, RecvID TEXT, GroupID TEXT, ServerMsgID TEXT, SenderPlatformID "
    "INTEGER, SenderNickname TEXT, SenderFaceURL TEXT, SessionType INTEGER, MsgFrom INTEGER, ContentType INTEGER, Content "
    "TEXT, Seq INTEGER, SendTime INTEGER, CreateTime INTEGER, Status INTEGER, OriginContent TEXT)";

sqlite3* OpenRaw() {
    Env& env = Environment();
    sqlite3* db = nullptr;
    sqlite3_open(DB::DatabaseFile(kSelf).c_str(), &db);
    sqlite3_key(db, env.passphrase.data(), static_cast<int>(env.passphrase.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("CREATE TABLE IF NOT EXISTS RawChatLog ") + kColumns).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS RawChatLog_ST ON RawChatLog (SessionType, SendTime)", nullptr, nullptr, nullptr);
    return db;
}

void Text(sqlite3_stmt* st, int i, const std::string& s) { sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT); }

void BindRow(sqlite3_stmt* st, const kit::LocalChatLog& r) {
    Text(st, 1, r.ClientMsgID);
    Text(st, 2, r.SendID);
    Text(st, 3, r.RecvID);
    Text(st, 4, r.GroupID);
    Text(st, 5, r.ServerMsgID);
    sqlite3_bind_int64(st, 6, r.SenderPlatformID);
    Text(st, 7, r.SenderNickname);
    Text(st, 8, r.SenderFaceURL);
    sqlite3_bind_int64(st, 9, r.SessionType);
    sqlite3_bind_int64(st, 10, r.MsgFrom);
    sqlite3_bind_int64(st, 11, r.ContentType);
    Text(st, 12, r.Content);
    sqlite3_bind_int64(st, 13, r.Seq);
    sqlite3_bind_int64(st, 14, r.SendTime);
    sqlite3_bind_int64(st, 15, r.CreateTime);
    sqlite3_bind_int64(st, 16, r.Status);
    Text(st, 17, r.OriginContent);
}

kit::LocalChatLog ReadRow(sqlite3_stmt* st) {
    auto text = [&](int i) {
        const unsigned char* p = sqlite3_column_text(st, i);
        return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(st, i))) : std::string();
    };
    kit::LocalChatLog r;
    r.ClientMsgID = text(0);
    r.SendID = text(1);
    r.RecvID = text(2);
    r.GroupID = text(3);
    r.ServerMsgID = text(4);
    r.SenderPlatformID = sqlite3_column_int(st, 5);
    r.SenderNickname = text(6);
    r.SenderFaceURL = text(7);
    r.SessionType = sqlite3_column_int(st, 8);
    r.MsgFrom = sqlite3_column_int(st, 9);
    r.ContentType = sqlite3_column_int(st, 10);
    r.Content = text(11);
    r.Seq = sqlite3_column_int(st, 12);
    r.SendTime = sqlite3_column_int64(st, 13);
    r.CreateTime = sqlite3_column_int64(st, 14);
    r.Status = sqlite3_column_int(st, 15);
    r.OriginContent = text(16);
    return r;
}

void RawInsert(benchmark::State& state, bool oneTransaction) {
    sqlite3* db = OpenRaw();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO RawChatLog VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    for (auto _ : state) {
        if (oneTransaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& r : Rows()) {
            if (!oneTransaction) sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            BindRow(st, r);
            sqlite3_step(st);
            sqlite3_reset(st);
            if (!oneTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (oneTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
void BM_RawInsertEach(benchmark::State& state) { RawInsert(state, false); }
void BM_RawInsertOneTransaction(benchmark::State& state) { RawInsert(state, true); }

void BM_ChatInsertOrUpdateMessage(benchmark::State& state) {
    Environment();
    std::vector<kit::MsgStruct> messages;
    for (const auto& r : Rows()) messages.push_back(kit::MsgConvert::FromLocalChatLog(r));
    for (auto _ : state)
        for (const auto& m : messages) kit::ChatDbUtil::InsertOrUpdateMessage(m);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The large store: a 10,000-message conversation with kPeer among 50,000 rows of 100 other chats,
// written once, then the database opened again.
void FillLargeStore() {
    static bool done = false;
    if (done) return;
    done = true;
    Env& env = Environment();
    std::vector<kit::LocalChatLog> rows;
    for (int i = 0; i < kRows + kOthers; ++i) {
        const bool target = i % 6 == 0 && i / 6 < kRows;
        std::string other = "p" + std::to_string(i % 100);
        rows.push_back(target ? Log(i, i % 12 ? kPeer : kSelf, i % 12 ? kSelf : kPeer, kT0 + i)
                              : Log(i, other, kSelf, kT0 + i));
    }
    kit::SocialSdk::Db().InsertOrReplaceAll(rows);
    DB::Close();
    env.Open();
    kit::SocialSdk::Db().EnsureIndex<kit::LocalChatLog>(kit::ChatDbUtil::HistoryIndex, {"SessionType", "SendTime"});
}

kit::LocalConversation Target() {
    kit::LocalConversation c = kit::ConversationDBUtil::CreateConv("single_" + kPeer, kPeer, 1);
    c.UpdateUnreadCountTime = kT0 + 6 * (kRows - 20);  // the last 20 messages unread
    return c;
}

void BM_ChatFirstPageAndUnread(benchmark::State& state) {
    Environment();
    FillLargeStore();
    const kit::LocalConversation conv = Target();
    for (auto _ : state) {
        auto page = kit::ChatDbUtil::GetLocalChatLog(kPeer, 1, 10, 0);
        int32_t unread = kit::ChatDbUtil::CountConvMessagesAfter(conv, conv.UpdateUnreadCountTime, kSelf);
        benchmark::DoNotOptimize(page.data());
        benchmark::DoNotOptimize(unread);
    }
}

void BM_ChatPage(benchmark::State& state) {
    Environment();
    FillLargeStore();
    for (auto _ : state) benchmark::DoNotOptimize(kit::ChatDbUtil::GetLocalChatLog(kPeer, 1, 10, 0).data());
}

sqlite3_stmt* RawPageStatement(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM LocalChatLog WHERE SessionType = ? AND Status <= ? AND (SendID = ? OR RecvID = ?) "
                       "ORDER BY SendTime DESC LIMIT ?",
                       -1, &st, nullptr);
    return st;
}

std::vector<kit::LocalChatLog> RawPage(sqlite3_stmt* st) {
    sqlite3_bind_int(st, 1, 1);
    sqlite3_bind_int(st, 2, 3);
    Text(st, 3, kPeer);
    Text(st, 4, kPeer);
    sqlite3_bind_int(st, 5, 10);
    std::vector<kit::LocalChatLog> rows;
    while (sqlite3_step(st) == SQLITE_ROW) rows.push_back(ReadRow(st));
    sqlite3_reset(st);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void BM_RawPage(benchmark::State& state) {
    Environment();
    FillLargeStore();
    sqlite3* db = OpenRaw();
    sqlite3_stmt* st = RawPageStatement(db);
    for (auto _ : state) benchmark::DoNotOptimize(RawPage(st).data());
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_RawFirstPageAndUnread(benchmark::State& state) {
    Environment();
    FillLargeStore();
    sqlite3* db = OpenRaw();
    sqlite3_stmt* page = RawPageStatement(db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM LocalChatLog WHERE SessionType = ? AND Status <= ? AND SendTime > ? AND "
                       "SendID != ? AND (SendID = ? OR RecvID = ?)",
                       -1, &count, nullptr);
    const int64_t after = Target().UpdateUnreadCountTime;
    for (auto _ : state) {
        auto rows = RawPage(page);
        sqlite3_bind_int(count, 1, 1);
        sqlite3_bind_int(count, 2, 3);
        sqlite3_bind_int64(count, 3, after);
        Text(count, 4, kSelf);
        Text(count, 5, kPeer);
        Text(count, 6, kPeer);
        int64_t unread = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        sqlite3_reset(count);
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(unread);
    }
    sqlite3_finalize(page);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// The rule as first described: the database filters status and session type only; the chat rule,
// the order and the count run in memory over every matching row.
void BM_InMemoryRuleFirstPageAndUnread(benchmark::State& state) {
    Environment();
    FillLargeStore();
    const kit::LocalConversation conv = Target();
    for (auto _ : state) {
        auto all = kit::SocialSdk::Db().Query<kit::LocalChatLog>().Where("Status", "<=", 3).Where("SessionType", 1).ToList();
        std::vector<kit::LocalChatLog> chat;
        for (auto& r : all)
            if (r.SendID == kPeer || r.RecvID == kPeer) chat.push_back(std::move(r));
        std::stable_sort(chat.begin(), chat.end(), [](const auto& a, const auto& b) { return a.SendTime < b.SendTime; });
        std::vector<kit::LocalChatLog> page(chat.end() - std::min<size_t>(10, chat.size()), chat.end());
        int32_t unread = 0;
        for (const auto& r : chat) unread += r.SendTime > conv.UpdateUnreadCountTime;
        benchmark::DoNotOptimize(page.data());
        benchmark::DoNotOptimize(unread);
    }
}

// The receive path over 200 stored conversations: one message per iteration, peers in turn.
void FillConversations() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int i = 0; i < 200; ++i) {
        auto c = kit::ConversationDBUtil::CreateConv("single_r" + std::to_string(i), "r" + std::to_string(i), 1);
        c.LatestMsgSendTime = kT0;
        kit::ConversationDBUtil::InsertOrUpdateCommonMessage(c);
    }
}

social_sdk_ws::MsgData Incoming(int64_t i) {
    social_sdk_ws::MsgData d;
    d.set_clientmsgid("r-" + std::to_string(i) + "-8c1d5e0a-2b3f-4c6d-9e7f-0a1b2c3d4e5f");
    d.set_sendid("r" + std::to_string(i % 200));
    d.set_recvid(kSelf);
    d.set_groupid(kSelf);
    d.set_sessiontype(1);
    d.set_msgfrom(100);
    d.set_contenttype(101);
    d.set_content("hello there, how is the farm today?");
    d.set_sendtime(kT0 + 1000 + i);
    d.set_createtime(kT0 + 1000 + i);
    return d;
}

void BM_ReceivePath(benchmark::State& state) {
    Environment();
    FillConversations();
    auto& notify = *kit::SocialController::Instance().ChatNotify_;
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(notify.ParseToSaveChatMsg(Incoming(i++)).get());
    state.SetItemsProcessed(state.iterations());
}

void BM_ReceiveLogWrite(benchmark::State& state) {
    Environment();
    int64_t i = 1 << 20;
    for (auto _ : state) {
        auto m = kit::MsgConvert::FromMsgData(Incoming(i++));
        kit::ChatDbUtil::InsertOrUpdateMessage(m);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReceiveConversationWrite(benchmark::State& state) {
    Environment();
    FillConversations();
    int64_t i = 0;
    for (auto _ : state) {
        auto c = kit::ConversationDBUtil::GetLocalConversation("single_r" + std::to_string(i++ % 200));
        c->UnreadCount += 1;
        kit::ConversationDBUtil::InsertOrUpdateCommonMessage(*c);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReceiveRedDotRecount(benchmark::State& state) {
    Environment();
    FillConversations();
    for (auto _ : state) kit::ConversationHandler::CheckRedChat();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RawInsertEach)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ChatInsertOrUpdateMessage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawInsertOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawFirstPageAndUnread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatFirstPageAndUnread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InMemoryRuleFirstPageAndUnread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceivePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceiveLogWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceiveConversationWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceiveRedDotRecount)->Unit(benchmark::kMicrosecond);

}  // namespace benchchat

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("InsertOrUpdateMessage / raw", "BM_ChatInsertOrUpdateMessage/iterations:1", "BM_RawInsertEach/iterations:1", 1.5);
        r.PrintRatio("raw one transaction / raw each", "BM_RawInsertOneTransaction", "BM_RawInsertEach/iterations:1", 0);
        r.PrintRatio("history page / raw", "BM_ChatPage", "BM_RawPage", 1.5);
        r.PrintRatio("first page + unread / raw", "BM_ChatFirstPageAndUnread", "BM_RawFirstPageAndUnread", 2.0);
        r.PrintRatio("in-memory rule / raw", "BM_InMemoryRuleFirstPageAndUnread", "BM_RawFirstPageAndUnread", 0);
    });
}
