/*
 * Checks how social requests are framed, how received frames are classified and how pushed
 * messages reach their handlers. The first fixture resets the static SDK state around each test
 * and gives it a websocket that only records. The second builds on it, initialises the shared
 * controller and registers a recorder on six handlers, so a published topic leaves the names of
 * the handlers it reached, in order. Between them stand tests of the list comparison, the missing
 * hooks and the operation ids.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialReliableMsgSdkImpl.h"
#include "social/sdk/Constant.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/WSUtils.h"
#include "social/sdk/WebsocketInterface.h"
#include "foundation/kit/TimeKit.h"

namespace sw = social_sdk_ws;
using namespace Com::Vantor::SocialSdk;
using ::Vantor::server_message_process::Core::ReliableMsgType;

namespace {

// Stands in for the connection: frames are kept in sending order and event registrations are
// ignored, so nothing comes back through it. Its identifier, 1003, is the number the frames below
// are checked for.
class RecordingWebsocket : public WebsocketInterface {
public:
    int32_t GetIdentifierConstForSendMsg() override { return 1003; }
    void SendMessage(const std::string& bytes) override { sent.push_back(bytes); }
    void RegisterEvents(const std::string&, EventCallback) override {}
    void UnregisterEvents(const std::string&) override {}
    std::vector<std::string> sent;
};

// Writes at most n bytes as upper-case pairs with a space between them. The cast to unsigned char
// matters: byte EB held in a signed char is negative and would give a negative index, while
// unsigned it splits into 14 and 11, "E" and "B".
std::string Hex(const std::string& bytes, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < n; ++i) {
        if (!out.empty()) out += ' ';
        out += digits[(unsigned char)bytes[i] >> 4];
        out += digits[(unsigned char)bytes[i] & 15];
    }
    return out;
}

// The SDK keeps its hooks and websocket in static state, so it is reset before and after each
// test; otherwise a hook set by one test would still answer in the next.
class SocialSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SocialSdk::Reset();
        SocialSdk::SetWebsocket(websocket);
    }
    void TearDown() override { SocialSdk::Reset(); }
    std::shared_ptr<RecordingWebsocket> websocket = std::make_shared<RecordingWebsocket>();
};

}  // namespace

TEST_F(SocialSdkTest, WrapBuildsTheRequestFrame) {
    sw::AddFriendReq add;
    add.mutable_commid()->set_touserid("9");
    std::string frame = WSUtils::Wrap(Topics::TopicFriend, EventNameConst::FriendAdd, &add);
    // 08 is the tag of field 1 as a varint. EB 07 is its value: 0x6B + 7 * 128 = 107 + 896 = 1003,
    // the websocket's identifier. 22 is the tag of field 4 with a length, so the empty operation
    // and msgid take up no bytes in front of it.
    EXPECT_EQ(Hex(frame, 4), "08 EB 07 22");
    sw::Req req;
    ASSERT_TRUE(req.ParseFromString(frame));
    EXPECT_EQ(req.sendmsgreq().event(), "friend.add");
    EXPECT_EQ(req.sendmsgreq().topic(), 8);
    EXPECT_EQ(req.sendmsgreq().data(), add.SerializeAsString());
    EXPECT_TRUE(req.operation().empty());
    EXPECT_TRUE(req.msgid().empty());

    sw::Req bare;
    ASSERT_TRUE(bare.ParseFromString(WSUtils::Wrap(Topics::TopicChat, "chat.pull.history", nullptr)));
    // The event costs its text plus a tag and a length byte, and the topic a tag and a value byte.
    // Any byte more would mean that a null payload still wrote a data field.
    EXPECT_EQ(bare.sendmsgreq().ByteSizeLong(), bare.sendmsgreq().event().size() + 2 + 2);  // event and topic only
    EXPECT_TRUE(bare.sendmsgreq().data().empty());
}

TEST_F(SocialSdkTest, SyncRequestsCarryNoTopicField) {
    auto impl = std::make_shared<SocialReliableMsgSdkImpl>();
    std::vector<sw::Req> sent;
    impl->SetSendMessage([&](const sw::Req& r) { sent.push_back(r); });
    std::vector<SocialReliableMsgSdkImpl::TopicPtr> topics;
    // An empty topic list is still a request, while the null list two lines down sends nothing, so
    // three calls give two frames.
    impl->SyncNewestSeq(&topics);
    impl->PullNewMessage({});
    impl->SyncNewestSeq(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.identifier(), 1003);
        std::string send = r.sendmsgreq().SerializeAsString();
        // 0x18 is field 3 as a varint, 3 * 8 + 0. The search runs over the whole message, so an
        // event name of 24 characters would trip it through its length byte; the names here have
        // 13 and 12.
        EXPECT_EQ(send.find('\x18'), std::string::npos);  // no tag of field 3
        EXPECT_EQ(r.sendmsgreq().topic(), 0);
    }
    EXPECT_EQ(sent[0].sendmsgreq().event(), "topic.get.seq");
    EXPECT_EQ(sent[1].sendmsgreq().event(), "topic.upload");
}

TEST_F(SocialSdkTest, RepeatedSyncRequestsEncodeAsFreshOnes) {
    SocialReliableMsgSdkImpl impl;
    std::vector<std::string> sent;
    // The bytes are taken inside the callback, because the request arrives by reference and
    // nothing here promises that it stays unchanged after the call.
    impl.SetSendMessage([&](const sw::Req& r) { sent.push_back(r.SerializeAsString()); });
    // One instance sends all four lists, going from long to short to empty and back, so ids left
    // over from an earlier request would lengthen a later one.
    const std::vector<std::vector<int32_t>> lists = {{1, 2, 3}, {2}, {}, {40, 5}};
    for (const auto& ids : lists) {
        std::vector<SocialReliableMsgSdkImpl::TopicPtr> topics;
        for (int32_t id : ids) {
            topics.push_back(std::make_shared<Vantor::server_message_process::Core::TopicData>());
            topics.back()->Id = id;
        }
        impl.SyncNewestSeq(&topics);
    }
    ASSERT_EQ(sent.size(), lists.size());
    for (size_t i = 0; i < lists.size(); ++i) {
        sw::GetMsgMaxAndMinSeqReq ask;
        for (int32_t id : lists[i]) ask.add_topiclist(id);
        // The expected bytes come from a new message each time, and comparing them whole catches
        // leftovers in any field, not only in the id list.
        EXPECT_EQ(sent[i], SocialReliableMsgSdkImpl::Wrap("topic.get.seq", ask).SerializeAsString()) << i;
    }
}

TEST_F(SocialSdkTest, ClassificationOfReceivedFrames) {
    SocialReliableMsgSdkImpl impl;
    struct Case {
        int32_t identifier;
        const char* event;  // nullptr: no pushData
        bool timeOnly;
        ReliableMsgType expected;
    };
    // Only identifier 2001 together with push data gives a type. Of its events, two are recognised
    // by name and chat.send falls to SingleMsg. With 2003 even topic.upload gives None, and so
    // does a 2001 frame that carries only the server time.
    const Case cases[] = {
        {2001, "topic.get.seq", false, ReliableMsgType::MaxMinSeq},
        {2001, "topic.upload", false, ReliableMsgType::MsgList},
        {2001, "chat.send", false, ReliableMsgType::SingleMsg},
        {2003, "chat.send", false, ReliableMsgType::None},
        {2003, "topic.upload", false, ReliableMsgType::None},
        {2001, nullptr, false, ReliableMsgType::None},
        {2001, nullptr, true, ReliableMsgType::None},
    };
    for (const Case& c : cases) {
        sw::Resp resp;
        resp.set_identifier(c.identifier);
        // Calling mutable_pushdata creates the field, so it may be touched only in cases that are
        // meant to have push data.
        if (c.event) {
            resp.mutable_pushdata()->set_event(c.event);
            resp.mutable_pushdata()->set_topic(sw::Topic_Group);
        }
        if (c.timeOnly) resp.mutable_syncservertimeresp()->set_timestamp(5);
        EXPECT_EQ(impl.ParseMsgReceivedType(&resp), c.expected) << c.identifier << " " << (c.event ? c.event : "-");
    }
    EXPECT_EQ(impl.ParseMsgReceivedType(nullptr), ReliableMsgType::None);
}

TEST_F(SocialSdkTest, CheckDiffAndDistinctByKey) {
    struct Row {
        std::string id;
        int v;
        bool operator==(const Row&) const = default;
    };
    std::function<std::string(const Row&)> key = [](const Row& r) { return r.id; };
    std::vector<Row> server{{"a", 1}, {"b", 2}, {"c", 3}};
    std::vector<Row> local{{"b", 2}, {"c", 4}, {"d", 5}};
    auto diff = WSUtils::CheckDiff(server, local, key);
    // Results are positions, not rows. "a" stands at 0 in the server list and is missing locally.
    // "c" differs, 3 against 4, and is given by its server position 2, not its local position 1.
    // "d" is only local and is given by its local position 2. "b" is equal on both sides and
    // appears nowhere.
    EXPECT_EQ(diff.aInBNot, (std::vector<int32_t>{0}));
    EXPECT_EQ(diff.changes, (std::vector<int32_t>{2}));
    EXPECT_EQ(diff.bInANot, (std::vector<int32_t>{2}));
    auto empty = WSUtils::CheckDiff(std::vector<Row>{}, local, key);
    EXPECT_EQ(empty.bInANot, (std::vector<int32_t>{0, 1, 2}));

    std::vector<Row> repeated{{"a", 1}, {"b", 2}, {"a", 9}};
    // A repeated key in the first list makes the comparison throw, so lists that may hold
    // duplicates have to go through DistinctByKey first.
    EXPECT_THROW(WSUtils::CheckDiff(repeated, local, key), engine::ArgumentException);
    engine::LogCapture log;
    auto distinct = WSUtils::DistinctByKey(repeated, key, "friends");
    // The last value wins but keeps the place of the first: "a" stays in front with 9 instead of
    // 1. The repeat is logged as one warning.
    EXPECT_EQ(distinct, (std::vector<Row>{{"a", 9}, {"b", 2}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(SocialSdkTest, UnsetHooksNameThemselves) {
    // Drops the websocket that SetUp installed, so the identity hook and the connection are both
    // unset here.
    SocialSdk::Reset();
    try {
        SocialSdk::SelfUserId();
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        // The message has to name the hook, so that a failed start shows which one was not set.
        EXPECT_NE(std::string(e.what()).find("GetSelfUserIdFunc"), std::string::npos);
    }
    EXPECT_THROW(SocialSdk::Websocket(), engine::InvalidOperationException);
}

TEST_F(SocialSdkTest, HelperIdentityAndOperationIds) {
    SocialSdk::GetSelfUserIdFunc = [] { return std::string("42"); };
    SocialSdk::GetServerTimestampFunc = [] { return int64_t(1700000000); };
    // The hook gives seconds and the helper milliseconds, so the result needs 64 bits.
    EXPECT_EQ(SocialHelper::GetMillionSeconds(), 1700000000000);
    for (int i = 0; i < 50; ++i) {
        int64_t id = std::stoll(SocialHelper::NewOperationId());
        EXPECT_GE(id, 1700000000000);
        // An id is the current server time in milliseconds plus an offset of at most 2147483646.
        // Fifty draws sample that range, and stoll throws if an id does not start with a number.
        EXPECT_LE(id, 1700000000000 + 2147483646);
    }
    sw::CommID comm = SocialHelper::SelfCommId();
    EXPECT_EQ(comm.opuserid(), "42");
    EXPECT_EQ(comm.fromuserid(), "42");
    EXPECT_FALSE(comm.operationid().empty());
    // The helper fills in only the sender's side; the receiver is left for the caller to set.
    EXPECT_TRUE(comm.touserid().empty());
    EXPECT_TRUE(SocialHelper::IsSelf("42"));
    // "4" is the beginning of "42", so this fails if ids were compared by prefix.
    EXPECT_FALSE(SocialHelper::IsSelf("4"));
}

namespace {

// Works on the one shared controller, so state from an earlier test can still be there when SetUp
// starts. Record and Publish are the two ends of the route: an event "x" goes in at the dispatcher
// and a handler's name comes out in seen.
class ControllerTest : public SocialSdkTest {
protected:
    void SetUp() override {
        SocialSdkTest::SetUp();
        // 2147483648 is 2 to the power of 31, one more than a signed 32-bit number can hold.
        SocialSdk::GetServerTimestampFunc = [] { return int64_t(2147483648); };
        // Both are emptied so that OnInit has to supply them again; the Record calls further down
        // use them without a check.
        controller.UserHandler.reset();
        controller.FriendHandler.reset();
        controller.OnInit();
        Record(*controller.group, "group");
        Record(*controller.ChatNotify_, "chatNotify");
        Record(*controller.ConvHandler, "conversation");
        Record(*controller.Translate, "translate");
        Record(*controller.UserHandler, "user");
        Record(*controller.FriendHandler, "friend");
    }
    void Record(PushHandler& h, std::string name) {
        // The name is captured by value because the callback is stored and runs long after Record
        // has returned.
        h.RegisterEvent("x", [this, name](const sw::GeneralMsgData&) { seen.push_back(name); });
    }
    void Publish(int32_t topic) {
        sw::GeneralMsgData msg;
        msg.set_event("x");
        msg.set_topic(sw::TopicType(topic));
        controller.SocialSdkMsgDispatcher_->PublishReceiveMsg(msg);
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
    SocialController& controller = SocialController::Instance();
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(ControllerTest, RoutesByTopic) {
    Publish(13);
    // The order of the names is checked too: the handlers run one after another in this sequence.
    EXPECT_EQ(seen, (std::vector<std::string>{"group", "chatNotify", "conversation", "translate"}));
    seen.clear();
    Publish(8);
    EXPECT_EQ(seen, (std::vector<std::string>{"user", "friend"}));
    seen.clear();
    int viewed = 0;
    controller.SocialSdkMsgDispatcher_->OnReceiveMsg.Add([&](const sw::GeneralMsgData&) { ++viewed; });
    // None of these topics has a handler, yet subscribers of OnReceiveMsg must still see each
    // message.
    for (int32_t topic : {0, 11, 12, 150}) Publish(topic);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(viewed, 4);
}

TEST_F(ControllerTest, AFailingHandlerOrSubscriberEndsNothing) {
    engine::LogCapture log;
    controller.ChatNotify_->RegisterEvent("x", [](const sw::GeneralMsgData&) { throw std::runtime_error("boom"); });
    int viewed = 0;
    // The throwing subscriber is added first, so the counting one behind it runs only if the
    // dispatcher goes on after an exception.
    controller.SocialSdkMsgDispatcher_->OnReceiveMsg.Add([](const sw::GeneralMsgData&) { throw std::runtime_error("view"); });
    controller.SocialSdkMsgDispatcher_->OnReceiveMsg.Add([&](const sw::GeneralMsgData&) { ++viewed; });
    Publish(3);
    // The failing handler comes second in the route, so the two names after "group" prove that the
    // handlers behind it still ran.
    EXPECT_EQ(seen, (std::vector<std::string>{"group", "conversation", "translate"}));
    EXPECT_EQ(viewed, 1);
    EXPECT_TRUE(log.Contains("ChatNotify failed on event x, topic 3"));
    EXPECT_TRUE(log.Contains("event x, topic 3"));
}

TEST_F(ControllerTest, ASecondInitSubscribesTheRouterOnceAndTheClockKeeps64Bits) {
    controller.OnInit();
    // Registered again after the second OnInit. If that call had subscribed the router a second
    // time, one Publish would put "group" into seen twice.
    Record(*controller.group, "group");
    Publish(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"group"}));
    // Passed through a 32-bit number on the way, this time would come out as -2147483648.
    EXPECT_EQ(TimeKit::GetServerTime(), int64_t(2147483648));
}
