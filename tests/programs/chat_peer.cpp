// A second player of the two-user chat test: the real social kit in its own process, with its own
// data folder and account token, driven line by line on stdin; each command answers one line on
// stdout. Frames of 50 ms of game time run between commands and during "pump".
//   chat_peer <ws url> <token> <user id> <data folder> <server seconds>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/net/Reachability.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "game/social/DefaultSocialWebsocketImpl.h"
#include "social/chat/ChatDbUtil.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/controller/SocialController.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"

namespace kit = Com::Vantor::SocialSdk;

namespace {

// Joins with commas: "a" and "b" give "a,b", and an empty list gives an empty answer line.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

}  // namespace

// Sets paths, key file and host callbacks first, then starts the social kit, and then answers
// commands until "quit" or the end of input. The lambdas given to the kit refer to locals of main,
// so main must not return while the kit can still call them.
int main(int argc, char** argv) {
    // Five arguments are required; with fewer the process ends with status 2 before touching any
    // folder.
    if (argc < 6) return 2;
    const std::string url = argv[1], token = argv[2], user = argv[3], dir = argv[4];
    const int64_t serverSeconds = std::stoll(argv[5]);
    // Standard output carries the answers, so log lines there would be read as answers by the
    // other side.
    engine::Log::SetConsole(false);
    std::filesystem::create_directories(dir);
    engine::Paths::SetPersistentDataPath(dir);
    DB::SetFilePath(dir);
    const auto secrets = std::filesystem::path(dir) / "secrets";
    ::mkdir(secrets.c_str(), 0700);
    const auto keyFile = secrets / DBCipherSettings::kFileName;
    // Written only when missing, so a peer started again on the same folder keeps the key with
    // which its database was made.
    if (!std::filesystem::exists(keyFile)) {
        std::ofstream(keyFile) << "PeerKey1\nPeerIv78\n";
        ::chmod(keyFile.c_str(), 0600);
    }
    DBCipherSettings::SetFolder(secrets.string());

    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Player player{std::make_shared<engine::ManualClock>()};
    SocialHostEnvironment::GetSocialWsUrl = [&] { return url; };
    SocialHostEnvironment::GetLoginToken = [&] { return token; };
    SocialHostEnvironment::GetLoginUserId = [&] { return user; };
    SocialHostEnvironment::GetAppId = [] { return std::string("71"); };
    SocialHostEnvironment::GetHttpHeader = [] { return std::string("e30="); };
    // Returns the start value from the command line each time, so the server clock stands still
    // however many frames run.
    DefaultSocialSdkSettings::ServerClockNow = [&] { return serverSeconds; };

    std::vector<std::pair<std::string, int32_t>> redDots;
    std::vector<std::string> received;
    // Added before Setup, so that red dots raised while the kit starts are recorded as well.
    kit::SocialSdk::EventRedDot.Add([&](std::string key, int32_t n) { redDots.emplace_back(key, n); });
    bool connected = false;
    DefaultSocialSdkSettings::PreSetup();
    engine::GameObject* host = engine::GameObject::Create("AppInstance");
    DefaultSocialSdkSettings::Setup(host, [&] { connected = true; });
    auto& controller = kit::SocialController::Instance();
    controller.ChatNotify_->Listener->OnRecvNewMessage.Add(
        [&](const std::shared_ptr<kit::MsgStruct>& m) { received.push_back(m->ClientMsgID + ":" + m->Content); });

    // One frame is 50 ms of game time but sleeps only about 2 ms, so game timers run much faster
    // than real time while the network threads still get a chance to work.
    auto frame = [&] {
        player.Tick(0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    auto pump = [&](double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.15 / 0.05 comes out just under 3 in floating
        // point and would otherwise give 2 frames. One second is 20 frames.
        for (int i = 0, n = int(seconds / 0.05 + 0.5); i < n; ++i) frame();
    };

    std::string line;
    while (true) {
        pollfd fd{0, POLLIN, 0};
        // Polls without waiting, so frames go on between commands. It sees only the descriptor,
        // not lines already buffered by std::cin, so the sender should read each answer before it
        // sends the next command.
        if (::poll(&fd, 1, 0) <= 0) {
            frame();
            continue;
        }
        // Fails when the other side closes its end, which leads to the same shutdown as "quit".
        if (!std::getline(std::cin, line)) break;
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        std::string out;
        if (cmd == "connected") {
            // At most 200 frames, 10 s of game time; the 10 frames after it let follow-up work of
            // the connection run.
            for (int i = 0; i < 200 && !connected; ++i) frame();
            pump(0.5);
            out = connected ? "yes" : "no";
        } else if (cmd == "pump") {
            double s = 0;
            in >> s;
            pump(s);
            out = "ok";
        } else if (cmd == "send") {
            std::string to, text;
            int32_t type = 1;
            in >> to >> type;
            // Takes the rest of the line, so spaces inside the text are kept: "send u2 1 hi there"
            // sends "hi there".
            std::getline(in >> std::ws, text);
            kit::MsgStruct m;
            m.Content = text;
            controller.Integration->SendNormalMessage(m, to, type);
            // Read after the send, so the caller gets the id to use with "status" and "resend".
            out = m.ClientMsgID;
        } else if (cmd == "resend") {
            std::string id;
            in >> id;
            auto row = kit::ChatDbUtil::GetLocalChatLog(id, -1);
            if (row) controller.ChatHandler_->Resend(*kit::ChatDbUtil::ToMsgStruct(*row));
            out = row ? "ok" : "none";
        } else if (cmd == "status") {
            std::string id;
            in >> id;
            auto row = kit::ChatDbUtil::GetLocalChatLog(id, -1);
            out = row ? std::to_string(row->Status) : "none";
        } else if (cmd == "conv") {
            std::string id;
            in >> id;
            auto c = kit::ConversationDBUtil::GetLocalConversation(id);
            // The latest message comes last because it may contain spaces; the two numbers before
            // it can be split off safely.
            out = c ? std::to_string(c->UnreadCount) + " " + std::to_string(c->GroupAtType) + " " + c->LatestMsg : "none";
        } else if (cmd == "convs") {
            std::vector<std::string> ids;
            for (const auto& c : kit::ConversationDBUtil::GetAllLocalConversationList()) ids.push_back(c.ConversationID);
            out = Join(ids);
        } else if (cmd == "read") {
            std::string id;
            in >> id;
            controller.ConvHandler->MarkConversationRead(id);
            out = "ok";
        } else if (cmd == "pin") {
            std::string id;
            in >> id;
            controller.ConvHandler->MarkConversationPinned(id);
            out = "ok";
        } else if (cmd == "reddots") {
            std::vector<std::string> last;
            // Starts at the fifth entry from the end: with 7 recorded, at index 2. The size check
            // keeps the unsigned subtraction from wrapping when there are fewer than 5.
            for (size_t i = redDots.size() >= 5 ? redDots.size() - 5 : 0; i < redDots.size(); ++i)
                last.push_back(redDots[i].first + "=" + std::to_string(redDots[i].second));
            out = Join(last);
        } else if (cmd == "received") {
            out = Join(received);
        } else if (cmd == "page") {
            std::string source;
            // The defaults apply when the line ends early: "page u2" asks for type 1 and 10
            // messages.
            int32_t type = 1, count = 10;
            in >> source >> type >> count;
            std::vector<std::string> ids;
            // The answer lists the messages' contents, not their ids.
            for (const auto& m : controller.ChatHandler_->GetHistoryMessageList(source, type, count, ""))
                ids.push_back(m->Content);
            out = Join(ids);
        } else if (cmd == "crash") {
            // _exit writes out no buffers. No answer line follows, so the other side sees the
            // output end.
            std::cout.flush();
            ::_exit(9);  // ends mid-run: nothing is closed or saved
        } else if (cmd == "quit") {
            // Answers here because `break` skips the shared output line below.
            std::cout << "bye" << std::endl;
            break;
        } else {
            out = "unknown";
        }
        // endl flushes, which is needed because output to a pipe is buffered and the other side
        // waits for the line.
        std::cout << out << std::endl;
    }
    // The kit lets go of the database before it is closed, so it holds no handle to a closed one.
    kit::SocialSdk::SetDb(nullptr);
    DB::Close();
    // Ends the process without running destructors of main's locals or of static objects; the
    // answers were already flushed one by one.
    std::_Exit(0);
}
