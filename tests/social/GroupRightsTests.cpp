/*
 * Runs the client's group and friend code against an in-process sandbox server and checks that
 * what the client believes and what the server decides agree. A client request leaves through the
 * test socket and enters the server on the current player's connection; the server's frames gather
 * in an inbox and reach the client only when Pump hands them over. So a test acts, pumps, then
 * reads client state from the local tables and server state from the sandbox. Frames of other
 * users go straight to the server. The last two tests also bring in lost replies, failing pages
 * and repeated ids.
 */
#include <gtest/gtest.h>

#include <google/protobuf/unknown_field_set.h>

#include <deque>

#include "sandbox/social/SocialFriends.h"
#include "sandbox/social/SocialGroups.h"
#include "sandbox/social/SocialServer.h"
#include "social/SocialStoreFixture.h"
#include "social/clan/ClanManager.h"
#include "social/group/GroupTypes.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/WSUtils.h"

using namespace social_test;
namespace sw = social_sdk_ws;
using sdk::GroupDB;
using sdk::RolePowerType;

namespace {

// The game connection's relay of the six group actions, as the game server sees it: the social
// request in field 1 of the game request.
std::string GameRequest(const google::protobuf::Message& social) {
    // A field set writes field 1 without the game's own message type: tag byte 0x0A, the length,
    // then the serialized social request.
    google::protobuf::UnknownFieldSet fields;
    fields.AddLengthDelimited(1, social.SerializeAsString());
    std::string out;
    fields.SerializeToString(&out);
    return out;
}

// Joins the client under test to the sandbox in both directions and opens a connection for each
// listed user, so one test can speak for several users.
class GroupRightsTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        for (const char* u : {"1", "7", "9", "50", "101", "x", "ap"}) {
            server.AddToken(std::string("tok") + u, u);
            sandbox::SocialServer::Handshake h{std::string("tok") + u, "1", "", "71", "Basic-Info={}"};
            std::string user = u;
            conns[user] = server.Open(h, [this, user](const std::string& bytes) {
                // self is read when a frame arrives, not when the connection opens, so a test that
                // assigns self receives the new player's frames without reconnecting.
                if (user == self) inbox.push_back(bytes);
            });
        }
        socket->forward = [this](const std::string& bytes) { server.OnFrame(conns[self], bytes); };
        group().listener->OnGroupMemberChanged.Add(
            engine::Delegate<void(const sdk::LocalGroupMember&)>([this](const sdk::LocalGroupMember&) { ++events; }));
        group().listener->OnGroupInfoChanged.Add(
            engine::Delegate<void(const std::optional<sdk::LocalGroup>&)>([this](const std::optional<sdk::LocalGroup>&) { ++events; }));
    }
    // The sandbox's clan G: owner 1, manager 50, members 7 and 9, custom role 101 (mask 8).
    void Seed(uint32_t managerMask = 3) {
        groups.AddGroup("G", "1");
        // Mask 3 sets bits 0 and 1, which the permission table below expects to allow handling
        // applications and kicking, and nothing more.
        groups.SetRole("G", 50, managerMask);
        groups.SetRole("G", 101, 8, "Elder");
        groups.AddMember("G", "50", 50);
        groups.AddMember("G", "7", 99);
        groups.AddMember("G", "9", 99);
        groups.AddMember("G", "101", 101);
        groups.AddApplication("G", "ap");
    }
    // Frames the sandbox sent to the player, through the controller's router.
    void Pump() {
        while (!inbox.empty()) {
            sw::Resp resp;
            resp.ParseFromString(inbox.front());
            // Removed before it is handled, since handling may send a request whose answer joins
            // this queue; the loop goes on until no such answer is left.
            inbox.pop_front();
            if (resp.has_pushdata()) sdk::SocialController::Instance().OnReceiveMessage(resp.pushdata());
        }
    }
    void SyncSelf() {
        groups.PushSync(self);
        Pump();
    }
    // What the client believes the player may do: the power of the stored role of the stored
    // member row; no row grants nothing.
    bool HasPower(RolePowerType type) {
        auto member = GroupDB::GetGroupMemberInfo("G", self);
        if (!member) return false;
        // RoleLevel serves as the role's id, so the member row alone grants nothing: the role must
        // be stored too.
        auto role = GroupDB::GetGroupRole("G", member->RoleLevel);
        return role && sdk::ClanManager::HasPower(role->RolePower, int32_t(type));
    }
    bool IsOwner() {
        auto member = GroupDB::GetGroupMemberInfo("G", self);
        return member && member->RoleLevel == sdk::GroupRoleType::GroupOwner;
    }
    // Applications and invitations enter only as counts, while info, members, and role masks and
    // names enter by value; two equal strings mean the sandbox's group did not change in these.
    std::string Snapshot() {
        auto g = groups.Get("G");
        std::string s = g.info.SerializeAsString();
        for (auto& [u, r] : g.members) s += u + ":" + std::to_string(r) + ",";
        for (auto& [id, r] : g.roles) s += std::to_string(id) + "=" + std::to_string(r.mask) + r.name + ",";
        s += std::to_string(g.applications.size()) + "," + std::to_string(g.invited.size());
        return s;
    }
    // A request frame sent on another user's connection.
    void SendAs(const std::string& user, const std::string& event, const google::protobuf::MessageLite& msg) {
        server.OnFrame(conns[user], sdk::WSUtils::Wrap(1003, sdk::Topics::TopicGroup, event, &msg));
    }

    // Declared first because the two services below are built on it.
    sandbox::SocialServer server;
    sandbox::SocialGroups groups{server};
    sandbox::SocialFriends friendsServer{server};
    std::map<std::string, uint64_t> conns;
    std::deque<std::string> inbox;
    int events = 0;
};

}  // namespace

// Plays six operations and a transfer for six pairs of user and mask, 42 runs in all, and holds
// the client's belief and the server's decision against the same table entry.
TEST_F(GroupRightsTest, RolesTimesOperations) {
    struct Op {
        const char* name;
        RolePowerType bit;
        std::function<void(sdk::Group&)> send;
    };
    const Op ops[] = {
        {"application", RolePowerType::GroupMangeApplication, [](sdk::Group& g) { g.RefuseGroupApplication("G", "ap"); }},
        {"kick", RolePowerType::GroupMangeKick, [](sdk::Group& g) { g.KickGroupUser("G", {"9"}); }},
        {"member role", RolePowerType::GroupMangeMemberChange, [](sdk::Group& g) { g.SetGroupMemberInfo("G", "9", 50); }},
        {"info", RolePowerType::GroupModInfo, [](sdk::Group& g) { g.GroupSwitch("G", 1, "group.invite.switch"); }},
        {"role", RolePowerType::GroupModRole, [](sdk::Group& g) { g.AddGroupRole("G", "new"); }},
        {"invite", RolePowerType::GroupInvite, [](sdk::Group& g) { g.InviteUserToGroup("G", {"z"}); }},
    };
    // User 50 stands here twice: with mask 0 the same role loses what mask 3 allowed, so the
    // rights follow the mask and not the role id.
    struct Who {
        const char* user;
        uint32_t managerMask;
        std::vector<bool> allowed;  // per op, then transfer
    } table[] = {
        {"1", 3, {true, true, true, true, true, true, true}},
        {"50", 3, {true, true, false, false, false, false, false}},
        {"50", 0, {false, false, false, false, false, false, false}},
        {"7", 3, {false, false, false, false, false, false, false}},
        {"101", 3, {false, false, false, true, false, false, false}},
        {"x", 3, {false, false, false, false, false, false, false}},
    };
    for (const auto& who : table) {
        // Runs one past the last operation; that extra index, 6, is the transfer, which has no
        // permission bit and is judged by ownership.
        for (size_t i = 0; i <= std::size(ops); ++i) {
            const bool transfer = i == std::size(ops);
            SCOPED_TRACE(std::string(who.user) + " mask " + std::to_string(who.managerMask) + " " +
                         (transfer ? "transfer" : ops[i].name));
            self = who.user;
            // Rows of the previous player must not answer for this one; x, for example, is not in
            // G and has to end up without a row.
            sdk::SocialSdk::Db().DeleteAll<sdk::LocalGroup>();
            sdk::SocialSdk::Db().DeleteAll<sdk::LocalGroupMember>();
            // G is seeded again for each run, as an allowed one alters it, for instance by kicking
            // 9 or making 9 the owner.
            Seed(who.managerMask);
            SyncSelf();
            EXPECT_EQ(transfer ? IsOwner() : HasPower(ops[i].bit), who.allowed[i]);  // P1
            const std::string before = Snapshot();
            const size_t refusals = groups.Refusals();
            if (transfer) group().TransferGroup("G", "9");
            else ops[i].send(group());
            Pump();
            EXPECT_EQ(groups.Refusals() == refusals, who.allowed[i]);  // P3: the sandbox decides
            // A refusal must leave the group as it was, and a success must show, so an operation
            // that is silently ignored fails here too.
            if (!who.allowed[i]) EXPECT_EQ(Snapshot(), before);
            else EXPECT_NE(Snapshot(), before);
        }
    }
}

TEST_F(GroupRightsTest, ATamperedCacheNeverOutranksTheServer) {
    Seed();
    SyncSelf();
    ASSERT_FALSE(IsOwner());
    // Raises only the client's row to owner; the sandbox still holds role 99 for the player.
    auto row = *GroupDB::GetGroupMemberInfo("G", self);
    row.RoleLevel = sdk::GroupRoleType::GroupOwner;
    GroupDB::UpdateItem(row);
    EXPECT_TRUE(HasPower(RolePowerType::GroupMangeMemberChange));
    // A transfer that took effect would push a tip and raise this number.
    const uint32_t tips = server.MaxSeq(self, sdk::Topics::TopicGroup);
    const std::string before = Snapshot();
    events = 0;
    group().TransferGroup("G", "9");
    ASSERT_EQ(socket->Of("group.transfer").size(), 1u);  // the request path adds no refusal of its own
    Pump();
    EXPECT_EQ(groups.Refusals(), 1u);
    EXPECT_EQ(server.MaxSeq(self, sdk::Topics::TopicGroup), tips);  // no 1507
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Snapshot(), before);
    // Level 1 is the raised value: the refusal does not restore the row, only the sync below does,
    // bringing back 99.
    EXPECT_EQ(GroupDB::GetGroupMemberInfo("G", self)->RoleLevel, 1);  // nothing else changed locally
    EXPECT_EQ(GroupDB::GetJoinedGroup("G")->OwnerUserID, std::optional<std::string>("1"));
    SyncSelf();
    EXPECT_EQ(GroupDB::GetGroupMemberInfo("G", self)->RoleLevel, 99);
    EXPECT_FALSE(HasPower(RolePowerType::GroupMangeApplication));
}

TEST_F(GroupRightsTest, TheServersRoleChangesMoveTheGateAtOnce) {
    Seed();
    SyncSelf();
    EXPECT_FALSE(HasPower(RolePowerType::GroupMangeApplication));
    // One request object serves both changes, with only the role level altered; the player starts
    // at 99, gets 50 and goes back.
    sw::SetGroupMemberInfoReq set;
    set.set_groupid("G");
    set.set_userid(self);
    set.mutable_rolelevel()->set_value(50);
    SendAs("1", "group.member.info.set", set);  // 1517
    Pump();
    EXPECT_TRUE(HasPower(RolePowerType::GroupMangeApplication));
    set.mutable_rolelevel()->set_value(99);
    SendAs("1", "group.member.info.set", set);  // 1518
    Pump();
    EXPECT_FALSE(HasPower(RolePowerType::GroupMangeApplication));
    sw::TransferGroupOwnerReq transfer;
    transfer.set_groupid("G");
    transfer.set_newowneruserid(self);
    SendAs("1", "group.transfer", transfer);  // 1507
    Pump();
    EXPECT_TRUE(IsOwner());
    EXPECT_TRUE(HasPower(RolePowerType::GroupModRole));
    EXPECT_EQ(GroupDB::GetJoinedGroup("G")->OwnerUserID, std::optional<std::string>(self));
    // The client asked for the list by itself, once over the whole test; the one application in it
    // is the seeded "ap".
    EXPECT_EQ(socket->Of("group.application.list").size(), 1u);
    Pump();
    EXPECT_EQ(GroupDB::GetAdminGroupApplication().size(), 1u);  // the new owner's list arrived
}

TEST_F(GroupRightsTest, ForgedIdentitiesAndTheGameRoute) {
    Seed();
    const std::string before = Snapshot();
    sw::KickGroupMemberReq kick;
    kick.set_groupid("G");
    kick.set_opuserid("1");  // claims the owner
    kick.add_kickeduseridlist("50");
    // Goes out on 9's connection, and the sandbox goes by that and not by the claimed operator, so
    // 50 stays.
    SendAs("9", "group.kick.user", kick);
    EXPECT_EQ(Snapshot(), before);
    auto received = server.Received();
    ASSERT_FALSE(received.empty());

    // The game route: field 1 decodes to the social request; 1 for a group, 355 without one.
    std::string relayed;
    group().JoinGroup("G", "", [&](const google::protobuf::Message& m) { relayed = GameRequest(m); });
    EXPECT_TRUE(socket->Of("group.join").empty());
    // Relayed for x, who is not a member, so the application joins the seeded "ap" and makes two.
    EXPECT_EQ(groups.Relay("x", "social.group.join", relayed), 1);
    EXPECT_EQ(groups.Get("G").applications.size(), 2u);
    group().JoinGroup("gone", "", [&](const google::protobuf::Message& m) { relayed = GameRequest(m); });
    EXPECT_EQ(groups.Relay(self, "social.group.join", relayed), 355);
    // A member's relayed kick is judged by the connection's user too.
    group().KickGroupUser("G", {"50"}, [&](const google::protobuf::Message& m) { relayed = GameRequest(m); });
    EXPECT_EQ(groups.Relay("9", "social.group.kick.user", relayed), sandbox::SocialGroups::kRefused);
    // No operator is named in this request; being relayed for the owner is enough.
    EXPECT_EQ(groups.Relay("1", "social.group.kick.user", GameRequest([] {
                  sw::KickGroupMemberReq k;
                  k.set_groupid("G");
                  k.add_kickeduseridlist("50");
                  return k;
              }())),
              1);
    // Five seeded members, 1, 50, 7, 9 and 101, less the kicked 50.
    EXPECT_EQ(groups.Get("G").members.size(), 4u);
}

TEST_F(GroupRightsTest, FriendsThroughTheSandbox) {
    std::vector<std::string> seen;
    friends->listener->OnApplicationAdded.Add(
        engine::Delegate<void(const sdk::LocalFriendRequest&)>([&](const sdk::LocalFriendRequest& r) { seen.push_back("app " + r.FromUserID); }));
    friends->listener->OnFriendAdded.Add(
        engine::Delegate<void(const sdk::LocalFriend&)>([&](const sdk::LocalFriend& f) { seen.push_back("friend " + f.FriendUserID); }));
    sw::AddFriendReq add;
    add.mutable_commid()->set_opuserid("9");
    add.mutable_commid()->set_fromuserid("9");
    add.mutable_commid()->set_touserid(self);
    // 9 asks the player for friendship on 9's own connection, so the client first learns of it
    // from the frames pumped next.
    server.OnFrame(conns["9"], sdk::WSUtils::Wrap(1003, sdk::Topics::TopicFriend, "friend.add", &add));
    Pump();
    EXPECT_EQ(LastRedDot("FriendsApplication"), 1);
    friends->OptFriendApplication("9", 1);
    Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"app 9", "friend 9"}));
    EXPECT_EQ(sdk::FriendDB::GetApplication("9")->HandleResult, 1);
    EXPECT_EQ(LastRedDot("FriendsApplication"), 0);
    EXPECT_EQ(friendsServer.FriendsOf(self), std::set<std::string>{"9"});

    // The login syncs, with a repeated id, reconcile to the same state.
    friendsServer.Watch(self, "9", 1);
    friendsServer.RepeatIds(true);
    friendsServer.LoginSyncs(self);
    Pump();
    EXPECT_EQ(sdk::FriendDB::GetFriendListCount(), 1);
    EXPECT_EQ(state->GetUserStateData("9")->StateType, sdk::UserStateType::OnLine);
    EXPECT_EQ(sdk::UserDB::GetSelfUserInfo()->UserID, self);

    // A lost "user.info" reply leaves the placeholder; the lookup 30 s later asks again.
    friendsServer.AddUser("55", "Kim");
    friendsServer.LoseNextReplies(1);
    // The lookup returns the placeholder at once and sends the request whose reply is lost.
    EXPECT_EQ(sdk::UserDB::GetUserInfo("55")->Nickname, "Player_55");
    Pump();
    clock->Advance(31.0);
    // Called for its request, not its result: 31 s are past the 30 s wait, and the pumped reply
    // then fills in the name.
    sdk::UserDB::GetUserInfo("55");
    Pump();
    EXPECT_EQ(sdk::UserDB::GetUserInfo("55")->Nickname, "Kim");
}

TEST_F(GroupRightsTest, SandboxCommandsAreHandledAlone) {
    Seed();
    for (int i = 0; i < 120; ++i) groups.AddMember("G", "p" + std::to_string(i), 99);
    groups.RepeatIds(true);
    SyncSelf();  // the first group and member named twice
    EXPECT_EQ(GroupDB::GetJoinedGroupList().size(), 1u);
    // Five seeded members plus 120 more; the repeated one is not counted twice.
    EXPECT_EQ(GroupDB::GetGroupMemberCount("G"), 125);
    groups.RepeatIds(false);

    // A paged member sync whose second page fails deletes nothing.
    sdk::SocialSdk::Db().InsertOrReplace([] {
        // A row the server does not know, which a complete member sync has to remove.
        sdk::LocalGroupMember stale;
        stale.GroupID = "G";
        stale.UserID = "stale";
        return stale;
    }());
    groups.ErrorPage(2);
    sw::MemberEnterTips enter;
    enter.set_groupid("G");
    *enter.mutable_entrantuser() = [] {
        sw::GroupMemberFullInfo m;
        m.set_groupid("G");
        m.mutable_userinfo()->set_userid("7");
        return m;
    }();
    // The player's own entry asks for the joined list and page 1.
    sw::TipsComm tip;
    tip.set_tipstype(1510);
    tip.set_detail(enter.SerializeAsString());
    Deliver(sdk::Topics::TopicGroup, "group.notification", tip);
    Pump();
    EXPECT_TRUE(GroupDB::IsGroupMember("G", "stale"));
    // Pages 1 and 2 were asked for; the error on page 2 ends the sync, so page 3 is not.
    EXPECT_EQ(socket->Of("group.member.list.by.page").size(), 2u);
    groups.ErrorPage(0);
    Deliver(sdk::Topics::TopicGroup, "group.notification", tip);
    Pump();
    EXPECT_FALSE(GroupDB::IsGroupMember("G", "stale"));
    EXPECT_EQ(GroupDB::GetGroupMemberCount("G"), 125);

    // Tips without their embedded records are rejected; a lost reply changes nothing.
    groups.DropEmbeddedRecords(true);
    sw::SetGroupMemberInfoReq set;
    set.set_groupid("G");
    set.set_userid("9");
    set.mutable_rolelevel()->set_value(50);
    SendAs("1", "group.member.info.set", set);
    Pump();
    // The owner may make this change, but without the member record in the tip the client has
    // nothing to store and keeps 99.
    EXPECT_EQ(GroupDB::GetGroupMemberInfo("G", "9")->RoleLevel, 99);
    groups.DropEmbeddedRecords(false);
    // A missing reply must not be taken for an empty list, which could delete G.
    groups.LoseNextReplies(1);
    group().SyncGroupJoinedList();
    Pump();
    EXPECT_EQ(GroupDB::GetJoinedGroupList().size(), 1u);
}
