/*
 * Checks that the local snapshot of the user's record belongs to one user, and that per-user
 * settings and files stay under that user's id. A map stands in for the settings backend, and a
 * signed-in user is needed since the snapshot is tied to its owner. Login, backend, handlers and
 * game data are global, so the fixture sets them up and takes them down around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "data/datasync/DataSyncStartup.h"
#include "engine/base/Exceptions.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "engine/core/Log.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "model/UserData.h"
#include "platform/account/LoginHelper.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        // Reading a missing key inserts an empty value into the map. The count that the first hook
        // reports below is 0 only because nothing reads the key before it.
        LocalUserDataStore::SetBackend([this](const std::string& k) { return settings[k]; },
                                       [this](const std::string& k, const std::string& v) { settings[k] = v; });
        Login(123);
        GameData::Reset();
    }
    // The backend captures this, so it is detached before the map it writes to is destroyed.
    void TearDown() override {
        LocalUserDataStore::SetBackend(nullptr, nullptr);
        LocalUserDataStore::ClearHandlers();
        LoginHelper::DeleteUserInfo();
        UserStorage::Clear();
        GameData::Reset();
    }
    static void Login(int32_t id) {
        auto info = std::make_shared<LoginUserInfo>();
        info->userId = id;
        LoginHelper::SaveUserInfo(info);
    }
    std::map<std::string, std::string> settings;
};

TEST_F(LocalStorageTest, SnapshotRoundTripsForItsOwnerOnly) {
    std::vector<std::string> order;
    LocalUserDataStore::AddBeforeSave([&] { order.push_back("before:" + std::to_string(settings.count("local_storage_pref_key"))); });
    LocalUserDataStore::AddAfterSave([&] { order.push_back("after:" + std::to_string(settings.count("local_storage_pref_key"))); });
    GameData::User().landPool->currentLandType = 2;
    LocalUserDataStore::Save();
    // The first hook runs before the snapshot is written and the second after it, seen by whether
    // the key exists.
    EXPECT_EQ(order, (std::vector<std::string>{"before:0", "after:1"}));
    EXPECT_TRUE(LocalUserDataStore::HasSaved());
    // Puts the land type back to 0, so the 2 found afterwards can come only from the snapshot.
    GameData::Reset();
    LocalUserDataStore::Load();
    EXPECT_EQ(GameData::User().landPool->currentLandType, 2);

    // Another user's snapshot is not installed and is cleared.
    GameData::Reset();
    // Switches the user but leaves the stored snapshot of 123 in place.
    Login(456);
    LocalUserDataStore::Load();
    EXPECT_EQ(GameData::User().landPool->currentLandType, 0);
    EXPECT_FALSE(LocalUserDataStore::HasSaved());
}

TEST_F(LocalStorageTest, EmptyOrCorruptSnapshotLeavesTheRecord) {
    GameData::User().landPool->currentLandType = 3;
    engine::LogCapture capture;
    LocalUserDataStore::Load();
    // Having no snapshot is normal and logs no error; broken text logs one. In both cases the
    // record keeps its 3.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
    settings["local_storage_pref_key"] = "{not json";
    LocalUserDataStore::Load();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "LoadLocalData error: "));
    EXPECT_EQ(GameData::User().landPool->currentLandType, 3);
}

TEST_F(LocalStorageTest, UserKeysAndFilesArePerUser) {
    std::map<std::string, int32_t> ints;
    UserStorage::SetUp(123);
    // Gives the default for a missing key without inserting it, so the count below reflects writes
    // alone.
    UserStorage::getInt = [&](const std::string& k, int32_t d) { return ints.count(k) ? ints[k] : d; };
    UserStorage::setInt = [&](const std::string& k, int32_t v) { ints[k] = v; };
    UserStorage::SetInt("arena_battle_log_red_dot_show", 1);
    // The user's id is put in front of the key, while callers go on using the short name.
    EXPECT_EQ(ints.count("123/arena_battle_log_red_dot_show"), 1u);
    EXPECT_EQ(UserStorage::GetInt("arena_battle_log_red_dot_show"), 1);
    EXPECT_EQ(UserStorage::PathOf("snap/a.bin"), UserStorage::rootDirectory + "/snap/a.bin");
    EXPECT_EQ(UserStorage::rootDirectory.substr(UserStorage::rootDirectory.size() - 4), "/123");
    // A path that climbs out of the user's folder or starts at the root is refused by an
    // exception, not trimmed.
    EXPECT_THROW(UserStorage::PathOf("../456/a.bin"), engine::ArgumentException);
    EXPECT_THROW(UserStorage::PathOf("/etc/passwd"), engine::ArgumentException);
}

}  // namespace
