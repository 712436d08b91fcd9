/*
 * Feeds server responses into the reliable message service and checks what it delivers, requests
 * and reports as finished. Each topic has a Local id, up to which messages were delivered, and a
 * Server id, the highest one known to exist. Pushes beyond a gap are held by the resequencer,
 * which pulls the missing ids in timed passes, while max/min answers reveal how far a topic is
 * behind and start synchronisation pulls. The fixture records deliveries, finished topics and sent
 * requests, and time moves only when a test runs frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Waits.h"
#include "network/reliable/ReliableTestSupport.h"

using namespace reliable_test;
using Pairs = std::vector<std::pair<int32_t, uint32_t>>;
using Pulls = std::vector<std::vector<uint32_t>>;

namespace {

// GoogleTest builds a new instance for each test, so topics, held messages and recorded requests
// don't carry over.
class ReliableMsgTest : public ::testing::Test, public ReliableFixture {};

}  // namespace

TEST_F(ReliableMsgTest, HeldMessagesAreDeliveredInOrderOnceTheGapCloses) {
    // The topic starts with Local and Server at 2, so 3 is the next deliverable id and both 5 and
    // 4 have to wait for it.
    SetTopic(1, 2, 2);
    service.OnReceivedData(Push(1, 5));
    service.OnReceivedData(Push(1, 4));
    EXPECT_TRUE(delivered.empty());
    // Server follows the highest id seen, even while that message is held. Local stays behind
    // until the gap closes.
    EXPECT_EQ(service.GetTopic(1)->Server, 5);
    service.OnReceivedData(Push(1, 3));
    EXPECT_EQ(delivered, (Pairs{{1, 3}, {1, 4}, {1, 5}}));
    EXPECT_EQ(service.ReSequencer().HeldCount(), 0u);
    EXPECT_EQ(finished, (std::vector<int32_t>{1}));  // 5 reached Server
    RunFor(1);
    EXPECT_TRUE(TakePulls(1).empty());  // closed within the first interval: nothing requested
    EXPECT_FALSE(service.ReSequencer().IsReSequencing());
}

TEST_F(ReliableMsgTest, GapsArePulledAfterTheIntervalAndAgainAfterThePullTimeout) {
    SetTopic(1, 2, 2);
    SetTopic(2, 6, 6);
    service.OnReceivedData(Push(1, 5));
    service.OnReceivedData(Push(1, 8));
    RunFor(0.3);
    EXPECT_TRUE(TakePulls(1).empty());
    // The first pass falls between 0.3 and 0.4 s after the gap appears, which gives late messages
    // a chance to arrive unasked.
    RunFor(0.1);
    // With Local at 2 and 5 and 8 held, the missing ids are 3, 4 and 6, 7. Both gaps go into one
    // request.
    EXPECT_EQ(TakePulls(1), (Pulls{{3, 4, 6, 7}}));
    // Topic 2 is independent of topic 1's request times: its 7 is asked for at its first pass.
    service.OnReceivedData(Push(2, 8));
    RunFor(0.4);
    EXPECT_EQ(TakePulls(2), (Pulls{{7}}));
    // More passes have run by now, but these ids were requested recently and are not repeated
    // until their pull times out.
    EXPECT_TRUE(TakePulls(1).empty());
    RunFor(2.0);  // 2.4 s after the first request
    EXPECT_EQ(TakePulls(1), (Pulls{{3, 4, 6, 7}}));
    service.OnReceivedData(PullAnswer(1, {3, 4, 6, 7}));
    service.OnReceivedData(PullAnswer(2, {7}));
    // Held messages slot in between the pulled ones: 3 and 4 release 5, then 6 and 7 release 8.
    // Each topic advances separately.
    EXPECT_EQ(delivered, (Pairs{{1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 7}, {2, 8}}));
    RunFor(1);
    EXPECT_FALSE(service.ReSequencer().IsReSequencing());
    EXPECT_EQ(service.ReSequencer().PulledCount(), 0u);  // request times pruned with the gap
}

TEST_F(ReliableMsgTest, ALongGapIsRequestedFiftyIdsPerPass) {
    // The topic starts from 0, so 1 to 129 are missing. Ids already asked for are skipped, and
    // three passes cover them as 50 + 50 + 29.
    service.OnReceivedData(Push(1, 130));
    RunFor(0.4);
    EXPECT_EQ(TakePulls(1), (Pulls{Range(1, 50)}));
    RunFor(0.35);
    EXPECT_EQ(TakePulls(1), (Pulls{Range(51, 100)}));
    RunFor(0.35);
    EXPECT_EQ(TakePulls(1), (Pulls{Range(101, 129)}));
    RunFor(0.35);
    // All 129 ids are still awaiting answers and the first request is about a second old, so the
    // fourth pass has nothing to ask.
    EXPECT_TRUE(TakePulls(1).empty());
}

TEST_F(ReliableMsgTest, HeldCopiesOvertakenByTheTopicAreDroppedAndTheLoopEnds) {
    SetTopic(1, 2, 2);
    service.OnReceivedData(Push(1, 5));
    service.OnReceivedData(Push(1, 5));  // a second copy is not held twice
    EXPECT_EQ(service.ReSequencer().HeldCount(), 1u);
    // The server says the topic's oldest id is now 9: 5 can never be delivered.
    service.OnReceivedData(MaxMin({{1, 9, 9}}));
    RunFor(0.4);
    // The held copy must go as well: an id the topic has already passed would otherwise keep the
    // loop running with no gap left to fill.
    EXPECT_EQ(service.ReSequencer().HeldCount(), 0u);
    EXPECT_FALSE(service.ReSequencer().IsReSequencing());
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ReliableMsgTest, UnsequencedRepeatedAndOutOfRangeMessages) {
    engine::LogCapture log;
    // Id 0 marks a message outside the sequence. It is delivered at once and doesn't move the
    // topic's counters.
    service.OnReceivedData(Push(3, 0));
    EXPECT_EQ(delivered, (Pairs{{3, 0}}));
    EXPECT_EQ(service.GetTopic(3)->Server, 0);

    SetTopic(1, 4, 4);
    service.OnReceivedData(Push(1, 3));
    EXPECT_TRUE(log.Contains("ignore repeated message: 3"));
    // 0x90000000 is 2415919104, above the signed 32-bit maximum of 2147483647. Accepting it would
    // ruin the topic's Server id, so the message is dropped with a warning.
    service.OnReceivedData(Push(1, 0x90000000u));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "out-of-range sequence id: 2415919104"));
    EXPECT_EQ(service.GetTopic(1)->Server, 4);

    auto noPush = std::make_shared<ws_proto::Resp>();
    noPush->set_identifier(2001);
    service.OnReceivedData(noPush);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Don't delete me, please go trouble the server."));
    // After the repeated, out-of-range and empty pushes the topic still accepts its next id, 5,
    // which shows that none of them disturbed its state.
    service.OnReceivedData(Push(1, 5));
    EXPECT_EQ(delivered, (Pairs{{3, 0}, {1, 5}}));
}

TEST_F(ReliableMsgTest, ATopicIsReportedCompleteOnce) {
    SetTopic(1, 4, 4);
    service.OnReceivedData(Push(1, 5));
    EXPECT_EQ(service.GetTopic(1)->Local, 5);
    EXPECT_EQ(finished, (std::vector<int32_t>{1}));
    // Ids 6 and 7 also bring Local level with Server, but the topic was already reported, so the
    // owner hears nothing more.
    service.OnReceivedData(Push(1, 6));
    service.OnReceivedData(Push(1, 7));
    EXPECT_EQ(finished, (std::vector<int32_t>{1}));
}

TEST_F(ReliableMsgTest, MaxMinAnswersCompleteOrPullTopicsAndLogTheRemainingOnes) {
    engine::LogCapture log;
    SetTopic(2, 3, 3);
    // Entries are topic, max, min. Topic 1 has nothing delivered and its max equals its min, so it
    // jumps to 10 and is complete without a pull. Topic 2 is at 3 with a max of 6, so it needs 4
    // to 6.
    service.OnReceivedData(MaxMin({{1, 10, 10}, {2, 6, 1}}));
    EXPECT_EQ(service.GetTopic(1)->Local, 10);
    EXPECT_EQ(finished, (std::vector<int32_t>{1}));
    EXPECT_TRUE(log.Contains("remaining topics to synchronize: 2"));
    ASSERT_EQ(sent.size(), 1u);  // one request for all topics
    EXPECT_TRUE(sent[0].operation().empty());
    EXPECT_TRUE(sent[0].msgid().empty());
    EXPECT_EQ(TakePulls(2), (Pulls{{4, 5, 6}}));
    service.OnReceivedData(PullAnswer(2, {3, 4, 5, 6}));
    EXPECT_EQ(delivered, (Pairs{{2, 4}, {2, 5}, {2, 6}}));  // 3 is not newer than Local
    EXPECT_EQ(finished, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(log.Contains("all topic sync done!"));
    EXPECT_EQ(service.NeedSyncTopics().Count(), 0);

    // An unchanged entry is not in the pulled list but still counts for synchronisation.
    SetTopic(3, 8, 20);
    sent.clear();
    service.OnReceivedData(MaxMin({{3, 20, 5}}));
    EXPECT_TRUE(service.NeedSyncTopics().Contains(3));
    EXPECT_TRUE(sent.empty());
}

TEST_F(ReliableMsgTest, SyncPullsAreBoundedAndContinueAsAnswersArrive) {
    engine::LogCapture log;
    // Two billion fits a signed 32-bit id, so topic 1 is accepted but asked for in batches of 50
    // rather than as one huge list. 0xF0000000 doesn't fit, and topic 2 keeps its Server of 0.
    service.OnReceivedData(MaxMin({{1, 2000000000u, 0}, {2, 0xF0000000u, 0}}));
    EXPECT_EQ(TakePulls(1), (Pulls{Range(1, 50)}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "out-of-range sequence ids of topic 2"));
    EXPECT_EQ(service.GetTopic(2)->Server, 0);
    service.OnReceivedData(PullAnswer(1, Range(1, 50)));
    EXPECT_EQ(delivered.size(), 50u);
    EXPECT_EQ(TakePulls(1), (Pulls{Range(51, 100)}));
    // Continuing depends on progress. If an empty answer led to another request, client and server
    // could exchange them without end.
    service.OnReceivedData(PullAnswer(1, {}));  // no progress: nothing more is asked
    EXPECT_TRUE(TakePulls(1).empty());
}

TEST_F(ReliableMsgTest, NeedSyncResetsTheTopicWithoutDelivering) {
    SetTopic(1, 2, 2);
    // The last two arguments carry the resync flag and the new id, 40. Both counters jump there,
    // and messages 3 and 4 from the same answer are discarded.
    service.OnReceivedData(PullAnswer(1, {3, 4}, 1, 40));
    EXPECT_EQ(service.GetTopic(1)->Local, 40);
    EXPECT_EQ(service.GetTopic(1)->Server, 40);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(finished.empty());
}

TEST_F(ReliableMsgTest, PeriodicMaxMinRequestsFollowTheFirstAnswerAndStopOnClose) {
    service.Run();
    // The extra 0.1 s lets the frame that completes the 10 s delay run, since delays end on frame
    // boundaries.
    RunFor(10.1);
    EXPECT_TRUE(sent.empty());  // no answer yet: the loop sends nothing
    SetTopic(4, 1, 1);
    SetTopic(7, 1, 1);
    service.OnReceivedData(MaxMin({{4, 2, 1}, {7, 3, 1}}));
    service.OnReceivedData(PullAnswer(4, {2}));
    service.OnReceivedData(PullAnswer(7, {2, 3}));
    // Clears the pulls caused by the answer above, so that what remains later is the periodic
    // request alone.
    sent.clear();
    RunFor(10);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].identifier(), 1001);
    EXPECT_EQ(std::vector<int32_t>(sent[0].maxandminseqreq().topiclist().begin(),
                                   sent[0].maxandminseqreq().topiclist().end()),
              (std::vector<int32_t>{4, 7}));
    service.Close();
    sent.clear();
    // Long enough for two more periods, so a loop that survived Close would show up.
    RunFor(25);
    EXPECT_TRUE(sent.empty());
    service.Run();  // runs again with the same counters
    RunFor(10.1);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(service.GetTopic(4)->Server, 2);
}

namespace {

// Frames at which a loop of 10 s Delays started now resumes: when the periodic request is due.
engine::Task<void> MarkDelays(std::vector<int64_t>& frames, const bool& stop) {
    // Both parameters are references held across suspensions, so the caller's variables must stay
    // alive until the loop ends. The flag is read only after a delay elapses, so ending it takes
    // up to another 10 s of game time.
    while (!stop) {
        co_await engine::Delay(10.0, engine::DelayType::Scaled);
        frames.push_back(engine::Time::FrameCount());
    }
}

std::string MaxMinRequestBytes(std::vector<int32_t> topics) {
    ws_proto::Req req;
    req.set_identifier(1001);
    auto* ask = req.mutable_maxandminseqreq();
    for (int32_t topic : topics) ask->add_topiclist(topic);
    return req.SerializeAsString();
}

}  // namespace

TEST_F(ReliableMsgTest, PeriodicRequestsKeepTheDelayTimingAndCarryTheLatestTopics) {
    service.Run();
    std::vector<int64_t> due;
    bool stop = false;
    // Started in the same frame as Run, so both loops count their delays from the same moment and
    // should resume on the same frames.
    MarkDelays(due, stop).Forget();
    SetTopic(4, 1, 1);
    SetTopic(7, 1, 1);
    service.OnReceivedData(MaxMin({{4, 1, 1}, {7, 2, 1}}));  // topic 7 changed
    service.OnReceivedData(PullAnswer(7, {2}));
    sent.clear();

    std::vector<int64_t> sentAt;
    std::vector<std::string> bytes;
    // Runs one frame and notes the frame number of each max/min request. Pull requests are
    // ignored, and clearing the list keeps a request from being counted again in the next frame.
    auto tick = [&](float dt) {
        player.Tick(dt);
        for (const auto& req : sent) {
            if (req.identifier() != 1001) continue;
            sentAt.push_back(engine::Time::FrameCount());
            bytes.push_back(req.SerializeAsString());
        }
        sent.clear();
    };
    for (int i = 0; i < 250; ++i) tick(0.05f);  // one period, with uneven frame times below
    service.OnReceivedData(MaxMin({{4, 3, 1}, {7, 2, 1}}));  // now only topic 4 changed
    service.OnReceivedData(PullAnswer(4, {2, 3}));
    sent.clear();
    // About 18.7 s of game time: 134 frames of 0.1 s and 266 of 0.02 s. The uneven steps make
    // delays overshoot by different amounts, which a loop with its own way of timing would not
    // reproduce.
    for (int i = 0; i < 400; ++i) tick(i % 3 == 0 ? 0.1f : 0.02f);
    engine::Time::SetTimeScale(0);  // game time stands still: so does the loop
    for (int i = 0; i < 400; ++i) tick(0.05f);
    engine::Time::SetTimeScale(1);
    for (int i = 0; i < 300; ++i) tick(0.04f);
    stop = true;

    EXPECT_EQ(sentAt, due);
    // The ticks add up to 12.5 + 18.7 + 12 = 43.2 s of running game time, which holds four periods
    // of 10 s. The first falls before the second answer and names topic 7, the other three name
    // topic 4.
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], MaxMinRequestBytes({7}));
    for (size_t i = 1; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], MaxMinRequestBytes({4})) << i;
    service.Close();
    for (int i = 0; i < 300; ++i) tick(0.05f);  // the marking loop ends here too
    EXPECT_EQ(sentAt.size(), 4u);  // closed: no more requests
}

TEST_F(ReliableMsgTest, OtherResponsesReachTheOwnerAndUnsetCallbacksAreNoError) {
    for (int32_t id : {1004, 2002, 1003}) {
        auto resp = std::make_shared<ws_proto::Resp>();
        resp->set_identifier(id);
        service.OnReceivedData(resp);
        ASSERT_FALSE(others.empty());
        EXPECT_EQ(others.back(), resp);
    }
    // A null response is passed on to the owner like the other ones and must not be dereferenced
    // on the way.
    service.OnReceivedData(nullptr);
    EXPECT_EQ(others.back(), nullptr);

    service.callbackMsg = nullptr;
    service.callbackResp = nullptr;
    service.callbackTopicFinish = nullptr;
    service.OnReceivedData(Push(1, 1));
    service.OnReceivedData(MaxMin({{1, 1, 1}}));
    auto time = std::make_shared<ws_proto::Resp>();
    time->set_identifier(1004);
    service.OnReceivedData(time);
    // Messages are still processed without callbacks: the push moved Local to 1 although nobody
    // was told.
    EXPECT_EQ(service.GetTopic(1)->Local, 1);
}

TEST_F(ReliableMsgTest, CloseDropsHeldMessagesWithoutDelivery) {
    SetTopic(1, 0, 0);
    service.OnReceivedData(Push(1, 3));
    RunFor(0.1);
    service.Close();
    RunFor(0.5);
    EXPECT_FALSE(service.ReSequencer().IsReSequencing());
    // Pushes are still accepted after Close. Had 3 stayed held, delivering 2 would have released
    // it as well.
    service.OnReceivedData(Push(1, 1));
    service.OnReceivedData(Push(1, 2));
    EXPECT_EQ(delivered, (Pairs{{1, 1}, {1, 2}}));  // 3 was dropped
}

TEST_F(ReliableMsgTest, PullRequestEncodesAsTheServerExpects) {
    Vantor::server_message_process::Core::TopicSeqDict dict;
    dict.Set(2, std::vector<uint32_t>{4, 5, 6});
    service.PullNewMessage(dict);
    ASSERT_EQ(sent.size(), 1u);
    // identifier 1002, then field 5 { map entry { key 2, value SeqList { packed 4 5 6 } } }
    EXPECT_EQ(sent[0].SerializeAsString(),
              std::string("\x08\xea\x07\x2a\x0b\x0a\x09\x08\x02\x12\x05\x0a\x03\x04\x05\x06", 16));
    // Parsing the bytes back confirms that the request selects the pull-by-list member of its
    // oneof and that the ids keep their order under topic 2.
    ws_proto::Req decoded;
    ASSERT_TRUE(decoded.ParseFromString(sent[0].SerializeAsString()));
    EXPECT_EQ(decoded.identifier(), 1002);
    EXPECT_EQ(decoded.data_case(), ws_proto::Req::kPullMsgBySeqListReq);
    const auto& list = decoded.pullmsgbyseqlistreq().topicseqlist().at(2).seqlist();
    EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.end()), (std::vector<uint32_t>{4, 5, 6}));
}

TEST_F(ReliableMsgTest, ATopicStillBehindAfterALostPullIsPulledAgainAtTheNextCheck) {
    service.Run();
    SetTopic(2, 3, 3);
    service.OnReceivedData(MaxMin({{2, 6, 1}}));
    EXPECT_EQ(TakePulls(2), (Pulls{{4, 5, 6}}));  // and its answer is lost
    // No new max/min answer arrives here. The periodic check itself notices that Local, 3, is
    // short of Server, 6, and asks again.
    RunFor(10.1);
    EXPECT_EQ(TakePulls(2), (Pulls{{4, 5, 6}}));
    // The partial answer moves Local to 5, so the repeated request shrinks to the one id still
    // missing.
    service.OnReceivedData(PullAnswer(2, {4, 5}));  // 6 is still missing
    RunFor(10);
    EXPECT_EQ(TakePulls(2), (Pulls{{6}}));
    service.OnReceivedData(PullAnswer(2, {6}));
    EXPECT_EQ(delivered, (Pairs{{2, 4}, {2, 5}, {2, 6}}));
    EXPECT_EQ(finished, (std::vector<int32_t>{2}));
    RunFor(10);
    EXPECT_TRUE(TakePulls(2).empty());  // caught up: nothing more to ask

    // A long gap pulled in batches: a lost batch answer is asked again too, and the batches go on.
    service.OnReceivedData(MaxMin({{5, 120, 0}}));
    EXPECT_EQ(TakePulls(5), (Pulls{Range(1, 50)}));
    RunFor(10);
    EXPECT_EQ(TakePulls(5), (Pulls{Range(1, 50)}));
    // The answer starts the next batch at once, without waiting for the next 10 s check.
    service.OnReceivedData(PullAnswer(5, Range(1, 50)));
    EXPECT_EQ(TakePulls(5), (Pulls{Range(51, 100)}));
}
