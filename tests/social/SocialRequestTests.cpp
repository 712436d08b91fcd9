/*
 * Checks how social queries and group operations become requests on the game connection. Both
 * tests put a lambda into the static EnqueueFunc that collects requests, make their calls, and
 * then read the queue by index, so the order of the calls decides which entry is which. A query's
 * payload decodes in one step. A group operation is nested: the game message holds the serialized
 * kit message in a bytes field, so Unwrap has to parse twice. The hook must be cleared afterwards
 * because it refers to storage owned by the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "social/framework/DefaultSocialRequest.h"
#include "proto/game/request.pb.h"
#include "social/SocialStoreFixture.h"

TEST(DefaultSocialRequest, QueriesQueueOneGameRequestEach) {
    std::vector<ws_proto::Req> queued;
    DefaultSocialRequest::EnqueueFunc = [&](ws_proto::Req r) { queued.push_back(std::move(r)); };
    // An empty id list still queues a request. A protobuf message with nothing set serializes to
    // zero bytes, which is why data is expected to be empty further down.
    DefaultSocialRequest::GroupBatchQuery({});
    DefaultSocialRequest::GroupBatchQuery({"g1", "g2"});
    DefaultSocialRequest::UserQuery("7");
    DefaultSocialRequest::UserBatchQuery({"7", "8"});
    DefaultSocialRequest::AutoJoinGroup();
    // Cleared ahead of the ASSERT lines, which return from the test on failure: the lambda holds a
    // reference to the local vector.
    DefaultSocialRequest::EnqueueFunc = nullptr;
    ASSERT_EQ(queued.size(), 5u);
    for (const auto& r : queued) EXPECT_EQ(r.identifier(), 1003);
    EXPECT_EQ(queued[0].sendmsgreq().event(), "social.group.info.list");
    EXPECT_TRUE(queued[0].sendmsgreq().data().empty());  // no ids
    request::GroupInfoListReq groups;
    ASSERT_TRUE(groups.ParseFromString(queued[1].sendmsgreq().data()));
    EXPECT_EQ(std::vector<std::string>(groups.groupids().begin(), groups.groupids().end()),
              (std::vector<std::string>{"g1", "g2"}));
    request::UserInfoQueryReq user;
    ASSERT_TRUE(user.ParseFromString(queued[2].sendmsgreq().data()));
    EXPECT_EQ(queued[2].sendmsgreq().event(), "social.user.info.query");
    EXPECT_EQ(user.userid(), "7");
    request::UserInfoListQueryReq users;
    ASSERT_TRUE(users.ParseFromString(queued[3].sendmsgreq().data()));
    EXPECT_EQ(queued[3].sendmsgreq().event(), "social.user.info.list");
    EXPECT_EQ(users.userids_size(), 2);
    EXPECT_EQ(queued[4].sendmsgreq().event(), "social.group.auto.join");
    // Joining automatically takes no arguments, so the event name alone carries the request.
    EXPECT_TRUE(queued[4].sendmsgreq().data().empty());
}

namespace {

// The group operations hand the kit's request to the game connection: nothing goes out over the
// social socket, and each wrapper's one field decodes to the kit request.
class GroupRequestTest : public social_test::SocialStoreFixture {
protected:
    void SetUp() override {
        // The base runs first because it resets the SDK and supplies the recording socket; the
        // hook then catches what the test itself causes.
        social_test::SocialStoreFixture::SetUp();
        DefaultSocialRequest::EnqueueFunc = [this](ws_proto::Req r) { queued.push_back(std::move(r)); };
    }
    void TearDown() override {
        // The lambda captures this, so it is dropped before the fixture goes away.
        DefaultSocialRequest::EnqueueFunc = nullptr;
        social_test::SocialStoreFixture::TearDown();
    }
    std::vector<ws_proto::Req> queued;
};

// Takes the wrapper's mutable accessor as a member pointer, so one template serves wrappers whose
// bytes fields have different names. It uses EXPECT rather than ASSERT because gtest's fatal
// checks need a function returning void; after a failed parse it still returns the kit message and
// the caller's checks go on.
template <typename Wrapper, typename Kit>
Kit Unwrap(const ws_proto::Req& r, std::string* (Wrapper::*bytes)()) {
    Wrapper wrapper;
    EXPECT_TRUE(wrapper.ParseFromString(r.sendmsgreq().data()));
    Kit kit;
    EXPECT_TRUE(kit.ParseFromString(*(wrapper.*bytes)()));
    return kit;
}

}  // namespace

TEST_F(GroupRequestTest, GroupOperationsTravelAsGameRequestsCarryingTheKitRequest) {
    social_sdk_ws::GroupInfo info;
    info.set_groupname("farmers");
    DefaultSocialRequest::CreateGroup(info, {"7", "8"});
    DefaultSocialRequest::JoinGroup("g1", "let me in");
    DefaultSocialRequest::QuitGroup("g2");
    DefaultSocialRequest::AcceptGroupApplication("g3", "9");
    DefaultSocialRequest::RefuseGroupApplication("g3", "10");
    DefaultSocialRequest::KickGroupUser("g4", {"11", "12"});
    // None of the six operations may reach the social socket. SetUp has already drained the frames
    // sent while the kit started.
    EXPECT_TRUE(socket->Take().empty());
    ASSERT_EQ(queued.size(), 6u);
    // Accepting and refusing share one event, so entries 3 and 4 are told apart by handleresult in
    // the payload: 1 to accept, -1 to refuse.
    const char* events[] = {"social.group.create", "social.group.join", "social.group.quit",
                            "social.group.application.response", "social.group.application.response",
                            "social.group.kick.user"};
    for (size_t i = 0; i < queued.size(); ++i) {
        EXPECT_EQ(queued[i].identifier(), 1003);
        EXPECT_EQ(queued[i].sendmsgreq().event(), events[i]);
    }

    auto create = Unwrap<request::CreateGroupReq, social_sdk_ws::CreateGroupReq>(
        queued[0], &request::CreateGroupReq::mutable_creategroup);
    // CreateGroup is not given an owner; the request fills in the player's own id.
    EXPECT_EQ(create.owneruserid(), self);
    EXPECT_EQ(create.groupinfo().groupname(), "farmers");
    ASSERT_EQ(create.initmemberlist_size(), 2);
    EXPECT_EQ(create.initmemberlist(1).userid(), "8");
    // The test knows no value to expect for the operation id, so it just requires one to be
    // present.
    EXPECT_FALSE(create.operationid().empty());

    auto join = Unwrap<request::JoinGroupReq, social_sdk_ws::JoinGroupReq>(queued[1],
                                                                           &request::JoinGroupReq::mutable_joingroup);
    EXPECT_EQ(join.groupid(), "g1");
    EXPECT_EQ(join.reqmessage(), "let me in");
    // JoinGroup takes a group id and a message, so the type 2 is supplied by the request code.
    EXPECT_EQ(join.grouptype(), 2);

    auto quit = Unwrap<request::QuitGroupReq, social_sdk_ws::QuitGroupReq>(queued[2],
                                                                           &request::QuitGroupReq::mutable_quitgroup);
    EXPECT_EQ(quit.groupid(), "g2");

    using Resp = request::GroupApplicationResponseReq;
    auto accept = Unwrap<Resp, social_sdk_ws::GroupApplicationResponseReq>(queued[3], &Resp::mutable_reqgroup);
    auto refuse = Unwrap<Resp, social_sdk_ws::GroupApplicationResponseReq>(queued[4], &Resp::mutable_reqgroup);
    EXPECT_EQ(accept.fromuserid(), "9");
    EXPECT_EQ(accept.handleresult(), 1);
    EXPECT_EQ(refuse.fromuserid(), "10");
    EXPECT_EQ(refuse.handleresult(), -1);
    // The applicant is in fromuserid, while the player who decides goes into opuserid.
    EXPECT_EQ(accept.opuserid(), self);

    auto kick = Unwrap<request::KickGroupMemberReq, social_sdk_ws::KickGroupMemberReq>(
        queued[5], &request::KickGroupMemberReq::mutable_kickgroup);
    EXPECT_EQ(kick.groupid(), "g4");
    EXPECT_EQ(std::vector<std::string>(kick.kickeduseridlist().begin(), kick.kickeduseridlist().end()),
              (std::vector<std::string>{"11", "12"}));
}
