#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/Hash.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "network/reliable/ReliableTestSupport.h"
#include "network/reliable/WsReliableMsgCacheImpl.h"

using Social::WS::WsReliableMsgCacheImpl;
using Vantor::server_message_process::Core::TopicData;

namespace {

class ReliableCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("reliable_cache_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        engine::Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

std::string Header(const std::string& text) { return WsReliableMsgCacheImpl::ToBase64(text) + "\n"; }

}  // namespace

TEST_F(ReliableCacheTest, RecordsRoundTripThroughTheUsersFile) {
    WsReliableMsgCacheImpl store;
    store.Setup("u42");
    EXPECT_EQ(store.SavePath(), (dir / "u42" / "UmVsaWFibGU=").string());
    EXPECT_TRUE(store.Query().empty());  // no file yet

    store.InsertOrReplaceAll({TopicData{3, 10, 12}});
    const std::string record = "SWQ6MztMb2NhbDoxMDtTZXJ2ZXI6MTI=\n";
    EXPECT_EQ(engine::File::ReadAllText(store.SavePath()),
              Header("Format:2;Count:1;Sum:" + engine::Sha256Hex(record)) + record);
    EXPECT_EQ(WsReliableMsgCacheImpl::FromBase64("SWQ6MztMb2NhbDoxMDtTZXJ2ZXI6MTI="), "Id:3;Local:10;Server:12");
    auto records = store.Query();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (TopicData{3, 10, 12}));

    store.InsertOrReplaceAll({});
    EXPECT_EQ(engine::File::ReadAllText(store.SavePath()), Header("Format:2;Count:0;Sum:" + engine::Sha256Hex("")));
    EXPECT_TRUE(store.Query().empty());
    // Only the file itself is left in the folder: it is replaced, not rewritten in place.
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir / "u42")) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(ReliableCacheTest, ADamagedFileReadsAsNoFile) {
    WsReliableMsgCacheImpl store;
    store.Setup("u1");
    auto line = [](const std::string& text) { return WsReliableMsgCacheImpl::ToBase64(text) + "\n"; };
    const std::string good = line("Id:1;Local:5;Server:6");
    const std::string whole = WsReliableMsgCacheImpl::ToBase64("Id:2;Local:10;Server:12");
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"not base64", good + "!!not base64!!\n"},
        {"base64 with white space", good + whole.substr(0, 8) + " " + whole.substr(8) + "\n"},
        {"base64 cut short", good + whole.substr(0, whole.size() - 2) + "\n"},
        {"a property cut off", good + line("Id:1;L")},
        {"a property missing", line("Server:9;Unknown:3;;Id:4;nocolon") + good},
        {"not a number", good + line("Id:2;Local:x;Server:1")},
        {"an empty value", good + line("Id:2;Local:;Server:1")},
        {"beyond 32 bits", good + line("Id:2;Local:4294967296;Server:1")},
        {"an empty line", good + "\n"},
        {"the last line without its line feed", good + whole},
    };
    for (const Case& c : cases) {
        engine::File::WriteAllText(store.SavePath(), c.file);
        engine::LogCapture log;
        EXPECT_TRUE(store.Query().empty()) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ignored damaged reliable counters")) << c.what;
    }
    // Unknown properties and empty pieces are no damage.
    engine::File::WriteAllText(store.SavePath(), good + line(";Server:12;Extra:x;Local:10;Id:2;"));
    EXPECT_EQ(store.Query(), (std::vector<TopicData>{{1, 5, 6}, {2, 10, 12}}));
}

TEST_F(ReliableCacheTest, AFileCutOrChangedBetweenItsLinesIsDamaged) {
    WsReliableMsgCacheImpl store;
    store.Setup("u1");
    store.InsertOrReplaceAll({TopicData{1, 5, 6}, TopicData{2, 10, 12}, TopicData{3, 7, 7}});
    const std::string whole = engine::File::ReadAllText(store.SavePath());
    auto check = [&](const std::string& file, const std::string& what) {
        engine::File::WriteAllText(store.SavePath(), file);
        engine::LogCapture log;
        EXPECT_TRUE(store.Query().empty()) << what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ignored damaged reliable counters")) << what;
    };
    // Every cut, those on a line boundary included (an empty file is an empty store of either form).
    size_t boundaries = 0;
    for (size_t len = 1; len < whole.size(); ++len) {
        if (whole[len - 1] == '\n') ++boundaries;
        check(whole.substr(0, len), "cut at " + std::to_string(len));
    }
    EXPECT_EQ(boundaries, 3u);  // after the header and after each record but the last
    const size_t second = whole.find('\n', whole.find('\n') + 1) + 1;
    const size_t third = whole.find('\n', second) + 1;
    check(whole.substr(0, second) + whole.substr(third), "a record line dropped");
    check(whole.substr(0, second) + whole.substr(third) + whole.substr(second, third - second), "lines reordered");
    check(whole + whole.substr(second, third - second), "a record line added");

    engine::File::WriteAllText(store.SavePath(), whole);
    EXPECT_EQ(store.Query(), (std::vector<TopicData>{{1, 5, 6}, {2, 10, 12}, {3, 7, 7}}));
}

TEST_F(ReliableCacheTest, AFileWithoutTheHeaderStillLoads) {
    WsReliableMsgCacheImpl store;
    store.Setup("u1");
    auto line = [](const std::string& text) { return WsReliableMsgCacheImpl::ToBase64(text) + "\n"; };
    const struct {
        const char* what;
        std::string file;
        std::vector<TopicData> records;
    } cases[] = {
        {"one record", "SWQ6MztMb2NhbDoxMDtTZXJ2ZXI6MTI=\n", {{3, 10, 12}}},
        {"two records", line("Id:1;Local:5;Server:6") + line("Id:2;Local:10;Server:12"), {{1, 5, 6}, {2, 10, 12}}},
        {"line feeds after carriage returns", WsReliableMsgCacheImpl::ToBase64("Id:1;Local:5;Server:6") + "\r\n", {{1, 5, 6}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        engine::File::WriteAllText(store.SavePath(), c.file);
        engine::LogCapture log;
        EXPECT_EQ(store.Query(), c.records) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << c.what;
    }
    // Saving again writes the checked form.
    engine::File::WriteAllText(store.SavePath(), cases[1].file);
    store.InsertOrReplaceAll(store.Query());
    EXPECT_EQ(engine::File::ReadAllText(store.SavePath()),
              Header("Format:2;Count:2;Sum:" + engine::Sha256Hex(cases[1].file)) + cases[1].file);
}

TEST_F(ReliableCacheTest, TopicsOfADamagedFileResyncFromTheServer) {
    WsReliableMsgCacheImpl writer;
    writer.Setup("player");
    writer.InsertOrReplaceAll({TopicData{1, 7, 7}, TopicData{2, 3, 3}});
    std::string text = engine::File::ReadAllText(writer.SavePath());
    engine::File::WriteAllText(writer.SavePath(), text.substr(0, text.size() - 6));  // a torn write

    reliable_test::ReliableFixture fixture;
    auto store = std::make_shared<WsReliableMsgCacheImpl>();
    store->Setup("player");
    fixture.service.SetCacheImpl(store);
    EXPECT_EQ(*fixture.service.GetTopic(1), (TopicData{1, 0, 0}));  // not 7: nothing of the file is kept
    fixture.service.OnReceivedData(reliable_test::MaxMin({{1, 7, 0}}));
    EXPECT_EQ(fixture.TakePulls(1), (std::vector<std::vector<uint32_t>>{fixture.Range(1, 7)}));
}

TEST_F(ReliableCacheTest, UserIdsThatLeaveTheDataFolderAreRejected) {
    WsReliableMsgCacheImpl store;
    for (const char* bad : {"", "..", "a/b", "../x", "/etc"}) EXPECT_THROW(store.Setup(bad), engine::ArgumentException) << bad;
    engine::LogCapture log;
    store.InsertOrReplaceAll({TopicData{1, 1, 1}});  // no user: nothing written
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no user"));
    EXPECT_TRUE(store.Query().empty());
}

TEST_F(ReliableCacheTest, TheServiceSavesAndRestoresItsCounters) {
    {
        reliable_test::ReliableFixture first;
        auto store = std::make_shared<WsReliableMsgCacheImpl>();
        store->Setup("player");
        first.service.SetCacheImpl(store);
        first.service.OnReceivedData(reliable_test::Push(1, 1));
        first.service.OnReceivedData(reliable_test::Push(1, 2));
        first.service.OnReceivedData(reliable_test::Push(5, 4));
        engine::LogCapture log;
        first.service.Save();
        EXPECT_TRUE(log.Contains("reliableMsg save"));
        EXPECT_EQ(first.delivered.size(), 2u);  // what waited for the write is handed over with it
    }
    reliable_test::ReliableFixture second;
    auto store = std::make_shared<WsReliableMsgCacheImpl>();
    store->Setup("player");
    second.service.SetCacheImpl(store);
    EXPECT_EQ(*second.service.GetTopic(1), (TopicData{1, 2, 2}));
    EXPECT_EQ(*second.service.GetTopic(5), (TopicData{5, 0, 4}));
    second.service.OnReceivedData(reliable_test::Push(1, 2));  // already delivered last session
    second.service.OnReceivedData(reliable_test::Push(1, 3));
    second.RunFor(0.05);
    EXPECT_EQ(second.delivered, (std::vector<std::pair<int32_t, uint32_t>>{{1, 3}}));
}

namespace {

// A store that keeps every write, for what was stored when.
class RecordingStore : public Vantor::server_message_process::Core::ReliableCacheInterface {
public:
    void Setup(const std::string&) override {}
    void InsertOrReplaceAll(const std::vector<TopicData>& items) override { writes.push_back(items); }
    std::vector<TopicData> Query() override { return writes.empty() ? std::vector<TopicData>{} : writes.back(); }
    // The topic's Local in the latest write (0 before any).
    int32_t StoredLocal(int32_t topic) const {
        if (writes.empty()) return 0;
        for (const TopicData& t : writes.back())
            if (t.Id == topic) return t.Local;
        return 0;
    }
    std::vector<std::vector<TopicData>> writes;
};

}  // namespace

// Counters are stored when they advance, once per frame, and a numbered message reaches the
// owner only once the write that covers it is done: a crash at any moment never leaves a
// handed-over message that the next start would take again.
TEST_F(ReliableCacheTest, CountersAreStoredOncePerFrameBeforeTheirMessagesAreHandedOver) {
    reliable_test::ReliableFixture f;
    auto store = std::make_shared<RecordingStore>();
    f.service.SetCacheImpl(store);
    std::vector<std::string> seen;  // what the owner saw, with the stored Local at that moment
    f.service.callbackMsg = [&](const std::shared_ptr<const ws_proto::GeneralMsgData>& m) {
        seen.push_back(std::to_string(m->seqid()) + "@" + std::to_string(store->StoredLocal(m->topic())));
    };
    f.service.callbackTopicFinish = [&](int32_t topic) { seen.push_back("done" + std::to_string(topic)); };

    f.service.OnReceivedData(reliable_test::Push(1, 1));
    f.service.OnReceivedData(reliable_test::Push(1, 3));  // ahead of its turn: held
    f.service.OnReceivedData(reliable_test::Push(1, 2));  // closes the gap: 2 and 3
    f.service.OnReceivedData(reliable_test::Push(1, 0));  // unnumbered, after them
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(store->writes.empty());
    f.RunFor(0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"1@3", "done1", "2@3", "3@3", "0@3"}));
    EXPECT_EQ(store->writes.size(), 1u);

    // Frames in which nothing advances write nothing; an unnumbered message alone waits for none.
    f.RunFor(0.5);
    f.service.OnReceivedData(reliable_test::Push(1, 0));
    f.service.OnReceivedData(reliable_test::Push(1, 3));  // a repeat
    EXPECT_EQ(seen.size(), 6u);
    f.RunFor(0.5);
    EXPECT_EQ(store->writes.size(), 1u);

    // A pull answer's messages: one write for the batch, then the batch.
    seen.clear();
    f.service.OnReceivedData(reliable_test::PullAnswer(1, {4, 5, 6}));
    f.RunFor(0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"4@6", "5@6", "6@6"}));
    EXPECT_EQ(store->writes.size(), 2u);
    // An owner may flush after a batch of its own.
    seen.clear();
    f.service.OnReceivedData(reliable_test::Push(1, 7));
    f.service.Flush();
    EXPECT_EQ(seen, (std::vector<std::string>{"7@7"}));
    EXPECT_EQ(store->writes.size(), 3u);
}

// A new service for the same player (a new login or a restart in the same folder, without any
// explicit save) continues the stored counters: repeats, re-sent copies and pulls of what the
// first one handed over are not handed over again.
TEST_F(ReliableCacheTest, ANewServiceForThePlayerHandsNothingOverTwice) {
    std::vector<std::pair<int32_t, uint32_t>> handed;
    {
        reliable_test::ReliableFixture first;
        auto store = std::make_shared<WsReliableMsgCacheImpl>();
        store->Setup("player");
        first.service.SetCacheImpl(store);
        for (uint32_t seq = 1; seq <= 3; ++seq) first.service.OnReceivedData(reliable_test::Push(1, seq));
        first.RunFor(0.05);
        handed = first.delivered;
        first.service.OnReceivedData(reliable_test::Push(1, 4));  // gone with the service: not stored
    }
    reliable_test::ReliableFixture second;
    auto store = std::make_shared<WsReliableMsgCacheImpl>();
    store->Setup("player");
    second.service.SetCacheImpl(store);
    second.service.OnReceivedData(reliable_test::Push(1, 2));
    second.service.OnReceivedData(reliable_test::PullAnswer(1, {1, 2, 3, 4}));
    second.service.OnReceivedData(reliable_test::Push(1, 5));
    second.RunFor(0.05);
    handed.insert(handed.end(), second.delivered.begin(), second.delivered.end());
    EXPECT_EQ(handed, (std::vector<std::pair<int32_t, uint32_t>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}));
}
