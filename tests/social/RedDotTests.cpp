/*
 * Checks how red dot keys and counts become numbers on a tree of nodes, and how a refresh derives
 * them from stored records. The table test installs its own manager and unlock rule in the static
 * hooks of DefaultSocialSdkSettings and takes them out again at the end. The fixture tests work on
 * a stored database instead and read the raised keys from redDots. The last of them opens a
 * database with an outdated table and expects it to be upgraded.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/kit/RedDotManager.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "model/SocialMail.h"
#include "social/SocialStoreFixture.h"
#include "social/friend/LocalFriend.h"

namespace {

// One row: raise key with count while the module ids in unlocked are open, then expect the node at
// path to hold expected as its own number.
struct Case {
    const char* key;
    int32_t count;
    std::set<int32_t> unlocked;
    const char* path;
    int32_t expected;
};

}  // namespace

TEST(SocialRedDot, HandleRedDotMapsKeysOntoTheTree) {
    // The module decides both place and number. PrivateChat with 7 lands under MainUI.Phone.17 as
    // 7 when 17 is open; with nothing open it lands on a node named by the key itself, as a flag
    // of 1. AvatarUnlock with 4 gives 1 even with 16, 17 and 18 open.
    const Case cases[] = {
        {"PrivateChat", 7, {17}, "MainUI.Phone.17.PrivateChat", 7},
        {"WorldChat", 3, {17}, "MainUI.Phone.17.WorldChat", 3},
        {"PrivateChat", 7, {}, "PrivateChat", 1},
        {"PrivateChat", 0, {}, "PrivateChat", 0},
        {"FriendsApplication", 2, {16}, "MainUI.Phone.16.FriendAdd", 2},
        {"FriendsApplication", 2, {}, "FriendsApplication", 1},
        {"ClanMainApplication", 1, {18}, "MainUI.Clan.Hall.Manager.Application", 1},
        {"AvatarUnlock", 4, {16, 17, 18}, "AvatarUnlock", 1},
        {"Unknown", 0, {17}, "Unknown", 0},
    };
    for (const Case& c : cases) {
        // A new manager for each row, so a node found below was made by this row and not by an
        // earlier one.
        RedDotManager manager;
        // The chat counters are static and outlive a row, so they are set up again before each
        // one.
        DefaultSocialSdkSettings::InitRedDotCounter();
        // Both hooks capture loop locals by reference, so they are valid only within this pass and
        // are replaced in the next.
        DefaultSocialSdkSettings::GetRedDotManager = [&] { return &manager; };
        DefaultSocialSdkSettings::IsModuleUnlocked = [&](int32_t m) { return c.unlocked.count(m) > 0; };
        DefaultSocialSdkSettings::HandleRedDot(c.key, c.count);
        const RedDotNode* node = manager.Find(c.path);
        ASSERT_NE(node, nullptr) << c.key << " -> " << c.path;
        EXPECT_EQ(node->SelfDotNum(), c.expected) << c.key;
        bool chat = std::string(c.key).find("Chat") != std::string::npos;
        // The chat counter follows a different rule from the node: with 17 closed, a count of 7
        // shows as 1 on the node but is kept as 0 here.
        if (chat) { EXPECT_EQ(DefaultSocialSdkSettings::chatRedDots().At(std::string(c.key)), c.unlocked.count(17) ? c.count : 0); }
    }
    // The hooks still refer to a manager and a row that are gone, so they must not stay installed.
    DefaultSocialSdkSettings::GetRedDotManager = nullptr;
    DefaultSocialSdkSettings::IsModuleUnlocked = nullptr;
    // The rows raise just two chat keys, so five entries show that keys nobody raised have a
    // counter as well.
    EXPECT_EQ(DefaultSocialSdkSettings::chatRedDots().Count(), 5);
}

namespace {

class StoredRedDotTest : public social_test::SocialStoreFixture {};
namespace sdk = Com::Vantor::SocialSdk;

}  // namespace

TEST_F(StoredRedDotTest, RefreshRaisesEveryKeyFromTheStoredRecords) {
    DefaultSocialSdkSettings::RefreshRedDot();
    // Returns the last count raised for a key, or -1 if there was none, and also requires that the
    // key was raised exactly once.
    auto count = [&](const std::string& key) {
        int32_t last = -1, seen = 0;
        for (const auto& [k, c] : redDots)
            if (k == key) last = c, ++seen;
        EXPECT_EQ(seen, 1) << key;
        return last;
    };
    for (const char* key : {"PrivateChat", "ClanChat", "GroupChat", "TeamChat", "WorldChat"}) EXPECT_EQ(count(key), 0);
    EXPECT_EQ(count("ClanMainApplication"), 0);
    EXPECT_EQ(count("FriendsApplication"), 0);

    // redDots accumulates over refreshes; without clearing it, the check for a single raise would
    // see two.
    redDots.clear();
    // Two requests wait and one is rejected. The waiting ones raise the dot, and the result is
    // still 1.
    sdk::SocialSdk::Db().InsertItem(sdk::LocalFriendRequest{"8", sdk::LocalFriendRequest::UnhandledApplication});
    sdk::SocialSdk::Db().InsertItem(sdk::LocalFriendRequest{"9", sdk::LocalFriendRequest::UnhandledApplication});
    sdk::SocialSdk::Db().InsertItem(sdk::LocalFriendRequest{"10", sdk::LocalFriendRequest::RejectApplication});
    DefaultSocialSdkSettings::RefreshRedDot();
    EXPECT_EQ(count("FriendsApplication"), 1);  // a flag, not the count
}

// Recreates the old state by hand: a table with nothing but its key column, and a recorded version
// of 0.
TEST_F(StoredRedDotTest, AnOlderDatabaseGetsTheExtendedUserTableAtVersionOne) {
    DB::connection()->Execute("DROP TABLE IF EXISTS \"LocalUserEx\"");
    DB::connection()->Execute("CREATE TABLE \"LocalUserEx\" (\"UserID\" varchar primary key not null)");
    // The version is kept in the preferences, apart from the database, so both have to be set back
    // for the upgrade to run.
    engine::Prefs::Shared().SetInt(DBUpgrade::VersionKey(self), 0);
    engine::Prefs::Shared().Save();
    // The old connection is closed first; creating the new database object for the same user is
    // what brings the version to 1.
    DB::Close();
    sdk::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>(self));
    EXPECT_EQ(engine::Prefs::Shared().GetInt(DBUpgrade::VersionKey(self), 0), 1);
    Core::Model::Social::LocalUserEx ex;
    ex.UserID = "9";
    // The table made above has no such column, so reading 5 back proves that the upgrade added it.
    ex.MainHomeLv = 5;
    sdk::SocialSdk::Db().InsertOrReplace(ex);
    auto back = sdk::SocialSdk::Db().Get<Core::Model::Social::LocalUserEx>(std::string("9"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MainHomeLv, 5);
}
