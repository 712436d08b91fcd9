// The friend applications list over the store and the friend service's events.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ui/FriendApplicationPanel.h"
#include "social/SocialStoreFixture.h"
#include "social/friend/LocalFriend.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Each test starts with a panel that is built but not yet filled: Init reads the rows already in
// the store, and later changes reach it only through the listener events a test invokes by hand.
// Rows a test wants present from the start must therefore be written before Init.
class FriendApplicationPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        NewPlayer();
        // The shown toasts are static state, so they are cleared at both ends of a test to keep
        // one test's toasts out of the next.
        TipManager::Reset();
        panel = FriendApplicationPanel::Build(*GameObject::Create("Apps"));
    }
    void TearDown() override {
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }
    // Writes the row to the store and raises no event. The returned copy is what a test hands to
    // the listener when a live panel should hear of it.
    static sdk::LocalFriendRequest Apply(const std::string& from) {
        sdk::LocalFriendRequest r;
        r.FromUserID = from;
        sdk::SocialSdk::Db().InsertOrReplace(r);
        return r;
    }
    // Keeps the order of the active rows, so comparisons check position as well as membership.
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (auto* r : panel->ActiveItems()) out.push_back(r->Model().FromUser.UserID);
        return out;
    }
    engine::Player player{clock};
    FriendApplicationPanel* panel = nullptr;
};

TEST_F(FriendApplicationPanelTest, NoneShowsEmptyAndSendsNothing) {
    panel->Init(friends);
    EXPECT_TRUE(panel->empty->ActiveSelf());
    EXPECT_FALSE(panel->numText->GetGameObject()->ActiveSelf());
    // Drains what was sent so far, so the empty check below covers the two taps alone.
    socket->Take();
    EXPECT_TRUE(TapButton(panel->GetGameObject(), "AcceptAll"));
    EXPECT_TRUE(TapButton(panel->GetGameObject(), "RejectAll"));
    EXPECT_TRUE(socket->Take().empty());
}

TEST_F(FriendApplicationPanelTest, LiveRowsHandledAtOnce) {
    Apply("a1");
    panel->Init(friends);
    EXPECT_EQ(Ids(), std::vector<std::string>{"a1"});
    // A new applicant is appended; the same one twice keeps one row.
    auto a2 = Apply("a2");
    friends->listener->OnApplicationAdded.Invoke(a2);
    friends->listener->OnApplicationAdded.Invoke(a2);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a1", "a2"}));
    // Accepting one removes it before any reply.
    socket->Take();
    ASSERT_TRUE(TapButton(panel->ActiveItems()[0]->GetGameObject(), "Accept"));
    EXPECT_EQ(socket->Of("friend.response").size(), 1u);
    EXPECT_EQ(Ids(), std::vector<std::string>{"a2"});
    // A withdrawn application leaves.
    friends->listener->OnApplicationDeleted.Invoke(a2);
    EXPECT_TRUE(Ids().empty());
    EXPECT_TRUE(panel->empty->ActiveSelf());
}

TEST_F(FriendApplicationPanelTest, FullListRepliesToast) {
    panel->Init(friends);
    struct Case {
        int32_t code;
        std::vector<std::string> toast;
    };
    // The two limit codes have different texts, and 400 stands for a code that must show no toast.
    for (const Case& c : {Case{1014, {"label_ui_toast_apply_friend_full"}}, Case{1013, {"label_ui_toast_add_friend_full"}},
                          Case{400, {}}}) {
        TipManager::Reset();
        social_sdk_ws::GeneralMsgData m;
        m.set_event("friend.response");
        m.set_errcode(c.code);
        FriendApplicationPanel::OnFriendResponse(&m);
        EXPECT_EQ(TipManager::Shown, c.toast) << c.code;
    }
    // No expectation follows: the call passes by returning normally on a null message.
    FriendApplicationPanel::OnFriendResponse(nullptr);
}

}  // namespace
