// The friends app over the local friend store and the friend service's events.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/social/GiftService.h"
#include "game/app/GameData.h"
#include "game/social/ui/FriendsPanel.h"
#include "model/Social.h"
#include "model/SocialMail.h"
#include "social/SocialStoreFixture.h"
#include "social/friend/LocalFriend.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Each test gets a panel that is built but not set up, so it can fill the store first and then
// call Setup. The friend limit of 50 and the "{0}/{1}" text fixed here are what make the counter
// read, for example, "2/50".
class FriendsPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        GameData::Reset();
        NewPlayer();
        auto config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        config->friendLimit = 50;
        // The lambda holds its own shared pointer, so the config outlives SetUp. The hook is
        // static, which is why TearDown sets it back to null.
        sdk::SocialSdk::GetClanConfig = [config] { return config; };
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_friend_members_count", "{0}/{1}");
        panel = FriendsPanel::Build(*GameObject::Create("Friends"));
    }
    void TearDown() override {
        sdk::SocialSdk::GetClanConfig = nullptr;
        GameData::Reset();
        SocialStoreFixture::TearDown();
    }
    // Stores the friend without raising an event. A panel that is already set up learns of it when
    // the test invokes OnFriendAdded.
    static sdk::LocalFriend Add(const std::string& id) {
        sdk::LocalFriend f;
        f.FriendUserID = id;
        sdk::SocialSdk::Db().InsertOrReplace(f);
        return f;
    }
    FriendList& list() { return *panel->friendList; }
    std::string Count() { return list().countText->text; }

    engine::Player player{clock};
    FriendsPanel* panel = nullptr;
};

TEST_F(FriendsPanelTest, EmptyThenLiveAddsAndDeletes) {
    panel->Setup(*friends);
    EXPECT_TRUE(panel->EmptyContent->ActiveSelf());
    EXPECT_FALSE(panel->listArea->ActiveSelf());
    EXPECT_EQ(Count(), "0/50");
    EXPECT_EQ(panel->RedDotKey(), "MainUI.Phone.16.FriendAdd");

    auto a = Add("u1");
    friends->listener->OnFriendAdded.Invoke(a);
    auto b = Add("u2");
    friends->listener->OnFriendAdded.Invoke(b);
    player.Tick(0.02f);
    EXPECT_EQ(list().OrderedIds(), (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(Count(), "2/50");
    EXPECT_FALSE(panel->EmptyContent->ActiveSelf());
    // A repeated add keeps one row.
    friends->listener->OnFriendAdded.Invoke(a);
    player.Tick(0.02f);
    EXPECT_EQ(list().OrderedIds(), (std::vector<std::string>{"u1", "u2"}));

    // The row leaves the store before the event is raised, so a handler that reads the store sees
    // the friend already gone.
    sdk::SocialSdk::Db().DeleteItem(a);
    friends->listener->OnFriendDeleted.Invoke(a);
    player.Tick(0.02f);
    EXPECT_EQ(list().OrderedIds(), std::vector<std::string>{"u2"});
    EXPECT_EQ(Count(), "1/50");
    // An info change for the deleted id does nothing.
    friends->listener->OnFriendInfoChanged.Invoke(a);
    // The late change must not bring the row back.
    EXPECT_EQ(list().Rows().count("u1"), 0u);
}

TEST_F(FriendsPanelTest, ShowingTwiceRebuildsWithoutDoublingAndTheGiftCounterFollows) {
    Add("u1");
    Add("u2");
    panel->Setup(*friends);
    // The second Setup meets rows that are already there and must end with two, not four.
    panel->Setup(*friends);
    player.Tick(0.02f);
    EXPECT_EQ(list().OrderedIds().size(), 2u);
    // One subscription: an add makes one row.
    friends->listener->OnFriendAdded.Invoke(Add("u3"));
    player.Tick(0.02f);
    EXPECT_EQ(list().OrderedIds().size(), 3u);
    // No frame is run between setting the value and reading the text, so the label has to follow
    // the change at once. The second value shows that it keeps following after the first.
    GiftService::GetGiftData().remainingCnt.SetValue(4);
    EXPECT_EQ(panel->remainCount->text, "4");
    GiftService::GetGiftData().remainingCnt.SetValue(3);
    EXPECT_EQ(panel->remainCount->text, "3");
}

}  // namespace
