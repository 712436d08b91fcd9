// The chat dialog of player 1001 against the sandbox social service with its seeds: the seeded
// friend answers on the world tab and one to one; a stranger is refused.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "game/social/DefaultSocialWebsocketImpl.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialQueries.h"
#include "game/app/ServerClock.h"
#include "game/chat/ui/ChatDialog.h"
#include "game/chat/ui/ChatField.h"
#include "model/SocialMail.h"
#include "sandbox/social/ChatConversationRoad.h"
#include "sandbox/social/SocialSeeds.h"
#include "sandbox/social/SocialWsServer.h"
#include "social/controller/SocialController.h"
#include "social/friend/Friend.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"

namespace {

namespace sw = social_sdk_ws;
namespace kit = Com::Vantor::SocialSdk;
using sandbox::SocialSeeds;

// The one server time for the whole test, given both to the game's server clock and to the SDK
// settings so that the two agree.
constexpr int64_t kServerSeconds = 1700000000;
const std::string kPlayer = "1001";

// Runs the real client setup against a websocket server inside the test process. Client and server
// state both live in the fixture, and the client moves forward just when a test ticks the player,
// mostly through Pump.
class ChatSandboxViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. The folder is removed first, in case an earlier process with the same id left
        // files behind.
        root_ = std::filesystem::temp_directory_path() / ("chatview_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::Paths::SetPersistentDataPath(root_.string());
        engine::Prefs::ResetShared();
        DB::SetFilePath(root_.string());
        const auto secrets = root_ / "secrets";
        ::mkdir(secrets.c_str(), 0700);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before its mode is narrowed and the folder is handed over.
        std::ofstream(secrets / DBCipherSettings::kFileName) << "TebwKjh1\nMj349837\n";
        ::chmod((secrets / DBCipherSettings::kFileName).c_str(), 0600);
        DBCipherSettings::SetFolder(secrets.string());
        TipManager::Reset();
        ServerClock::Instance().SetServerTime(kServerSeconds);

        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Seeds, login syncs and the token must be in place before the host connects. The token
        // maps to the player here and has to equal the one GetLoginToken returns below.
        seeds.Seed(kPlayer, {});
        server.EnableLoginSyncs(true);
        server.Service().AddToken("tokA", kPlayer);
        // Captures the fixture, so TearDown has to clear this hook before the object goes away.
        SocialHostEnvironment::GetSocialWsUrl = [this] { return url; };
        SocialHostEnvironment::GetLoginToken = [] { return std::string("tokA"); };
        SocialHostEnvironment::GetLoginUserId = [] { return kPlayer; };
        SocialHostEnvironment::GetAppId = [] { return std::string("71"); };
        SocialHostEnvironment::GetHttpHeader = [] { return std::string("e30="); };
        DefaultSocialSdkSettings::ServerClockNow = [] { return kServerSeconds; };
        DefaultSocialSdkSettings::PreSetup();
        host = engine::GameObject::Create("AppInstance");
        DefaultSocialSdkSettings::Setup(host, [this] { connected = true; });
        // A failed assertion here ends SetUp early and the test body is skipped, but TearDown
        // still runs.
        ASSERT_TRUE(Pump([&] { return connected; }));
        auto config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        config->chatMaxLimit = {50, 200};
        kit::SocialSdk::GetClanConfig = [config] { return config; };
        // Being connected is not enough: the friend list and the world channel arrive by later
        // syncs. The dialog is built after both are stored, because the tests open the world tab
        // and write to the friend straight away.
        ASSERT_TRUE(Pump([&] { return kit::FriendDB::IsFriend(SocialSeeds::kFriend) && !SocialQueries::GetWorldChannelGroupId().empty(); }));

        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
        canvas->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        dialog = ChatDialog::Build(*engine::GameObject::Create("ChatDialog", canvas->GetTransform()));
        player.Tick(0.02f);
    }
    void TearDown() override {
        // The host is destroyed before the SDK is reset and the database closed, so its components
        // are gone by the time the things they work with are taken away.
        engine::DestroyImmediate(host);
        kit::SocialSdk::Reset();
        DB::Close();
        SocialHostEnvironment::GetSocialWsUrl = nullptr;
        TipManager::Reset();
        engine::Prefs::ResetShared();
        std::error_code ec;
        // This overload reports through the error code instead of throwing, so a file that cannot
        // be removed does not fail the test.
        std::filesystem::remove_all(root_, ec);
    }
    // Ticks the player until the condition holds or real time runs out. The condition is tested
    // first, so one that already holds costs no tick. The deadline uses the steady clock, while
    // each turn ticks 0.05 s and sleeps 2 ms to give the server real time. Five seconds therefore
    // allow at most about 2500 turns, or 125 ticked seconds.
    bool Pump(const std::function<bool()>& done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(0.05f);
            ::usleep(2000);
        }
        return true;
    }
    // Lists the chat messages the server has received from the player. Reading them on the server
    // side proves that they crossed the socket and were not merely queued by the client.
    std::vector<sw::MsgData> Sends() {
        std::vector<sw::MsgData> out;
        for (const auto& r : server.Service().Received())
            if (r.user == kPlayer && r.req.sendmsgreq().event() == "chat.send") out.emplace_back().ParseFromString(r.req.sendmsgreq().data());
        return out;
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    // Must stay above seeds and url: members are initialised in declaration order, and both are
    // built from the server.
    sandbox::SocialWsServer server;
    SocialSeeds seeds{server.Service(), server.Friends(), server.Groups()};
    std::string url = server.Url();
    engine::GameObject* host = nullptr;
    bool connected = false;
    ChatDialog* dialog = nullptr;

private:
    std::filesystem::path root_;
};

TEST_F(ChatSandboxViewTest, TheSeededFriendAnswersOnTheWorldTabAndOneToOne) {
    dialog->ShowWithContext(nullptr);
    ChatField* field = dialog->Field();
    ASSERT_EQ(field->SourceId(), SocialSeeds::kWorld);
    dialog->SendLine("hello world");
    // Two rows are the player's own line and the friend's answer, so this waits for the full round
    // trip.
    ASSERT_TRUE(Pump([&] { return field->RowLines().size() >= 2; }));
    const auto sends = Sends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].sessiontype(), 8);
    EXPECT_EQ(sends[0].groupid(), SocialSeeds::kWorld);
    EXPECT_EQ(sends[0].content(), "hello world");
    const auto rows = field->RowLines();
    // Compares from the first ": " on, which leaves the sender's part of the row out. If the
    // separator were missing, substr would throw and the test would fail.
    EXPECT_EQ(rows.back().substr(rows.back().find(": ")), ": Hi Player 1001! You said: hello world");

    auto context = std::make_shared<ChatDialogContext>();
    context->Tab = ChatTab::PrivateChat;
    context->Title = "Mira";
    context->TargetId = SocialSeeds::kFriend;
    // The same dialog is switched to the private chat. The field pointer taken earlier is still
    // used, so the dialog must keep its field when the context changes.
    dialog->ShowWithContext(context);
    dialog->SendLine("just you");
    ASSERT_TRUE(Pump([&] { return field->RowLines().size() >= 2; }));
    EXPECT_EQ(field->RowLines().back().substr(field->RowLines().back().find(": ")), ": Hi Player 1001! You said: just you");
    // One answer for the world line and one for the private line.
    EXPECT_EQ(seeds.AnswersSent(), 2u);
}

TEST_F(ChatSandboxViewTest, AStrangerIsRefusedBeforeSending) {
    auto context = std::make_shared<ChatDialogContext>();
    context->Tab = ChatTab::PrivateChat;
    context->TargetId = SocialSeeds::kStranger;
    dialog->ShowWithContext(context);
    dialog->SendLine("hi");
    // Checked without a tick in between: the refusal and its tip happen inside SendLine, not after
    // a reply from the server.
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"label_ui_toast_17"});
    EXPECT_TRUE(Sends().empty());
}

TEST_F(ChatSandboxViewTest, TheConversationRoadSendsALineAndPrintsTheAnswer) {
    std::vector<std::string> lines;
    // The road has no loop of its own to run the game. It gets a step function, the same tick and
    // sleep as in Pump, and a function that takes its printed lines.
    sandbox::ChatConversationRoad road([this] { player.Tick(0.05f); ::usleep(2000); },
                                       [&](const std::string& l) { lines.push_back(l); });
    auto r = road.Talk(SocialSeeds::kFriend, "how are you", 5, dialog);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "chat: private chat with 2002");
    // A private chat goes out as session type 1, where the world tab used 8; plain text is content
    // type 101.
    EXPECT_EQ(lines[1], "chat.send {sessionType 1, recvId 2002, contentType 101, content \"how are you\"}");
    EXPECT_EQ(lines[2].rfind("rows: ", 0), 0u);
    EXPECT_NE(lines[2].find("Hi Player 1001! You said: how are you"), std::string::npos);
    ASSERT_EQ(Sends().size(), 1u);
    // The id in the result is the one the server received, so a caller can match the two.
    EXPECT_EQ(Sends()[0].clientmsgid(), r.clientMsgId);

    // A stranger: refused before anything is sent.
    lines.clear();
    r = road.Talk(SocialSeeds::kStranger, "hi", 1, dialog);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(lines.back(), "chat: refused, nothing sent");
    // Still the single message of the first talk; the refused one added nothing.
    EXPECT_EQ(Sends().size(), 1u);
}

}  // namespace
