/*
 * Tests the client's group code with the tests themselves playing the server: they deliver replies
 * and tips, then read back the listener's events, the stored rows and the requests left in the
 * socket. Syncs and paged lists are checked for what they add, change and delete, and a table of
 * tips for its exact effects. Further tests cover the cached group info, the bytes of outgoing
 * requests, record keys and permission bits, and input that cannot be decoded. Events, sent
 * requests and rows pile up within a test, so a step that compares whole lists clears them first
 * or counts on what came before.
 */
#include <gtest/gtest.h>

#include "social/SocialStoreFixture.h"
#include "social/clan/ClanManager.h"
#include "social/group/GroupConvert.h"
#include "social/group/GroupRoleUtil.h"
#include "social/sdk/TopicType.h"

using namespace social_test;
namespace sw = social_sdk_ws;
using sdk::GroupDB;
using sdk::LocalGroup;
using sdk::LocalGroupMember;
using sdk::LocalGroupRole;

namespace {

// Returns the key itself in angle brackets, so a test sees which key was looked up, as in
// "<group_manager>", and needs no texts.
class KeyLocalization : public sdk::LocalizationInterface {
public:
    std::string Get(const std::string& key) override { return "<" + key + ">"; }
    std::string Get(const std::string& key, const std::vector<std::string>&) override { return Get(key); }
    std::string GetContentText(const sdk::MsgStruct&) override { return {}; }
};

// Turns the listener's events into short strings in one list, so that a single comparison checks
// which events came, for which record and in what order.
class GroupTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        sdk::SocialSdk::SetLocalization(std::make_shared<KeyLocalization>());
        auto& l = *group().listener;
        l.OnJoinedGroupAdded.Add(engine::Delegate<void(const LocalGroup&)>([this](const LocalGroup& g) { Log("added " + *g.GroupID); }));
        // The group is optional in this event and the next; an absent one is logged as "none".
        l.OnJoinedGroupDeleted.Add(engine::Delegate<void(const std::optional<LocalGroup>&)>(
            [this](const std::optional<LocalGroup>& g) { Log("deleted " + (g ? *g->GroupID : std::string("none"))); }));
        l.OnGroupInfoChanged.Add(engine::Delegate<void(const std::optional<LocalGroup>&)>(
            [this](const std::optional<LocalGroup>& g) { Log("changed " + (g ? *g->GroupID : std::string("none"))); }));
        l.OnGroupSwitchChanged.Add(engine::Delegate<void(const LocalGroup&)>([this](const LocalGroup& g) { Log("switch " + *g.GroupID); }));
        l.OnGroupAllMemberList.Add(engine::Delegate<void(const std::string&)>([this](const std::string& g) { Log("members " + g); }));
        using M = engine::Delegate<void(const LocalGroupMember&)>;
        l.OnGroupMemberAdded.Add(M([this](const LocalGroupMember& m) { Log("member+ " + m.Id()); }));
        l.OnGroupMemberDeleted.Add(M([this](const LocalGroupMember& m) { Log("member- " + m.Id()); }));
        l.OnGroupMemberChanged.Add(M([this](const LocalGroupMember& m) { Log("member~ " + m.Id()); }));
        l.OnGroupApplicationAdded.Add(engine::Delegate<void(const sdk::LocalGroupRequest&)>(
            [this](const sdk::LocalGroupRequest& r) { Log("app " + r.Id()); }));
        l.OnGroupApplicationAccepted.Add(engine::Delegate<void(const sdk::LocalAdminGroupRequest&)>(
            [this](const sdk::LocalAdminGroupRequest& r) { Log("app-accepted " + r.Id()); }));
        l.OnGroupApplicationRejected.Add(engine::Delegate<void(const sdk::LocalAdminGroupRequest&)>(
            [this](const sdk::LocalAdminGroupRequest& r) { Log("app-rejected " + r.Id()); }));
        l.OnGroupBeInvited.Add(engine::Delegate<void(const sdk::LocalGroupInvite&)>(
            [this](const sdk::LocalGroupInvite& i) { Log("invited " + i.Id()); }));
        l.OnGroupInviteAccepted.Add(engine::Delegate<void(const std::string&, const std::string&)>(
            [this](const std::string& g, const std::string& u) { Log("invite-accepted " + g + " " + u); }));
        l.OnGroupInviteRejected.Add(engine::Delegate<void(const std::string&, const std::string&)>(
            [this](const std::string& g, const std::string& u) { Log("invite-rejected " + g + " " + u); }));
        l.OnGroupRoleAdded.Add(engine::Delegate<void(const LocalGroupRole&)>([this](const LocalGroupRole& r) { Log("role+ " + r.Id()); }));
        l.OnGroupRoleUpdate.Add(engine::Delegate<void(const LocalGroupRole&)>([this](const LocalGroupRole& r) { Log("role~ " + r.Id()); }));
    }
    void Log(const std::string& e) { events.push_back(e); }
    // Wraps a detail message as the server sends it, inside a tip of the given type, and delivers
    // it as a group notification.
    void Notify(int32_t type, const google::protobuf::MessageLite& detail) {
        Deliver(sdk::Topics::TopicGroup, "group.notification", Tip(type, detail));
    }
    static sw::GroupInfo GroupOf(const std::string& id, const std::string& name = "") {
        sw::GroupInfo g;
        g.set_groupid(id);
        g.set_groupname(name.empty() ? "name" + id : name);
        g.set_grouptype(2);
        return g;
    }
    // Role 99 is the default, the level of an ordinary member in these tests.
    static sw::GroupMemberFullInfo MemberOf(const std::string& groupId, const std::string& userId, int32_t role = 99) {
        sw::GroupMemberFullInfo m;
        m.set_groupid(groupId);
        *m.mutable_userinfo() = UserOf(userId);
        m.add_roleinfos()->set_roleid(role);
        return m;
    }
    std::vector<std::string> MemberIds(const std::string& groupId) {
        std::vector<std::string> ids;
        for (auto& m : GroupDB::GetGroupMemberListByGroupID(groupId)) ids.push_back(*m.UserID);
        // Sorted so that a comparison does not depend on the order of the rows; the order is by
        // text, so "m10" comes before "m2".
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<std::string> events;
};

// Builds one page of a member list with ids counted up from first, so Page("G", 51, 50, 2, 3)
// holds m51 to m100. The limit is only what the reply states and does not bound count.
sw::MemberListByPageResp Page(const std::string& groupId, int first, int count, int page, int totalPage, int limit = 50) {
    sw::MemberListByPageResp r;
    // Code 1 marks success; a test below turns it to 0 for a failing page.
    r.set_errcode(1);
    r.set_groupid(groupId);
    for (int i = first; i < first + count; ++i) {
        auto* m = r.add_memberlist();
        m->set_groupid(groupId);
        *m->mutable_userinfo() = SocialStoreFixture::UserOf("m" + std::to_string(i));
    }
    r.mutable_pagination()->set_page(page);
    r.mutable_pagination()->set_totalpage(totalPage);
    r.mutable_pagination()->set_limit(limit);
    return r;
}

}  // namespace

// Starts with groups A and B stored and syncs B and C, so one reply has to delete, change and add.
TEST_F(GroupTest, FullSyncReconcilesGroupsMembersRolesAndApplications) {
    for (const char* id : {"A", "B"}) GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(GroupOf(id)));
    GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(MemberOf("A", "a1")));
    GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal("A", [] {
        sw::RoleInfo r;
        r.set_roleid(101);
        return r;
    }()));
    sw::SyncGroupResp sync;
    auto* b = sync.add_grouplist();
    *b->mutable_groupinfo() = GroupOf("B", "renamed");
    auto* c = sync.add_grouplist();
    *c->mutable_groupinfo() = GroupOf("C");
    auto* role = c->mutable_groupinfo()->mutable_grouprole()->add_roleinfo();
    role->set_roleid(1);
    // The power sent is 2^32 + 1, or 4294967297; only its low 32 bits, the value 1, are expected
    // in the stored role.
    role->set_basepower((int64_t(1) << 32) + 1);
    *c->add_memberlist() = MemberOf("C", self, 1);
    *c->add_memberlist() = MemberOf("C", self, 1);  // repeated: kept once
    std::vector<int32_t> finished;
    sdk::SocialSdk::EventAddTopicFinish = [&](int32_t t) { finished.push_back(t); };
    Deliver(sdk::Topics::TopicGroup, "topic.group.sync", sync);
    // Member a1 goes with group A and raises no "member-" of its own; C's member is reported last,
    // and only once although it is listed twice.
    EXPECT_EQ(events, (std::vector<std::string>{"added C", "deleted A", "changed B", "member+ C_7"}));
    EXPECT_TRUE(MemberIds("A").empty());
    EXPECT_EQ(GroupDB::GetGroupRole("C", 1)->RolePower, 1u);
    EXPECT_TRUE(GroupDB::GetGroupRole("A", 101));  // roles survive their group
    EXPECT_EQ(finished, std::vector<int32_t>{2});

    // The same again changes nothing; an empty sync deletes everything and still finishes.
    events.clear();
    // B's new name is stored by now, so comparing the reply with the rows finds no difference.
    Deliver(sdk::Topics::TopicGroup, "topic.group.sync", sync);
    EXPECT_TRUE(events.empty());
    Deliver(sdk::Topics::TopicGroup, "topic.group.sync", sw::SyncGroupResp());
    EXPECT_EQ(events, (std::vector<std::string>{"deleted B", "deleted C"}));
    EXPECT_TRUE(GroupDB::GetJoinedGroupList().empty());
    EXPECT_TRUE(MemberIds("C").empty());
    // Three syncs, three finishes: the one that changed nothing and the empty one count as well.
    EXPECT_EQ(finished.size(), 3u);
    EXPECT_TRUE(GroupDB::GetGroupRole("C", 1));
}

TEST_F(GroupTest, PagedMembersGatherTheirPagesBeforeDeleting) {
    GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(GroupOf("G")));
    // Each row tests another fate: m1 is on page 1, m60 on page 2, and m200 on no page, so only
    // m200 may go.
    for (int i : {1, 60, 200}) GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(MemberOf("G", "m" + std::to_string(i))));
    Deliver(sdk::Topics::TopicGroup, "group.member.list.by.page", Page("G", 1, 50, 1, 3, 7));
    Deliver(sdk::Topics::TopicGroup, "group.member.list.by.page", Page("G", 51, 50, 2, 3, 7));
    // m1 to m100 from two pages, plus m200, which stays until the full list is known.
    EXPECT_EQ(MemberIds("G").size(), 101u);  // no deletion before the last page
    auto asks = socket->Of("group.member.list.by.page");
    ASSERT_EQ(asks.size(), 2u);
    for (size_t i = 0; i < asks.size(); ++i) {
        sw::MemberListByPageReq req;
        req.ParseFromString(asks[i].data());
        // Page 1 led to a request for page 2, and page 2 to one for page 3, hence the index plus
        // 2.
        EXPECT_EQ(req.pagination().page(), int32_t(i) + 2);
        EXPECT_EQ(req.pagination().limit(), 50);  // the hook's size, not the reply's
        EXPECT_EQ(FieldNumbers(req.pagination().SerializeAsString()), (std::vector<int>{1, 2}));
    }
    events.clear();
    Deliver(sdk::Topics::TopicGroup, "group.member.list.by.page", Page("G", 101, 20, 3, 3));
    // The last page adds m101 to m120, and m200, named on no page, is removed: 101 + 20 - 1 = 120.
    EXPECT_EQ(MemberIds("G").size(), 120u);
    EXPECT_FALSE(GroupDB::IsGroupMember("G", "m200"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "member- G_m200"), 1);
    // Still the two earlier requests: page 3 of 3 asks for nothing more.
    EXPECT_EQ(socket->Of("group.member.list.by.page").size(), 2u);

    // An error page changes nothing and ends the sync; a page without Pagination is the last.
    auto bad = Page("G", 500, 5, 1, 2);
    // Without this the reply would store m500 to m504 and ask for page 2.
    bad.set_errcode(0);
    Deliver(sdk::Topics::TopicGroup, "group.member.list.by.page", bad);
    EXPECT_EQ(MemberIds("G").size(), 120u);
    auto single = Page("G", 1, 2, 1, 1);
    // Taken as the complete list, these two members push out the other 118 of the 120.
    single.clear_pagination();
    Deliver(sdk::Topics::TopicGroup, "group.member.list.by.page", single);
    EXPECT_EQ(MemberIds("G"), (std::vector<std::string>{"m1", "m2"}));
}

TEST_F(GroupTest, NotificationTable) {
    // Puts back the same state before each case: G with three members and a matching count, no
    // logged events and an empty socket. Without it one case's deletions would spoil the next.
    auto seed = [&] {
        sdk::SocialSdk::Db().DeleteAll<LocalGroup>();
        sdk::SocialSdk::Db().DeleteAll<LocalGroupMember>();
        auto g = sdk::GroupConvert::ServerDataToLocal(GroupOf("G"));
        g.MemberCount = 3;
        GroupDB::InsertOrReplace(g);
        for (const char* u : {"7", "u1", "u2"}) GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(MemberOf("G", u)));
        events.clear();
        socket->Take();
    };
    sw::MemberKickedTips kickSelf;
    kickSelf.set_groupid("G");
    // The player stands in the middle of the list, so the client has to look past the first entry;
    // the group is then dropped, and u1 and u2 raise no events.
    for (const char* u : {"u1", "7", "u2"}) kickSelf.add_kickeduserlist(u);
    sw::MemberKickedTips kick;
    kick.set_groupid("G");
    kick.add_kickeduserlist("u1");
    sw::MemberQuitTips quit;
    quit.set_groupid("G");
    quit.set_userid("u2");
    sw::MemberAddedTips addSelf;
    addSelf.set_groupid("G");
    *addSelf.add_inviteduserlist() = MemberOf("G", self);
    sw::GroupApplicationRespTips rejectedBy1505;
    *rejectedBy1505.mutable_grouprequest()->mutable_userinfo() = UserOf("ap");
    *rejectedBy1505.mutable_grouprequest()->mutable_groupinfo() = GroupOf("G");
    // A result of -1 is a refusal, expected below as "app-rejected" with group and applicant in
    // the key.
    rejectedBy1505.mutable_grouprequest()->set_handleresult(-1);
    sw::GroupSwitchTips invite;
    invite.set_groupid("G");
    // The name ends in an underscore because protobuf adds one to field names that are C++
    // keywords.
    invite.set_switch_(1);
    // No handling result is set, so it reads as 0, neither accepted nor refused, and no event may
    // follow.
    sw::MemberBeInvitedToGroupTips inviteZero;
    *inviteZero.mutable_inviteuser() = UserOf("x");
    sw::GroupMemberInfoSetTips changed;
    *changed.mutable_changeduser() = MemberOf("G", "u1", 50);
    sw::MemberEnterTips noEntrant;
    noEntrant.set_groupid("G");
    // Events, remaining members and sent requests are each compared in full, so an event or
    // request that the case does not list fails it too.
    struct Case {
        const char* name;
        int32_t type;
        std::string detail;
        std::vector<std::string> events;
        std::vector<std::string> members;
        std::vector<std::string> sent;
    } cases[] = {
        {"1508 listing the player", 1508, kickSelf.SerializeAsString(), {"deleted G"}, {}, {}},
        {"1508 of another", 1508, kick.SerializeAsString(), {"member- G_u1", "changed G"}, {"7", "u2"}, {}},
        {"1504 of another", 1504, quit.SerializeAsString(), {"member- G_u2", "changed G"}, {"7", "u1"}, {}},
        {"1509 naming the player", 1509, addSelf.SerializeAsString(), {}, {"7", "u1", "u2"},
         {"group.joined.list", "group.member.list.by.page"}},
        {"1505 with -1", 1505, rejectedBy1505.SerializeAsString(), {"app-rejected G_ap"}, {"7", "u1", "u2"}, {}},
        {"1522", 1522, invite.SerializeAsString(), {"switch G", "changed G"}, {"7", "u1", "u2"}, {}},
        {"1520 with 0", 1520, inviteZero.SerializeAsString(), {}, {"7", "u1", "u2"}, {}},
        {"1517", 1517, changed.SerializeAsString(), {"member~ G_u1"}, {"7", "u1", "u2"}, {}},
        {"1510 without entrantUser", 1510, noEntrant.SerializeAsString(), {}, {"7", "u1", "u2"}, {}},
        {"1513 ignored", 1513, std::string(), {}, {"7", "u1", "u2"}, {}},
        {"1526 ignored", 1526, std::string(), {}, {"7", "u1", "u2"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        sw::TipsComm t;
        t.set_tipstype(c.type);
        t.set_detail(c.detail);
        Deliver(sdk::Topics::TopicGroup, "group.notification", t);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(MemberIds("G"), c.members);
        std::vector<std::string> sent;
        for (auto& s : socket->sent) sent.push_back(s.event());
        EXPECT_EQ(sent, c.sent);
    }
    EXPECT_EQ(GroupDB::GetJoinedGroup("G")->InviteSwitch, 0);  // seeded anew
    seed();
    Notify(1522, invite);
    EXPECT_EQ(GroupDB::GetJoinedGroup("G")->InviteSwitch, 1);
    EXPECT_EQ(GroupDB::GetJoinedGroup("G")->MuteSwitch, 0);
    EXPECT_EQ(GroupDB::GetGroupMemberInfo("G", "u1")->RoleLevel, 99);
    // Recount only on a change: the count already matches after one quit of a 3-row group.
    auto g = *GroupDB::GetJoinedGroup("G");
    // The table's quit moves the count from 3 to 2 and raises "changed G"; here the count is
    // already 2, the rows left after the quit, so that event must not come.
    g.MemberCount = 2;
    GroupDB::UpdateItem(g);
    events.clear();
    Notify(1504, quit);
    EXPECT_EQ(events, std::vector<std::string>{"member- G_u2"});

    // Invitations are taken newest first.
    for (const char* from : {"x", "y"}) {
        // Both invitations are to the same group H, so a second inviter must not replace the
        // first.
        sw::BeInvitedToGroupTips t;
        *t.mutable_group() = GroupOf("H");
        *t.mutable_fromuser() = UserOf(from);
        Notify(1519, t);
    }
    EXPECT_EQ(*group().PopGroupInvites()->InviterUserID, "y");
    EXPECT_EQ(*group().PopGroupInvites()->InviterUserID, "x");
    EXPECT_FALSE(group().PopGroupInvites());
}

TEST_F(GroupTest, GroupInfoKeepsOneCachedRecord) {
    std::vector<bool> present;
    std::vector<std::shared_ptr<sdk::LocalGroupFull>> fulls;
    group().listener->OnGroupInfoReq.Add(
        engine::Delegate<void(const std::shared_ptr<sdk::LocalGroupFull>&, const std::optional<std::vector<LocalGroupMember>>&)>(
            [&](const std::shared_ptr<sdk::LocalGroupFull>& f, const std::optional<std::vector<LocalGroupMember>>& m) {
                // True only when the listener gets both the group and the member list.
                present.push_back(f && m);
                fulls.push_back(f);
            }));
    // This reply has a member but no group info; the listener is still called, though without a
    // complete result.
    sw::GetGroupsInfoResp none;
    *none.add_memberlist() = MemberOf("Z", "u");
    Deliver(sdk::Topics::TopicGroup, "group.info", none);
    sw::GetGroupsInfoResp info;
    *info.mutable_groupinfo() = GroupOf("Q", "one");
    *info.add_memberlist() = MemberOf("Q", "u1", 50);
    Deliver(sdk::Topics::TopicGroup, "group.info", info);
    info.mutable_groupinfo()->set_groupname("two");
    Deliver(sdk::Topics::TopicGroup, "group.info", info);
    EXPECT_EQ(present, (std::vector<bool>{false, true, true}));
    // Both replies give the same object, updated in place, so whoever kept it from the first sees
    // the name "two" after the second.
    EXPECT_EQ(fulls[1], fulls[2]);
    EXPECT_EQ(*fulls[1]->LocalGroup.GroupName, "two");
    EXPECT_TRUE(GroupDB::GetJoinedGroupList().empty());  // nothing written to the tables
    EXPECT_EQ(GroupDB::LoadGroupMemberInfoCache("Q", "u1")->RoleLevel, 50);
}

TEST_F(GroupTest, RequestBytes) {
    sdk::SocialSdk::GetAppIdFunc = [] { return std::string("1007"); };
    group().SyncGroupJoinedList();
    // An id that is not a number cannot fill the numeric server id; the request is still sent,
    // without that field.
    sdk::SocialSdk::GetAppIdFunc = [] { return std::string("abc"); };
    group().SyncGroupJoinedList();
    group().SearchGroup("", 2);
    group().AddGroupRole("g1", "elder");
    group().JoinGroup("g1", "");
    group().SyncGroupAdminApplicationList();
    LocalGroupRole role;
    role.GroupID = "g1";
    role.RoleId = 101;
    role.RolePower = 100;
    group().UpdateGroupRole(role);
    auto sent = socket->Take();
    // The seven requests in call order: two joined lists, search, new role, join, admin
    // applications, role update. The indexes below rely on it.
    ASSERT_EQ(sent.size(), 7u);
    sw::GetJoinedGroupListReq joined;
    joined.ParseFromString(sent[0].data());
    EXPECT_EQ(joined.serverid(), 1007);
    EXPECT_EQ(FieldNumbers(sent[1].data()), (std::vector<int>{1, 2, 3, 4}));  // no field 5
    // 0x30 is the tag of field 6 as a varint, 6 * 8 + 0, and 0x02 its value; the empty string
    // argument takes no bytes.
    EXPECT_EQ(sent[2].data(), std::string("\x30\x02", 2));
    EXPECT_EQ(sent[2].event(), "group.search");
    EXPECT_EQ(FieldNumbers(sent[3].data()), (std::vector<int>{2, 3, 4, 7}));
    EXPECT_EQ(FieldNumbers(sent[4].data()), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(sent[4].topic(), sdk::Topics::TopicGroup);
    sw::GroupRoleUpdateReq update;
    update.ParseFromString(sent[6].data());
    EXPECT_EQ(FieldNumbers(update.roleinfo().SerializeAsString()), std::vector<int>{1});  // no powers, empty name unwritten

    // Filter -1 is ten bytes on the wire.
    sw::MemberListByPageResp page = Page("G", 1, 1, 1, 2);
    Deliver(sdk::Topics::TopicGroup, "group.member.list.by.page", page);
    auto ask = socket->Take();
    ASSERT_EQ(ask.size(), 1u);
    sw::MemberListByPageReq req;
    req.ParseFromString(ask[0].data());
    EXPECT_EQ(req.filter(), -1);
    sw::MemberListByPageReq only;
    only.set_filter(-1);
    // A negative int32 is extended to 64 bits before it is written, and 64 bits at 7 per byte need
    // ten bytes.
    EXPECT_EQ(only.ByteSizeLong(), 11u);  // tag + ten varint bytes

    // The game route hands the finished request to the callback instead of sending it.
    std::string relayed;
    group().JoinGroup("g9", "", [&](const google::protobuf::Message& m) { relayed = m.SerializeAsString(); });
    // Take above emptied the socket, so a join sent there would show.
    EXPECT_TRUE(socket->sent.empty());
    sw::JoinGroupReq join;
    ASSERT_TRUE(join.ParseFromString(relayed));
    EXPECT_EQ(join.groupid(), "g9");
}

TEST_F(GroupTest, RecordsKeysEqualityAndRoles) {
    LocalGroupMember m;
    m.GroupID = "g1";
    m.UserID = "u7";
    // The first call builds the key and keeps it, so the ids have to be set before anyone calls
    // Id().
    EXPECT_EQ(m.Id(), "g1_u7");
    m.UserID = "u8";
    EXPECT_EQ(m.Id(), "g1_u7");  // kept
    LocalGroupRole r;
    r.GroupID = "g1";
    r.RoleId = 50;
    EXPECT_EQ(r.Id(), "g1_50");
    EXPECT_EQ(r.Clone(), r);
    LocalGroupMember n = m;
    // The kept key is left out of equality; it is all that differs between the two.
    n.IdCache = "other";
    EXPECT_EQ(m, n);
    LocalGroup a, b;
    b.Ex = "";
    EXPECT_FALSE(a == b);  // null differs from ""
    GroupDB::InsertOrReplace(a = sdk::GroupConvert::ServerDataToLocal(GroupOf("N")));
    auto stored = *GroupDB::GetJoinedGroup("N");
    // With Lang null and Ex "" in one row, the table has to keep the two apart on the way back.
    stored.Lang.reset();
    GroupDB::UpdateItem(stored);
    EXPECT_FALSE(GroupDB::GetJoinedGroup("N")->Lang.has_value());  // NULL in the table
    EXPECT_EQ(GroupDB::GetJoinedGroup("N")->Ex, std::optional<std::string>(""));

    // Each tuple is request time, group type and result; the times are out of order so that the
    // sorted answer is not just the insertion order.
    for (auto [t, g, result] : {std::tuple{30, 2, 0}, {10, 2, 1}, {20, 1, 0}, {15, 2, 0}}) {
        sdk::LocalAdminGroupRequest req;
        req.GroupID = "q" + std::to_string(t);
        req.UserID = "u";
        req.ReqTime = t;
        req.GroupType = g;
        req.HandleResult = result;
        GroupDB::InsertOrReplace(req);
    }
    std::vector<int32_t> times;
    for (auto& q : GroupDB::GetAdminGroupApplication()) times.push_back(q.ReqTime);
    EXPECT_EQ(times, (std::vector<int32_t>{10, 15, 20, 30}));
    // Three requests are of type 2, at times 30, 10 and 15; the one at 10 has a result, so the
    // flag for open ones leaves two.
    EXPECT_EQ(GroupDB::GetAdminGroupApplicationByGroupType(sdk::GroupType::Clan, true).size(), 2u);
    EXPECT_EQ(GroupDB::GetAdminGroupApplicationByGroupType(sdk::GroupType::Clan, false).size(), 3u);

    LocalGroupRole mask;
    // 9 is 1001 in binary, so permissions 0 and 3 are set.
    mask.RolePower = 9;
    std::vector<bool> bits;
    for (int i = 0; i < 6; ++i) bits.push_back(sdk::GroupRoleUtil::QueryPermission(mask, i));
    EXPECT_EQ(bits, (std::vector<bool>{true, false, false, true, false, false}));
    LocalGroupRole zero;
    sdk::GroupRoleUtil::ModifyPermission(zero, 5, true);
    EXPECT_EQ(zero.RolePower, 32u);
    sdk::GroupRoleUtil::ModifyPermission(zero, 5, false);
    EXPECT_EQ(zero.RolePower, 0u);
    sdk::GroupRoleUtil::ModifyPermission(zero, 33, true);
    // Index 33 wraps at 32 bits to 33 - 32 = 1, and 1 << 1 is 2; the query below wraps the same
    // way.
    EXPECT_EQ(zero.RolePower, 2u);
    EXPECT_TRUE(sdk::GroupRoleUtil::QueryPermission(zero, 33));

    LocalGroupRole manager;
    manager.RoleId = 50;
    manager.RoleName = "";
    LocalGroupRole custom;
    custom.RoleId = 101;
    LocalGroupRole named = custom;
    named.RoleName = "Elder";
    // Role 50 has a built-in name that fills in for an empty one; role 101 has none and stays
    // empty unless named.
    EXPECT_EQ(sdk::GroupRoleUtil::GetRoleName(&manager), "<group_manager>");
    EXPECT_EQ(sdk::GroupRoleUtil::GetRoleName(&custom), "");
    EXPECT_EQ(sdk::GroupRoleUtil::GetRoleName(&named), "Elder");
    EXPECT_EQ(sdk::GroupRoleUtil::GetRoleName(nullptr), "");
    EXPECT_EQ(sdk::GroupRoleUtil::GetPermName(2), "<guild_permission_name_2>");
    EXPECT_EQ(sdk::GroupRoleUtil::GetEditablePermissions(), (std::vector<int32_t>{0, 1, 2, 3}));

    // 10 is 1010 in binary: bits 1 and 3 are set, bit 0 is not, and 33 wraps to bit 1.
    EXPECT_TRUE(sdk::ClanManager::HasPower(10, 3));
    EXPECT_TRUE(sdk::ClanManager::HasPower(10, 1));
    EXPECT_FALSE(sdk::ClanManager::HasPower(10, 0));
    EXPECT_TRUE(sdk::ClanManager::HasPower(10, 33));
    sdk::ResourceData res;
    for (auto [type, ok] : {std::pair{sdk::ResourceType::Gem, false}, {sdk::ResourceType::Card, false},
                            {sdk::ResourceType::Diamond, true}, {sdk::ResourceType::ValorMedal, true}}) {
        res.Type = int32_t(type);
        EXPECT_EQ(res.CanBatchExchange(), ok) << int32_t(type);
    }
    sdk::ResourceData built(1030001, 5);
    EXPECT_EQ(built.Num, 0);
    EXPECT_EQ(built.Type, 0);
}

TEST_F(GroupTest, BadInputIsRejectedAlone) {
    GroupDB::InsertOrReplace(sdk::GroupConvert::ServerDataToLocal(GroupOf("G")));
    // An undecodable tip or frame is refused by itself; the next one still applies.
    sw::TipsComm bad;
    bad.set_tipstype(1502);
    // Three bytes that each announce a following one: the tag never ends, so the detail cannot be
    // parsed although the tip around it can.
    bad.set_detail("\xff\xff\xff");
    Deliver(sdk::Topics::TopicGroup, "group.notification", bad);
    // Field 1 with a length that breaks off; the frame below ends right after the tag of field 4.
    Deliver(sdk::Topics::TopicGroup, "topic.group.sync", std::string("\x0a\xff", 2));
    Deliver(sdk::Topics::TopicGroup, "group.notification", std::string("\x22", 1));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(GroupDB::GetJoinedGroupList().size(), 1u);
    sw::GroupInfoSetTips set;
    *set.mutable_group() = GroupOf("G", "after");
    Notify(1502, set);
    EXPECT_EQ(*GroupDB::GetJoinedGroup("G")->GroupName, "after");

    // Ids with quotes and NUL are values like any other.
    const std::string odd = std::string("a'\"; DROP TABLE LocalGroup;--\0z", 31);
    sw::MemberEnterTips enter;
    enter.set_groupid("G");
    *enter.mutable_entrantuser() = MemberOf("G", odd);
    Notify(1510, enter);
    auto stored = GroupDB::GetGroupMemberInfo("G", odd);
    ASSERT_TRUE(stored);
    // All 31 bytes come back, the NUL near the end included, so the id is not treated as a C
    // string on the way to the table or back.
    EXPECT_EQ(*stored->UserID, odd);
    // The start of the id must not match, so the stored value was not cut at a quote.
    EXPECT_FALSE(GroupDB::IsGroupMember("G", "a'\""));
    EXPECT_EQ(GroupDB::GetJoinedGroupList().size(), 1u);
    // The entry added the only member row, and the group's count follows it.
    EXPECT_EQ(GroupDB::GetJoinedGroup("G")->MemberCount, 1u);

    // A huge member list reconciles in one pass.
    sw::GetGroupMemberListResp all;
    all.set_groupid("G");
    for (int i = 0; i < 3000; ++i) *all.add_memberlist() = MemberOf("G", "h" + std::to_string(i));
    Deliver(sdk::Topics::TopicGroup, "group.all.member.list", all);
    // The member with the odd id is not in the list and goes, so the count is 3000 and not 3001.
    EXPECT_EQ(GroupDB::GetGroupMemberCount("G"), 3000);
}
