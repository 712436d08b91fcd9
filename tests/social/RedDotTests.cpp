#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/kit/RedDotManager.h"
#include "foundation/social/DefaultSocialSdkSettings.h"

namespace {

struct Case {
    const char* key;
    int32_t count;
    std::set<int32_t> unlocked;
    const char* path;
    int32_t expected;
};

}  // namespace

TEST(SocialRedDot, HandleRedDotMapsKeysOntoTheTree) {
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
        RedDotManager manager;
        DefaultSocialSdkSettings::InitRedDotCounter();
        DefaultSocialSdkSettings::GetRedDotManager = [&] { return &manager; };
        DefaultSocialSdkSettings::IsModuleUnlocked = [&](int32_t m) { return c.unlocked.count(m) > 0; };
        DefaultSocialSdkSettings::HandleRedDot(c.key, c.count);
        const RedDotNode* node = manager.Find(c.path);
        ASSERT_NE(node, nullptr) << c.key << " -> " << c.path;
        EXPECT_EQ(node->SelfDotNum(), c.expected) << c.key;
        bool chat = std::string(c.key).find("Chat") != std::string::npos;
        if (chat) EXPECT_EQ(DefaultSocialSdkSettings::chatRedDots().At(std::string(c.key)), c.unlocked.count(17) ? c.count : 0);
    }
    DefaultSocialSdkSettings::GetRedDotManager = nullptr;
    DefaultSocialSdkSettings::IsModuleUnlocked = nullptr;
    EXPECT_EQ(DefaultSocialSdkSettings::chatRedDots().Count(), 5);
}
