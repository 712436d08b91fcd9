// The own clan's member list and its action bubble.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Text.h"
#include "game/views/social/ClanMemberPanel.h"
#include "social/SocialStoreFixture.h"
#include "social/group/GroupTypes.h"

namespace {

using namespace social_test;
using engine::GameObject;

class ClanMemberPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        sdk::LocalGroup clan;
        clan.GroupID = "C";
        clan.GroupType = int32_t(sdk::GroupType::Clan);
        sdk::GroupDB::InsertOrReplace(clan);
        Member(self, 50);
        Member("m1", 99);
        Member("m2", 7);  // no role record
        Role(1, 63);
        Role(99, 0);
        panel = ClanMemberMainPanel::Build(*GameObject::Create("Members"));
        panel->GroupId = "C";
        panel->openPlayerInfo = [this](const std::string& id) { infos.push_back(id); };
        panel->memberBubble->openPlayerInfo = panel->openPlayerInfo;
    }
    static void Member(const std::string& id, int32_t level) {
        sdk::LocalGroupMember m;
        m.GroupID = "C";
        m.UserID = id;
        m.RoleLevel = level;
        sdk::GroupDB::InsertOrReplace(m);
    }
    static void Role(int32_t id, uint32_t power) {
        sdk::LocalGroupRole r;
        r.GroupID = "C";
        r.RoleId = id;
        r.RolePower = power;
        sdk::GroupDB::InsertOrReplace(r);
    }
    ClanMemberItem* Row(const std::string& id) {
        for (auto* r : panel->Rows())
            if (r->User().UserID == id) return r;
        return nullptr;
    }

    engine::Player player{clock};
    ClanMemberMainPanel* panel = nullptr;
    std::vector<std::string> infos;
};

TEST_F(ClanMemberPanelTest, ButtonsFollowTheViewersRole) {
    struct Case {
        int32_t level;
        uint32_t power;
        bool transfer, kick;
    };
    for (const Case& c : {Case{1, 63, true, true}, Case{50, 1, false, false}, Case{50, 2, false, true}}) {
        Member(self, c.level);
        Role(c.level, c.power);
        panel->Show();
        ASSERT_EQ(panel->Rows().size(), 3u);
        Row("m1")->OnClickEvent();
        ClanMemberBubble* bubble = panel->memberBubble.Get();
        EXPECT_TRUE(bubble->IsShown()) << c.level << "/" << c.power;
        EXPECT_EQ(bubble->transferBtn->ActiveSelf(), c.transfer) << c.level << "/" << c.power;
        EXPECT_EQ(bubble->kickOutBtn->ActiveSelf(), c.kick) << c.level << "/" << c.power;
        bubble->Hide();
    }
}

TEST_F(ClanMemberPanelTest, OwnRowOpensPlayerInfoAndMissingRolesShowTheBareKey) {
    panel->Show();
    Row(self)->OnClickEvent();
    EXPECT_EQ(infos, std::vector<std::string>{self});
    EXPECT_FALSE(panel->memberBubble->IsShown());
    EXPECT_EQ(Row("m2")->roleText->text, "label_ui_guild_permission_");
    EXPECT_EQ(Row("m1")->roleText->text, "label_ui_guild_permission_99");
    // A new member of the clan while shown is listed.
    Member("m3", 99);
    sdk::LocalGroupMember m;
    m.GroupID = "C";
    m.UserID = "m3";
    group().listener->OnGroupMemberAdded.Invoke(m);
    EXPECT_EQ(panel->Rows().size(), 4u);
}

}  // namespace
