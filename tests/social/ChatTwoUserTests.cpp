// Two players through the sandbox social service, both the real kit: A in this process, B in a
// child process (tests/programs/chat_peer) with its own data folder and token.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/net/Reachability.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "game/social/DefaultSocialWebsocketImpl.h"
#include "sandbox/social/SocialWsServer.h"
#include "social/chat/ChatDbUtil.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/controller/SocialController.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"
#include "tests/programs/LineChild.h"


namespace sw = social_sdk_ws;
namespace kit = Com::Vantor::SocialSdk;

// The peer's answer to a question becomes `expected` within a few seconds.
#define EXPECT_PEER(command, expected) EXPECT_EQ(AskUntil(command, expected), expected)

namespace {

constexpr int64_t kServerSeconds = 1700000000;
// B runs 100 seconds ahead, so what B reads is read later than A's first messages were sent.
// Messages A sends after that need aSeconds moved past this value to count as newer.
constexpr int64_t kPeerSeconds = kServerSeconds + 100;  // B's server clock
const std::string kA = "1001", kB = "1002";

// Runs A's kit and the sandbox server in this process and steers B by text commands to the child.
// A moves on only while Pump, PumpFor or Ask tick its player, so a test that waits in another way
// would stall A. Server state is read directly through server.Service(), which lets a test tell
// what B believes from what the server holds.
class TwoUserChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One root holds a folder for each player. B's folder is left alone between StartPeer
        // calls, which is what lets a restarted B find its earlier messages.
        root_ = std::filesystem::temp_directory_path() / ("chat2u_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "a");
        engine::Paths::SetPersistentDataPath((root_ / "a").string());
        engine::Prefs::ResetShared();
        DB::SetFilePath((root_ / "a").string());
        const auto secrets = root_ / "a" / "secrets";
        ::mkdir(secrets.c_str(), 0700);
        std::ofstream(secrets / DBCipherSettings::kFileName) << "TebwKjh1\nMj349837\n";
        ::chmod((secrets / DBCipherSettings::kFileName).c_str(), 0600);
        DBCipherSettings::SetFolder(secrets.string());

        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The tokens must be known before anyone connects: A's hooks below hand out "tokA", and
        // StartPeer passes "tokB" to the child.
        server.Service().AddToken("tokA", kA);
        server.Service().AddToken("tokB", kB);
        server.Service().Chat().SetLoginSync(true);
        SocialHostEnvironment::GetSocialWsUrl = [this] { return url; };
        SocialHostEnvironment::GetLoginToken = [] { return std::string("tokA"); };
        SocialHostEnvironment::GetLoginUserId = [] { return kA; };
        SocialHostEnvironment::GetAppId = [] { return std::string("71"); };
        SocialHostEnvironment::GetHttpHeader = [] { return std::string("e30="); };
        // Read at each call, so setting aSeconds before SendA decides the send time of that
        // message.
        DefaultSocialSdkSettings::ServerClockNow = [this] { return aSeconds; };
        DefaultSocialSdkSettings::PreSetup();
        host = engine::GameObject::Create("AppInstance");
        DefaultSocialSdkSettings::Setup(host, [this] { connected = true; });
        // Keeps ids with repeats, so a message delivered twice shows up as a count of two.
        kit::SocialController::Instance().ChatNotify_->Listener->OnRecvNewMessage.Add(
            [this](const std::shared_ptr<kit::MsgStruct>& m) { received.push_back(m->ClientMsgID); });
        // A fatal failure in SetUp makes the test body be skipped, so no test runs against an
        // unconnected A.
        ASSERT_TRUE(Pump([&] { return connected; }));
    }
    void TearDown() override {
        // The child goes first: it must not be using its folder when the root is removed below.
        StopPeer();
        engine::DestroyImmediate(host);
        kit::SocialSdk::Reset();
        DB::Close();
        SocialHostEnvironment::GetSocialWsUrl = nullptr;
        engine::Prefs::ResetShared();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    bool Pump(const std::function<bool()>& done, double seconds = 5) {
        // The limit is real time, while each turn adds 0.05 s of game time and sleeps 2 ms. Game
        // time can thus run up to 25 times faster, and timers in the kit may fire long before the
        // limit is reached.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(0.05f);
            ::usleep(2000);
        }
        return true;
    }
    void PumpFor(double gameSeconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just below a whole number loses
        // none: 1 s gives 20 frames, 0.05 s gives one.
        for (int i = 0, n = int(gameSeconds / 0.05 + 0.5); i < n; ++i) {
            player.Tick(0.05f);
            ::usleep(2000);
        }
    }

    void StartPeer() {
        const std::string dir = (root_ / "b").string();
        ASSERT_TRUE(peer_.Start({CHAT_PEER_PROGRAM, url, "tokB", kB, dir, std::to_string(kPeerSeconds)}));
        // A fatal check leaves only this helper, not the test that called it.
        ASSERT_EQ(Ask("connected"), "yes");
    }
    // Waits for the peer to end (after "quit" or "crash").
    int WaitPeer() {
        // Gives the exit code, -1 when the child ended in another way such as by a signal, and -2
        // when it is still running after 500 turns. A's frames go on meanwhile.
        for (int i = 0; i < 500; ++i) {
            if (const auto status = peer_.TryWait()) return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
            PumpFor(0.05);
        }
        return -2;
    }
    void StopPeer() { peer_.Kill(); }
    // One command, one answer line; A's frames run meanwhile.
    std::string Ask(const std::string& command) {
        // The callback ticks A while the answer is awaited; otherwise A could neither send nor
        // receive during a long "pump" of the peer.
        return peer_.Ask(command, std::chrono::seconds(20), [this] { player.Tick(0.05f); }, 2);
    }
    // Asks again (the peer's frames running between) until the answer is `expected` or 10 s of
    // real time pass; returns the last answer.
    std::string AskUntil(const std::string& command, const std::string& expected) {
        // Checked only between questions, so one slow answer can overrun it. Returning the last
        // answer makes a failed EXPECT_PEER print what B really said.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string answer = Ask(command);
        while (answer != expected && std::chrono::steady_clock::now() < deadline) {
            Ask("pump 0.1");
            answer = Ask(command);
        }
        return answer;
    }
    // For commands such as "crash", after which no answer line is waited for.
    void Tell(const std::string& command) { ASSERT_TRUE(peer_.Send(command)); }
    // The peer's frames and ours for a while.
    void Both(double seconds) { EXPECT_EQ(Ask("pump " + std::to_string(seconds)), "ok"); }
    bool PinnedOnServer(const std::string& convId) {
        // Looks at the server's own record, not B's; an unknown conversation counts as not pinned.
        const auto conv = server.Service().Chat().ConversationOf(kB, convId);
        return conv && conv->ispinned();
    }

    std::string SendA(const std::string& text, std::shared_ptr<kit::AtElem> at = nullptr) {
        kit::MsgStruct m;
        m.Content = text;
        m.AtElem = std::move(at);
        // The send puts the new id into m, which is why it can be returned afterwards.
        kit::SocialController::Instance().Integration->SendNormalMessage(m, kB, 1);
        return m.ClientMsgID;
    }
    int32_t StatusA(const std::string& id) {
        // In these tests 1 is a message awaiting its reply, 2 an accepted one and 3 a failed one;
        // 0 here means no stored row.
        auto row = kit::ChatDbUtil::GetLocalChatLog(id, -1);
        return row ? row->Status : 0;
    }
    std::vector<sw::SendMsgReq> Requests(const std::string& user, const std::string& event) {
        std::vector<sw::SendMsgReq> out;
        // Copies what has arrived so far, in order of arrival. Call it again after pumping to see
        // later requests.
        for (const auto& r : server.Service().Received())
            if (r.user == user && r.req.sendmsgreq().event() == event) out.push_back(r.req.sendmsgreq());
        return out;
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::SocialWsServer server;
    // Needs the server declared above it, since members are initialised in order of declaration.
    std::string url = server.Url();
    engine::GameObject* host = nullptr;
    bool connected = false;
    int64_t aSeconds = kServerSeconds;  // A's server clock
    std::vector<std::string> received;

private:
    std::filesystem::path root_;
    LineChild peer_;
};

}  // namespace

TEST_F(TwoUserChatTest, AMessageTravelsIsCountedReadAndPagedAfterARestart) {
    StartPeer();
    std::string id = SendA("hi");
    // Checked before another frame of A runs, while the reply is still outstanding; it turns to 2
    // further down.
    EXPECT_EQ(StatusA(id), 1);
    ASSERT_TRUE(Pump([&] { return !Requests(kA, "chat.send").empty(); }));
    auto sends = Requests(kA, "chat.send");
    ASSERT_EQ(sends.size(), 1u);
    sw::MsgData d;
    ASSERT_TRUE(d.ParseFromString(sends[0].data()));
    EXPECT_EQ(d.status(), 1);
    EXPECT_EQ(d.msgfrom(), 100);
    EXPECT_EQ(d.senderplatformid(), 2);
    EXPECT_EQ(d.content(), "hi");
    // The clock gives seconds and the message carries milliseconds: 1700000000 becomes
    // 1700000000000.
    EXPECT_EQ(d.sendtime(), kServerSeconds * 1000);
    // The sender's id, a dash, then lowercase hex groups of 8, 4, 4, 4 and 12 digits.
    EXPECT_TRUE(std::regex_match(d.clientmsgid(), std::regex(kA + "-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")));
    EXPECT_EQ(kit::ConversationDBUtil::GetLocalConversation("single_" + kB)->LatestMsg, "hi");
    ASSERT_TRUE(Pump([&] { return StatusA(id) == 2; }));
    EXPECT_EQ(kit::ChatDbUtil::GetLocalChatLog(id, -1)->ClientMsgID, id);

    Both(1);
    EXPECT_PEER("received", id + ":hi");
    EXPECT_PEER("status " + id, "2");
    // The answer is the unread count, the mention count and the latest text. The same chat is
    // "single_1001" for B and "single_1002" for A.
    EXPECT_PEER("conv single_" + kA, "1 0 hi");
    EXPECT_PEER("reddots", "PrivateChat=1,ClanChat=0,GroupChat=0,TeamChat=0,WorldChat=0");

    // A mentions B: B's copy is a mention of B, and reading sends count then mention.
    auto at = std::make_shared<kit::AtElem>();
    at->AtUserList = {kB};
    // One second after "hi", yet still well before B's clock, so the coming read covers both
    // messages.
    aSeconds = kServerSeconds + 1;
    SendA("hey", at);
    Both(1);
    EXPECT_PEER("conv single_" + kA, "2 1 hey");
    EXPECT_EQ(Ask("read single_" + kA), "ok");
    Both(0.5);
    auto updates = Requests(kB, "conv.field.update");
    // One read makes exactly two requests, and their order matters: field 8, the count, comes
    // before field 5, the mention.
    ASSERT_EQ(updates.size(), 2u);
    sw::ModifyConversationFieldReq first, second;
    first.ParseFromString(updates[0].data());
    second.ParseFromString(updates[1].data());
    EXPECT_EQ(first.fieldtype(), 8);
    EXPECT_EQ(second.fieldtype(), 5);
    EXPECT_PEER("conv single_" + kA, "0 0 hey");
    EXPECT_PEER("reddots", "PrivateChat=0,ClanChat=0,GroupChat=0,TeamChat=0,WorldChat=0");
    EXPECT_EQ(server.Service().Chat().ConversationOf(kB, "single_" + kA)->unreadcount(), 0);

    // Twelve more; after a restart B pages the newest ten, oldest first, pinned conversations first.
    for (int i = 0; i < 12; ++i) {
        // Send times run from kPeerSeconds + 100 to + 111, a second apart, which gives the twelve
        // a definite order.
        aSeconds = kPeerSeconds + 100 + i;  // after B's read
        SendA("m" + std::to_string(i));
    }
    Both(1.5);
    // A second conversation without messages, made known to B by the server, so that there is
    // something to pin besides the chat with A.
    sw::Conversation other;
    other.set_conversationid("single_1003");
    other.set_conversationtype(1);
    other.set_userid("1003");
    other.set_owneruserid(kB);
    server.Service().Chat().NotifyConversation(kB, other);
    Both(0.5);
    EXPECT_EQ(Ask("pin single_1003"), "ok");
    // The pin reaches the server before B quits (a slow machine can take longer than one pump).
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !PinnedOnServer("single_1003") && std::chrono::steady_clock::now() < until;)
        Both(0.1);
    ASSERT_TRUE(PinnedOnServer("single_1003"));
    EXPECT_EQ(Ask("quit"), "bye");
    EXPECT_EQ(WaitPeer(), 0);
    StartPeer();
    // B holds fourteen messages: "hi", "hey" and m0 to m11. The newest ten leave out the first
    // two, m0 and m1.
    EXPECT_PEER("page " + kA + " 1 10", "m2,m3,m4,m5,m6,m7,m8,m9,m10,m11");
    EXPECT_PEER("convs", "single_1003,single_" + kA);
    // Only the twelve sent after the read are unread; "hi" and "hey" stay read across the restart.
    EXPECT_PEER("conv single_" + kA, "12 0 m11");
}

TEST_F(TwoUserChatTest, FailuresResendsCrashesAndGaps) {
    StartPeer();
    auto& chat = server.Service().Chat();
    // Scripts one reply only: the first send is refused with 220, and the resend gets the ordinary
    // answer.
    chat.ScriptReplies({220});
    std::string failed = Ask("send " + kA + " 1 refused");
    Both(1);
    EXPECT_PEER("status " + failed, "3");
    EXPECT_EQ(Ask("resend " + failed), "ok");
    Both(1);
    EXPECT_PEER("status " + failed, "2");
    // The resend keeps the id, and the refused attempt was not delivered, so A sees it once.
    ASSERT_TRUE(Pump([&] { return std::count(received.begin(), received.end(), failed) == 1; }));

    // Accepted and delivered, but B hears nothing and ends mid-send: failed at the next start,
    // and the resend reaches A no second time.
    chat.ScriptReplies({std::nullopt});
    std::string pending = Ask("send " + kA + " 1 pending");
    Both(0.5);
    EXPECT_PEER("status " + pending, "1");
    Tell("crash");
    // The peer's "crash" ends with code 9, which tells it from an orderly quit (0) and from a
    // signal (-1).
    EXPECT_EQ(WaitPeer(), 9);
    ASSERT_TRUE(Pump([&] { return std::count(received.begin(), received.end(), pending) == 1; }));
    StartPeer();
    EXPECT_PEER("status " + pending, "3");
    EXPECT_EQ(Ask("resend " + pending), "ok");
    Both(1);
    EXPECT_PEER("status " + pending, "2");
    // Leaves time for a second copy to arrive; without it the count below could be taken too early
    // to notice one.
    PumpFor(1);
    EXPECT_EQ(std::count(received.begin(), received.end(), pending), 1);
    // The server took both requests with this id but passed only one on to A.
    EXPECT_EQ(chat.AcceptedCount(pending), 2u);

    // A push to B dropped: the next one waits, the gap is pulled, both arrive in order; a
    // duplicated push counts once.
    std::string before = Ask("received");
    // (The restart may bring B's own echo of "refused" again: its counters were not saved.)
    EXPECT_EQ(Ask("conv single_" + kA).substr(0, 4), "0 0 ");
    // Connecting and restarting may already have caused such requests, so the final check compares
    // with this number.
    const size_t pullsBefore = Requests(kB, "topic.upload").size();
    // Must be set before "g1" is sent, as it applies to the next push to B.
    chat.DropNextPushes(kB, 1);
    aSeconds = kPeerSeconds + 200;  // newer than B's own messages
    std::string g1 = SendA("g1");
    ++aSeconds;
    std::string g2 = SendA("g2");
    // Nothing waits for the earlier sends to go out, so the checks hold whichever push is doubled:
    // three messages, three unread.
    chat.DuplicateNextPushes(kB, 1);
    ++aSeconds;
    std::string g3 = SendA("g3");
    // Waits until all three are counted, so the list asked for next is complete.
    EXPECT_PEER("conv single_" + kA, "3 0 g3");
    std::string after = Ask("received");
    // The list also holds earlier messages, so only its end is compared. The 11 is three times
    // ":g1" and the like (9 characters) plus two commas.
    EXPECT_EQ(after.substr(after.size() - (g1.size() + g2.size() + g3.size() + 11)),
              g1 + ":g1," + g2 + ":g2," + g3 + ":g3");
    EXPECT_GT(Requests(kB, "topic.upload").size(), pullsBefore);  // the dropped push was pulled
}
