#include <gtest/gtest.h>

#include <vector>

#include "foundation/social/DefaultSocialRequest.h"
#include "proto/game/request.pb.h"

TEST(DefaultSocialRequest, QueriesQueueOneGameRequestEach) {
    std::vector<ws_proto::Req> queued;
    DefaultSocialRequest::EnqueueFunc = [&](ws_proto::Req r) { queued.push_back(std::move(r)); };
    DefaultSocialRequest::GroupBatchQuery({});
    DefaultSocialRequest::GroupBatchQuery({"g1", "g2"});
    DefaultSocialRequest::UserQuery("7");
    DefaultSocialRequest::UserBatchQuery({"7", "8"});
    DefaultSocialRequest::AutoJoinGroup();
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
    EXPECT_TRUE(queued[4].sendmsgreq().data().empty());
}
