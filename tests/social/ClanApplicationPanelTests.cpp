// The clan's application list over the store and the group service's events.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/social/ui/ClanApplicationPanel.h"
#include "proto/general_proto_msg.pb.h"
#include "social/SocialStoreFixture.h"
#include "social/group/GroupTypes.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Puts a clan "C" with 12 members and its join requests straight into the group database, then
// compares the panel's rows with what is stored. The panel reads the store on Init and again when
// the group listener signals, so a test writes first and signals second. Accepting or rejecting
// goes out through a replaced request hook, which keeps the event names in place of sending.
class ClanApplicationPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        sdk::LocalGroup clan;
        clan.GroupID = "C";
        clan.GroupType = int32_t(sdk::GroupType::Clan);
        clan.MemberCount = 12;
        sdk::GroupDB::InsertOrReplace(clan);
        DefaultSocialRequest::EnqueueFunc = [this](ws_proto::Req r) { sent.push_back(r.sendmsgreq().event()); };
        panel = ClanApplicationPanel::Build(*GameObject::Create("ClanApps"));
    }
    void TearDown() override {
        // The hook is static and captures this test, so it must be cleared before the object goes
        // away.
        DefaultSocialRequest::EnqueueFunc = nullptr;
        SocialStoreFixture::TearDown();
    }
    static void Apply(const std::string& user, int32_t time, int32_t handled = 0) {
        sdk::LocalAdminGroupRequest r;
        r.GroupID = "C";
        r.UserID = user;
        r.ReqTime = time;
        r.HandleResult = handled;
        sdk::GroupDB::InsertOrReplace(r);
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (auto* r : panel->Rows()) out.push_back(r->Model().FromUser.UserID);
        return out;
    }

    engine::Player player{clock};
    ClanApplicationPanel* panel = nullptr;
    std::vector<std::string> sent;
};

TEST_F(ClanApplicationPanelTest, EmptyStillCountsMembers) {
    panel->Init("C");
    EXPECT_TRUE(panel->emptyPanel->ActiveSelf());
    EXPECT_EQ(panel->memberCountText->text, "label_ui_guild_member: 12");
}

TEST_F(ClanApplicationPanelTest, OldestFirstHandledRowsLeaveAtOnce) {
    // Stored out of order on purpose. "done" has the earliest time, 50, so it would come first if
    // handled requests were not filtered out.
    Apply("late", 300);
    Apply("early", 100);
    Apply("done", 50, 1);
    panel->Init("C");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"early", "late"}));
    Apply("new", 400);
    // The event carries an empty request, so the row for "new" has to come from the store.
    sdk::LocalGroupRequest added;
    group().listener->OnGroupApplicationAdded.Invoke(added);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"early", "late", "new"}));
    // No reply is fed in: accepting removes "early" at once, so index 0 is then "late".
    panel->Rows()[0]->OnClickAccept();
    panel->Rows()[0]->OnClickReject();
    EXPECT_EQ(Ids(), std::vector<std::string>{"new"});
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "social.group.application.response"), 2);
}

}  // namespace
