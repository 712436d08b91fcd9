/*
 * Exercises the receiver that keeps sequenced messages complete and in order, topic by topic. The
 * sandbox server numbers the messages and announces its bounds on connecting; the client compares
 * them with its own position, pulls the ids it lacks and delivers them in sequence. Tests disturb
 * that exchange by losing pulls, holding pushes or placing hand-made frames in the inbox, then
 * advance time with RunFor, which dispatches after every 50 ms tick. Results are read from
 * delivered, a list of topic and sequence pairs, from the pulls the server received, and from each
 * topic's Local and Server positions. Connect has to come first, since the fixture drops client
 * frames while conn is 0.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "social/SocialTestSupport.h"

using namespace social_test;
using Pulls = std::vector<std::vector<uint32_t>>;

namespace {

// Combines gtest with the sync fixture. gtest creates a new object per test, so server, receiver
// and clock start afresh.
class SocialSyncTest : public ::testing::Test, public SyncFixture {};

}  // namespace

TEST_F(SocialSyncTest, NothingIsAskedBeforeTheFirstBoundsPush) {
    Connect();
    inbox.clear();  // the bounds pushed on open never arrive
    // 25 s is far longer than the 10 s in which a lost pull is repaired in a later test, so the
    // silence is not merely a matter of waiting too briefly.
    RunFor(25);
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(SocialSyncTest, BoundsOnOpenPullTheMissingIdsAndDeliverThemInOrder) {
    Keep(3, 10);
    // With ten messages kept and a minimum of 3, the pull starts just after the minimum: ids 4 to
    // 10, seven messages, and Local ends at 10.
    server.SetMinSeq(kUser, 3, 3);
    Connect();
    RunFor(0.05);
    EXPECT_EQ(TakePulls(3), (Pulls{Range(4, 10)}));
    Pairs expected;
    for (uint32_t i = 4; i <= 10; ++i) expected.emplace_back(3, i);
    EXPECT_EQ(delivered, expected);
    auto t = receiver.Reliable().GetTopic(3);
    EXPECT_EQ(t->Local, 10);
    EXPECT_EQ(t->Server, 10);
}

TEST_F(SocialSyncTest, PushesOutOfOrderRepeatedAndUnsequenced) {
    Keep(8, 4);
    Connect();
    RunFor(0.05);
    delivered.clear();
    // The last argument false numbers and keeps a message without sending it, which lets the
    // Resend calls below choose the order of arrival. Ids 1 to 4 were synchronized on connecting,
    // so 5 is the next one due.
    uint32_t s5 = server.Push(kUser, 8, "e", {}, false);
    uint32_t s6 = server.Push(kUser, 8, "e", {}, false);
    uint32_t s7 = server.Push(kUser, 8, "e", {}, false);
    server.Resend(kUser, 8, s5);
    server.Resend(kUser, 8, s7);
    server.Resend(kUser, 8, s6);
    server.Resend(kUser, 8, s6);
    // A message without a sequence id takes no part in the ordering and arrives as 0. Before it, 7
    // is held until 6 has come, and the second 6 is dropped, giving 5, 6, 7, 0.
    server.PushUnsequenced(kUser, 8, "friend.add", {});
    RunFor(0.05);
    EXPECT_EQ(delivered, (Pairs{{8, 5}, {8, 6}, {8, 7}, {8, 0}}));
}

TEST_F(SocialSyncTest, AGapOf120IsPulledInRoundsOfFiftyEachIdOncePerTwoSeconds) {
    Connect();
    RunFor(0.05);
    Keep(2, 120);
    server.Push(kUser, 2, "e");  // 121 arrives, 1..120 are missing
    // The server still records the pulls it loses, so TakePulls can show what was asked while no
    // answer fills the gap.
    server.LoseNextPulls(1000);
    // The 120 ids go out as 50, 50 and 20. These runs add up to 0.4 + 0.35 + 0.35 + 0.7 = 1.8 s,
    // so even the first round is less than 2 s old when the last check expects no further pull.
    RunFor(0.4);
    EXPECT_EQ(TakePulls(2), (Pulls{Range(1, 50)}));
    RunFor(0.35);
    EXPECT_EQ(TakePulls(2), (Pulls{Range(51, 100)}));
    RunFor(0.35);
    EXPECT_EQ(TakePulls(2), (Pulls{Range(101, 120)}));
    RunFor(0.7);  // under 2 s since the first round: nothing asked again
    EXPECT_TRUE(TakePulls(2).empty());
    server.LoseNextPulls(0);
    RunFor(2.0);  // asked again once 2 s have passed, and answered
    // 121 itself arrived at the start but had to wait behind the gap, so it is delivered last,
    // after the 120 pulled messages.
    EXPECT_EQ(delivered.size(), 121u);
    EXPECT_EQ(delivered.back(), (std::pair<int32_t, uint32_t>{2, 121}));
}

TEST_F(SocialSyncTest, TopicsWithEqualNumbersStayApartAndNeedSyncJumps) {
    Keep(3, 5);
    Keep(10, 5);
    // Five messages are kept on topic 10, yet the jump moves its position straight to 40 without
    // delivering any of them. Topic 3 uses the same ids 1 to 5 and still delivers all five, so
    // positions are kept per topic.
    server.SetNeedSync(kUser, 10, 40);
    Connect();
    RunFor(0.05);
    Pairs chat;
    for (auto d : delivered)
        if (d.first == 3) chat.push_back(d);
    EXPECT_EQ(chat.size(), 5u);
    auto conv = receiver.Reliable().GetTopic(10);
    EXPECT_EQ(conv->Local, 40);
    EXPECT_EQ(conv->Server, 40);
    EXPECT_EQ(std::count_if(delivered.begin(), delivered.end(), [](auto d) { return d.first == 10; }), 0);
}

TEST_F(SocialSyncTest, ALostPullIsRepairedAtTheNextExchangeAndProgressIsLogged) {
    // The capture has to exist before Connect to catch the progress lines.
    engine::LogCapture log;
    Keep(8, 3);
    Keep(10, 2);
    // Losing a single request leaves both topics without messages, as the empty list after the
    // first frame shows. The later exchange recovers both, and topic 8 finishes while 10 is still
    // outstanding.
    server.LoseNextPulls(1);
    Connect();
    RunFor(0.05);
    EXPECT_TRUE(delivered.empty());
    RunFor(10);
    EXPECT_EQ(delivered, (Pairs{{8, 1}, {8, 2}, {8, 3}, {10, 1}, {10, 2}}));
    EXPECT_TRUE(log.Contains("remaining topics to synchronize: 10"));
    EXPECT_TRUE(log.Contains("all topic sync done!"));
}

TEST_F(SocialSyncTest, BoundsBelowLocalFinishTheTopic) {
    // The topic's state can be set up before connecting. The client stands at 9 while the server
    // knows just 5 messages, so there is nothing to pull and the topic is reported finished at
    // once.
    auto t = receiver.Reliable().GetTopic(8);
    t->Local = 9;
    t->Server = 9;
    Keep(8, 5);
    std::vector<int32_t> finished;
    receiver.Reliable().callbackTopicFinish = [&](int32_t topic) { finished.push_back(topic); };
    Connect();
    RunFor(0.05);
    EXPECT_EQ(finished, (std::vector<int32_t>{8}));
    EXPECT_TRUE(TakePulls(8).empty());
}

TEST_F(SocialSyncTest, BadFramesAreCountedAloneAndTheNextFrameIsHandled) {
    engine::LogCapture log;
    Keep(8, 1);
    Connect();
    // Placed ahead of the bounds that Connect has already queued: message 1 can be delivered only
    // if the receiver carries on after the truncated frame.
    inbox.push_front(std::string("\x0A\xFF\xFF", 3));  // truncated
    sw::Resp other;
    // A well-formed frame with an identifier other than 2001 is ignored rather than counted as
    // bad.
    other.set_identifier(2003);
    other.mutable_pushdata()->set_event("friend.add");
    inbox.push_back(other.SerializeAsString());
    sw::Resp huge;
    huge.set_identifier(2001);
    huge.mutable_pushdata()->set_event("e");
    huge.mutable_pushdata()->set_topic(sw::TopicType(8));
    // 3000000000 fits the unsigned wire field but exceeds the signed 32-bit maximum of 2147483647.
    // The frame parses, yet its message is refused with a log line.
    huge.mutable_pushdata()->set_seqid(3000000000u);
    inbox.push_back(huge.SerializeAsString());
    sw::Resp badBounds;
    badBounds.set_identifier(2001);
    badBounds.mutable_pushdata()->set_event("topic.get.seq");
    // The outer frame is valid and just the payload cannot be decoded. Only one of the four
    // hand-made frames counts as bad, so the count is not a tally of everything refused.
    badBounds.mutable_pushdata()->set_data("\xFF\xFF");
    inbox.push_back(badBounds.SerializeAsString());
    RunFor(0.05);
    EXPECT_EQ(receiver.BadFrameCount(), 1u);
    EXPECT_EQ(delivered, (Pairs{{8, 1}}));
    EXPECT_TRUE(log.Contains("out-of-range sequence id"));
}

TEST_F(SocialSyncTest, SandboxRefusesBadTokensAndForgedIdentities) {
    sandbox::SocialServer::Handshake bad{"nope", "1", "", "71", "Basic-Info={}"};
    // Open returns 0 when it refuses a handshake. The second attempt has the right token and fails
    // for want of the cookie value.
    EXPECT_EQ(server.Open(bad, nullptr), 0u);
    sandbox::SocialServer::Handshake noCookie{"tok", "1", "", "71", std::nullopt};
    EXPECT_EQ(server.Open(noCookie, nullptr), 0u);
    Connect();
    RunFor(0.05);
    sw::AddFriendReq forged;
    // The connection belongs to user "42", but the request names "7" as the acting user. The
    // server answers with error 400 and does not run the handler.
    forged.mutable_commid()->set_opuserid("7");
    forged.mutable_commid()->set_touserid("9");
    bool handled = false;
    server.RegisterEvent("friend.add", &sw::AddFriendReq::default_instance(),
                         [&](sandbox::SocialServer&, const std::string&, const sw::SendMsgReq&) { handled = true; });
    std::vector<int32_t> codes;
    // Replaces the fixture's callback, so from here on delivered no longer grows and error codes
    // are collected instead.
    receiver.SetDeliver([&](const std::shared_ptr<const sw::GeneralMsgData>& m) { codes.push_back(m->errcode()); });
    sw::Req req;
    req.set_identifier(1003);
    req.mutable_sendmsgreq()->set_event("friend.add");
    req.mutable_sendmsgreq()->set_topic(sw::TopicType(8));
    forged.SerializeToString(req.mutable_sendmsgreq()->mutable_data());
    server.OnFrame(conn, req.SerializeAsString());
    RunFor(0.05);
    EXPECT_FALSE(handled);
    EXPECT_EQ(codes, (std::vector<int32_t>{400}));
    forged.mutable_commid()->set_opuserid(kUser);
    // Only the payload is rewritten; event, topic and identifier stay as in the refused request.
    // The handler runs inside OnFrame, so no further frame of time is needed before the check.
    forged.SerializeToString(req.mutable_sendmsgreq()->mutable_data());
    server.OnFrame(conn, req.SerializeAsString());
    EXPECT_TRUE(handled);
    EXPECT_EQ(server.Received().back().user, kUser);
}

TEST_F(SocialSyncTest, OversizedAndOutOfRangeAnswersAreRefusedAlone) {
    engine::LogCapture log;
    Keep(8, 2);
    Connect();
    RunFor(0.05);
    ASSERT_EQ(delivered.size(), 2u);
    // Places answers directly in the inbox, past the server, whose own record of the topics stays
    // unchanged.
    auto push = [&](const std::string& event, const google::protobuf::Message& data) {
        sw::Resp resp;
        resp.set_identifier(2001);
        resp.mutable_pushdata()->set_event(event);
        data.SerializeToString(resp.mutable_pushdata()->mutable_data());
        inbox.push_back(resp.SerializeAsString());
    };
    sw::PushMinAndMaxReq many;
    // Topics 1000 to 5999 make 5000 entries, the number quoted in the expected log line.
    for (int32_t t = 1000; t < 6000; ++t) (*many.mutable_data()->mutable_convmaxandminseq())[t].set_maxseq(1);
    push("topic.get.seq", many);
    sw::PullMsgBySeqListResp manyLists;
    // Indexing the map is enough to create an empty entry; the number of topics alone gets the
    // answer refused.
    for (int32_t t = 1000; t < 6000; ++t) (*manyLists.mutable_topicmsgdatalist())[t];
    push("topic.upload", manyLists);
    sw::PushMinAndMaxReq huge;
    auto& e = (*huge.mutable_data()->mutable_convmaxandminseq())[3];
    // 0x80000000 is 2147483648, one above the signed 32-bit maximum. That entry is ignored, so
    // topic 3 stays at Server 0, while topic 8 in the same answer keeps its position of 2.
    e.set_maxseq(0x80000000u);
    (*huge.mutable_data()->mutable_convmaxandminseq())[8].set_maxseq(2);  // a sound entry beside it
    push("topic.get.seq", huge);
    RunFor(0.05);
    EXPECT_TRUE(log.Contains("refused an answer of 5000 topics"));
    EXPECT_TRUE(log.Contains("ignore out-of-range sequence ids of topic 3"));
    EXPECT_EQ(receiver.Reliable().GetTopic(3)->Server, 0);
    EXPECT_EQ(receiver.Reliable().GetTopic(8)->Local, 2);
    // The layer goes on: the next push is delivered.
    server.Push(kUser, 8, "e");
    RunFor(0.05);
    EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(SocialSyncTest, ShuffledDroppedAndDelayedPushesArriveOnceInOrder) {
    Connect();
    RunFor(0.05);
    // While held, the batch stays at the server, so a second passes without a delivery. Release
    // then lets it out.
    server.Hold(true);
    server.PushBatch(kUser, 3, 300, 100, 11, {17, 150, 299});
    RunFor(1);
    EXPECT_TRUE(delivered.empty());  // delayed
    server.Hold(false);
    server.Release();
    // Longer than the 2 s that must pass before an id is asked for again, which leaves time to
    // repeat a pull.
    RunFor(3);
    ASSERT_EQ(delivered.size(), 300u);
    // delivered[0] must be 1 and delivered[299] must be 300. With the size fixed at 300, this
    // rules out gaps, repeats and wrong order together.
    for (uint32_t i = 0; i < 300; ++i) EXPECT_EQ(delivered[i].second, i + 1);
}

TEST_F(SocialSyncTest, GapsOnSeveralTopicsAskEachIdAtMostOncePerTwoSeconds) {
    Connect();
    RunFor(0.05);
    const std::vector<int32_t> topics{2, 3, 8, 13};
    for (size_t i = 0; i < topics.size(); ++i) {
        // Keeps 30, 55, 80 and 105 messages on the four topics. The push that follows becomes 31,
        // 56, 81 and 106, so everything below it is a gap.
        Keep(topics[i], 30 + 25 * uint32_t(i));
        server.Push(kUser, topics[i], "e");  // the last arrives, the rest are missing
    }
    server.LoseNextPulls(1000);
    std::map<std::pair<int32_t, uint32_t>, std::vector<double>> asked;
    // Starts after the requests already received, so those from connecting are not counted.
    size_t seen = server.Received().size();
    double now = 0;
    for (int step = 0; step < 140; ++step) {  // 7 s
        RunFor(0.05);
        now += 0.05;
        auto all = server.Received();
        for (; seen < all.size(); ++seen) {
            const auto& send = all[seen].req.sendmsgreq();
            if (send.event() != "topic.upload") continue;
            sw::PullMsgBySeqListReq pull;
            ASSERT_TRUE(pull.ParseFromString(send.data()));
            // The key includes the topic because the same ids are in use on all four topics; times
            // kept by id alone would look like early repeats.
            for (const auto& [topic, list] : pull.topicseqlist())
                for (uint32_t id : list.seqlist()) asked[{topic, id}].push_back(now);
        }
    }
    for (size_t i = 0; i < topics.size(); ++i)
        for (uint32_t id = 1; id <= 30 + 25 * uint32_t(i); ++id) {
            const auto& times = asked[{topics[i], id}];
            ASSERT_GE(times.size(), 2u) << topics[i] << ":" << id;  // asked, and asked again
            // Compares neighbouring requests for one id. The small tolerance absorbs the rounding
            // that builds up when 0.05 is added repeatedly.
            for (size_t k = 1; k < times.size(); ++k)
                EXPECT_GE(times[k] - times[k - 1], 2.0 - 1e-6) << topics[i] << ":" << id;
        }
    server.LoseNextPulls(0);
    RunFor(3);
    // Once answers flow again, every topic must catch up with the highest id the server has given
    // out.
    for (int32_t topic : topics) EXPECT_EQ(receiver.Reliable().GetTopic(topic)->Local, server.MaxSeq(kUser, topic));
}

// The classification of received frames, as frames the server sends on the connection.
TEST_F(SocialSyncTest, ReceivedFramesOfEachKindOverTheConnection) {
    Keep(8, 2);
    Connect();
    RunFor(0.05);
    ASSERT_EQ(delivered.size(), 2u);
    delivered.clear();
    // Builds a server frame from its parts. A null event leaves the push part unset, which is how
    // the cases without push data and with server time alone are made.
    auto frame = [](int32_t identifier, const char* event, int32_t topic, uint32_t seq, bool timeOnly,
                    const std::string& data) {
        sw::Resp resp;
        resp.set_identifier(identifier);
        if (event) {
            auto* push = resp.mutable_pushdata();
            push->set_event(event);
            push->set_topic(sw::TopicType(topic));
            push->set_seqid(seq);
            push->set_data(data);
        }
        if (timeOnly) resp.mutable_syncservertimeresp()->set_timestamp(5);
        return resp.SerializeAsString();
    };
    // Wraps one message in a pull answer, filed under its own topic whatever topic the surrounding
    // push names.
    auto listOf = [](int32_t topic, uint32_t seq) {
        sw::PullMsgBySeqListResp list;
        auto* msg = (*list.mutable_topicmsgdatalist())[topic].add_msgdatalist();
        msg->set_topic(sw::TopicType(topic));
        msg->set_seqid(seq);
        msg->set_event("e");
        return list.SerializeAsString();
    };
    struct Case {
        const char* name;
        std::string bytes;
        Pairs expected;
    };
    // The cases run on one connection and build on each other. Topic 8 starts at 2, and the
    // accepted cases continue with 3, 4 and 5; a new accepted case in between needs the next free
    // id and shifts those after it.
    const std::vector<Case> cases = {
        // "topic.upload" is a list whatever topic the push names.
        {"list on topic 0", frame(2001, "topic.upload", 0, 0, false, listOf(8, 3)), {{8, 3}}},
        {"list on topic 13", frame(2001, "topic.upload", 13, 0, false, listOf(8, 4)), {{8, 4}}},
        {"single", frame(2001, "friend.add", 8, 5, false, {}), {{8, 5}}},
        {"identifier 2003", frame(2003, "friend.add", 8, 6, false, {}), {}},
        {"identifier 2003 list", frame(2003, "topic.upload", 8, 0, false, listOf(8, 6)), {}},
        {"no pushData", frame(2001, nullptr, 0, 0, false, {}), {}},
        {"server time only", frame(2001, nullptr, 0, 0, true, {}), {}},
    };
    for (const Case& c : cases) {
        server.SendRaw(kUser, c.bytes);
        RunFor(0.05);
        EXPECT_EQ(delivered, c.expected) << c.name;
        delivered.clear();
    }
    // The ignored frames offered id 6, so a final position of 5 shows that they left the topic
    // untouched. Ignoring them does not count them as bad either.
    EXPECT_EQ(receiver.Reliable().GetTopic(8)->Local, 5);
    EXPECT_EQ(receiver.BadFrameCount(), 0u);
}
