// The friend recommendation list: recommendations, the player's own search, applied marks.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ui/FriendRecommendPanel.h"
#include "social/SocialStoreFixture.h"
#include "social/user/User.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;
namespace sw = social_sdk_ws;

// The panel is already initialised when a test body starts, so one "user.recommend" request has
// gone out before the first line. Tests then play the server's part in two ways: recommendations
// arrive through the user listener, search results through OnGeneralMessage.
class FriendRecommendPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        NewPlayer();
        TipManager::Reset();
        panel = FriendRecommendPanel::Build(*GameObject::Create("Rec"));
        panel->Init(friends, user);
    }
    void TearDown() override {
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }
    // Fills in nothing but the id. emplace_back returns the new element, so each id lands in its
    // own entry and the order of the arguments becomes the order of the rows.
    static std::vector<sw::CmsUser> Users(std::initializer_list<const char*> ids) {
        std::vector<sw::CmsUser> out;
        for (const char* id : ids) out.emplace_back().mutable_user()->set_userid(id);
        return out;
    }
    // Packs the users as a real reply would carry them: a serialized GetUsersResp in the data
    // field, under the event name that searches and plain lookups share.
    static sw::GeneralMsgData UserInfo(std::initializer_list<const char*> ids) {
        sw::GetUsersResp resp;
        for (const auto& u : Users(ids)) *resp.add_userlist() = u;
        sw::GeneralMsgData m;
        m.set_event("user.info");
        m.set_data(resp.SerializeAsString());
        return m;
    }
    std::vector<std::string> RowIds() const {
        std::vector<std::string> out;
        for (auto* r : panel->Rows()) out.push_back(r->UserId());
        return out;
    }

    engine::Player player{clock};
    FriendRecommendPanel* panel = nullptr;
};

TEST_F(FriendRecommendPanelTest, RecommendationsThenTheOwnSearchOnly) {
    EXPECT_EQ(socket->Of("user.recommend").size(), 1u);
    // The own id is placed last on purpose: the row stays in the list, so it is found at index 2
    // and is hidden rather than removed.
    user->listener->OnUserRecommend(Users({"r1", "r2", self.c_str()}));
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"r1", "r2", self}));
    // The player's own row is invisible and not hit-testable.
    EXPECT_FLOAT_EQ(panel->Rows()[2]->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(panel->Rows()[2]->canvasGroup->blocksRaycasts);

    // A lookup's "user.info" while no search is out leaves the list.
    auto lookup = UserInfo({"x"});
    panel->OnGeneralMessage(&lookup);
    EXPECT_EQ(RowIds().size(), 3u);

    panel->inputField->SetText("mi");
    ASSERT_TRUE(TapButton(panel->GetGameObject(), "Search"));
    // The lookup above was handed straight to the panel and never sent, so the one request counted
    // here comes from the tap.
    ASSERT_EQ(socket->Of("user.info").size(), 1u);
    EXPECT_TRUE(panel->loadingObj->ActiveSelf());
    auto result = UserInfo({"s1"});
    panel->OnGeneralMessage(&result);
    EXPECT_EQ(RowIds(), std::vector<std::string>{"s1"});
    EXPECT_FALSE(panel->loadingObj->ActiveSelf());
    // Clearing the text shows the latest list again.
    panel->inputField->SetText("");
    // The search result has replaced the recommendations as the latest list, so r1 and r2 do not
    // come back.
    EXPECT_EQ(RowIds(), std::vector<std::string>{"s1"});

    // An empty search asks for recommendations; an empty reply shows the no-result view.
    panel->OnClickSearch();
    // One request from Init in SetUp plus one from this click.
    EXPECT_EQ(socket->Of("user.recommend").size(), 2u);
    user->listener->OnUserRecommend({});
    EXPECT_TRUE(RowIds().empty());
    EXPECT_TRUE(panel->noSearchResult->ActiveSelf());
    // A null message must leave the view as it is: still no result, and not loading.
    panel->OnGeneralMessage(nullptr);
    EXPECT_TRUE(panel->noSearchResult->ActiveSelf());
    EXPECT_FALSE(panel->loadingObj->ActiveSelf());
}

TEST_F(FriendRecommendPanelTest, AddingShowsTheToastAndTheAppliedMarkAtOnce) {
    user->listener->OnUserRecommend(Users({"r1"}));
    RecommendFriendView* row = panel->Rows().at(0);
    ASSERT_TRUE(TapButton(row->GetGameObject(), "Apply"));
    // No reply is delivered between the tap and the checks below, so the toast and the applied
    // mark depend on the tap alone.
    EXPECT_EQ(socket->Of("friend.add").size(), 1u);
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"label_ui_toast_applied_success"});
    EXPECT_FALSE(row->applyBtn->ActiveSelf());
    EXPECT_TRUE(row->applyEd->ActiveSelf());
    // Clearing the text before any search reply changes nothing shown.
    panel->inputField->SetText("a");
    panel->inputField->SetText("");
    EXPECT_EQ(RowIds(), std::vector<std::string>{"r1"});
}

}  // namespace
