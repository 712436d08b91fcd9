/*
 * Exercises the reliable message layer's topic cache and the social database against a real
 * database in a temporary folder. Before each test the fixture rebuilds the folder, the cipher
 * file and the database handle, and it takes them down afterwards. The tests save topics and
 * resume them in a second receiver, load a table holding several rows for one topic, and call the
 * database before and after a table exists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "social/SocialTestSupport.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/SocialReliableMsgCacheImpl.h"

using namespace social_test;
using Com::Vantor::SocialSdk::SocialReliableMsg;
using Com::Vantor::SocialSdk::SocialReliableMsgCacheImpl;
using Com::Vantor::SocialSdk::TopicData;

// Row type used only by the database test. Key is the primary key, so a second write with the same
// Key replaces the row, and the defaulted comparison lets whole rows be checked at once.
struct SocialDbRow {
    std::string Key;
    int32_t Value = 0;
    bool operator==(const SocialDbRow&) const = default;
};
ENGINE_REFLECT(SocialDbRow, ENGINE_PROP(Key).PrimaryKey(), ENGINE_PROP(Value))

namespace {

class TopicStoreTest : public ::testing::Test, public SyncFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // The removal below clears leftovers from an earlier process with the same id.
        dir_ = std::filesystem::temp_directory_path() / ("socialstore_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Prefs::ResetShared();
        DB::SetFilePath(dir_.string());
        const auto secrets = dir_ / "secrets";
        ::mkdir(secrets.c_str(), 0700);
        const auto file = secrets / DBCipherSettings::kFileName;
        std::ofstream(file) << "TestKey1\nIv345678\n";
        ::chmod(file.c_str(), 0600);
        // The file path and the cipher folder are both set before the first DB::connection() call
        // below.
        DBCipherSettings::SetFolder(secrets.string());
        Com::Vantor::SocialSdk::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>(kUser));
        // A fatal failure in SetUp makes the test framework skip the test body.
        ASSERT_TRUE(DB::connection());
    }
    void TearDown() override {
        // The shared handle is dropped first, then the database is closed, and only then is its
        // folder deleted.
        Com::Vantor::SocialSdk::SocialSdk::SetDb(nullptr);
        DB::Close();
        engine::Prefs::ResetShared();
        // With an error code the removal reports failure without throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(TopicStoreTest, PausesKeepOneRowPerTopicAndANewProcessResumes) {
    receiver.Reliable().SetCacheImpl(std::make_shared<SocialReliableMsgCacheImpl>());
    Keep(3, 4);
    Keep(8, 2);
    Connect();
    RunFor(0.05);
    // Ten saves of unchanged state must still leave two rows, one for topic 3 and one for topic 8.
    for (int i = 0; i < 10; ++i) receiver.Reliable().Save();
    auto rows = Com::Vantor::SocialSdk::SocialSdk::Db().Query<TopicData>().ToList();
    ASSERT_EQ(rows.size(), 2u);

    // A new process: the layer reads the rows and pulls only what is new.
    auto impl2 = std::make_shared<SocialReliableMsgSdkImpl>();
    // This receiver has its own implementation object and is never connected, so the values 4 and
    // 2 can only come from the stored rows.
    SocialMsgReceiver second(impl2);
    second.Reliable().SetCacheImpl(std::make_shared<SocialReliableMsgCacheImpl>());
    EXPECT_EQ(second.Reliable().GetTopic(3)->Local, 4);
    EXPECT_EQ(second.Reliable().GetTopic(8)->Local, 2);
}

TEST_F(TopicStoreTest, AnOlderFileWithSeveralRowsOfATopicLoadsTheLastOne) {
    // Topic 3 is inserted twice around topic 8. The later row {3, 4, 6} wins as a whole, with no
    // fields mixed in from {3, 1, 5}.
    DB::InsertAll(std::vector<TopicData>{{3, 1, 5}, {8, 2, 2}, {3, 4, 6}});
    SocialReliableMsg layer(std::make_shared<SocialReliableMsgSdkImpl>());
    layer.SetCacheImpl(std::make_shared<SocialReliableMsgCacheImpl>());
    EXPECT_EQ(*layer.GetTopic(3), (TopicData{3, 4, 6}));
    EXPECT_EQ(*layer.GetTopic(8), (TopicData{8, 2, 2}));
}

TEST_F(TopicStoreTest, TheKitsDatabaseBeforeAndAfterTheFirstWrite) {
    auto& db = Com::Vantor::SocialSdk::SocialSdk::Db();
    // While the table does not exist, reads come back empty, and neither a delete nor an empty
    // batch creates it.
    EXPECT_FALSE((db.Get<SocialDbRow>(std::string("a")).has_value()));
    EXPECT_TRUE(db.Query<SocialDbRow>().ToList().empty());
    db.DeleteAll<SocialDbRow>();
    db.InsertOrReplaceAll(std::vector<SocialDbRow>{});
    EXPECT_FALSE(DB::IsTableExist<SocialDbRow>());
    // The batch stores a=1 and b=2, the next write turns a into 3, and deleting b leaves only {a,
    // 3}. ReplaceAll then drops that row too and leaves only {c, 4}.
    db.InsertOrReplaceAll(std::vector<SocialDbRow>{{"a", 1}, {"b", 2}});
    db.InsertOrReplace(SocialDbRow{"a", 3});
    EXPECT_EQ((db.Get<SocialDbRow>(std::string("a"))), (SocialDbRow{"a", 3}));
    db.DeletePrimaryKey<SocialDbRow>(std::string("b"));
    EXPECT_EQ(db.Query<SocialDbRow>().ToList(), (std::vector<SocialDbRow>{{"a", 3}}));
    db.ReplaceAll(std::vector<SocialDbRow>{{"c", 4}});
    EXPECT_EQ(db.Query<SocialDbRow>().ToList(), (std::vector<SocialDbRow>{{"c", 4}}));
}
