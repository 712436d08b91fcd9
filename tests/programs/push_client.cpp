// A player's client in its own process for the killed-client push test: the real game channel
// against the sandbox game server of the test process, with its own data folder, driven line by
// line on stdin; each command answers one line on stdout. A second run on the same folder is the
// same player's client started again.
//   push_client <game ws url> <token> <user id> <data folder>
// Commands: "login" (connects and waits for the launch pushes), "wait <seq>" (frames until the
// numbered push <seq> has reached the push handler), "pump <seconds>", "handed" (the numbered
// pushes the handler got in this run, in order), "quit".
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/net/Reachability.h"
#include "game/app/GameChannel.h"
#include "game/app/GameSettings.h"
#include "network/kcp/ThreadMediator.h"
#include "platform/account/Defines.h"
#include "proto/general_proto_msg.pb.h"

namespace fs = std::filesystem;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    const std::string gameUrl = argv[1], token = argv[2], dir = argv[4];
    const int32_t userId = std::stoi(argv[3]);
    engine::Log::SetConsole(false);
    fs::create_directories(dir);
    engine::Paths::SetPersistentDataPath(dir);
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ThreadMediator::Setup();

    GameSettingsConfig settings = GameSettings::Config();
    settings.UrlWs = gameUrl;
    GameSettings::Override(settings);
    auto login = std::make_shared<LoginUserInfo>();
    login->userId = userId;
    login->token = token;

    auto& channel = GameChannel::Instance();
    std::vector<uint32_t> handed;
    bool launched = false;
    channel.onPush = [&](const ws_proto::GeneralMsgData& m) {
        if (m.seqid() > 0) handed.push_back(m.seqid());
        if (m.event() == "UserDataSyncAll") launched = true;
    };

    auto frame = [&] {
        player.Tick(0.02f);
        channel.DispatchMessageQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    auto pumpUntil = [&](const std::function<bool()>& done, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
        }
        return true;
    };
    auto has = [&](uint32_t seq) {
        for (uint32_t s : handed)
            if (s == seq) return true;
        return false;
    };

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        std::string answer = "ok";
        if (command == "login") {
            channel.Connect(login);
            if (!pumpUntil([&] { return launched; }, 10)) answer = "no login";
        } else if (command == "wait") {
            uint32_t seq = 0;
            in >> seq;
            if (!pumpUntil([&] { return has(seq); }, 10)) answer = "timeout";
        } else if (command == "pump") {
            double seconds = 0;
            in >> seconds;
            for (int i = 0, n = int(seconds / 0.02 + 0.5); i < n; ++i) frame();
        } else if (command == "handed") {
            std::ostringstream out;
            out << "handed";
            for (uint32_t s : handed) out << ' ' << s;
            answer = out.str();
        } else if (command == "quit") {
            std::cout << "bye" << std::endl;
            break;
        } else {
            answer = "unknown command";
        }
        std::cout << answer << std::endl;
    }
    channel.Close();
    return 0;
}
