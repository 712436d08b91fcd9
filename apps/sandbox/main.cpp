// The sandbox's stand-in servers on their own: starts a SandboxHost (configuration server,
// account service, game server over KCP and WebSocket, social server, the seeded world) and
// writes the addresses it chose as a client settings file for `client --server-config FILE`;
// runs until interrupted.
//
// Exit codes: 0 stopped by a signal; 1 the servers could not start or the file not be written;
// 2 bad command line.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/SettingsOverrides.h"
#include "engine/core/CommandLine.h"
#include "foundation/launcher/GameSettingsConfig.h"
#include "platform/DesktopAPI.h"
#include "sandbox/host/SandboxHost.h"

namespace {

using Kind = engine::CommandLineOption::Kind;

const std::vector<engine::CommandLineOption> kOptions = {
    {"write-config", Kind::Value, "FILE", "write the client settings of these servers to FILE (default: stdout)"},
    {"help", Kind::Flag, "", "show this help and exit"},
};

std::atomic<bool> g_stop{false};

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine line;
    try {
        line = engine::CommandLine::Parse(argc, argv, kOptions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: %s (try --help)\n", e.what());
        return 2;
    }
    if (line.Has("help")) {
        std::fputs(engine::CommandLine::Usage("sandbox", kOptions).c_str(), stdout);
        return 0;
    }
    try {
        auto platform = engine::LoadSettingsRecord<Com::Vantor::Platform::PlatformSettings>(
            Com::Vantor::Platform::PlatformSettings::kResourceName);
        if (!platform) platform = std::make_shared<Com::Vantor::Platform::PlatformSettings>();
        sandbox::SandboxHost host({platform->appId, platform->basicInfo});
        nlohmann::ordered_json settings = {
            {"ConfigSettings", {{"configVersionUrl", host.ConfigUrl()}}},
            {GameSettingsConfig::kResourceName,
             {{"UrlLogin", host.AccountUrl()},
              {"UrlEmailLogin", host.EmailUrl()},
              {"UrlWs", host.GameWsUrl()},
              {"UrlSocialWs", host.SocialUrl()}}},
        };
        const std::string text = settings.dump(2) + "\n";
        if (auto file = line.Value("write-config")) {
            std::ofstream out(*file, std::ios::binary | std::ios::trunc);
            if (!(out << text)) {
                std::fprintf(stderr, "sandbox: %s: cannot be written\n", file->c_str());
                return 1;
            }
            std::fprintf(stderr, "sandbox: client settings written to %s (client --server-config %s)\n", file->c_str(),
                         file->c_str());
        } else {
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
        }
        std::fprintf(stderr, "sandbox: game server also on %s; stop with Ctrl-C\n", host.GameKcpUrl().c_str());
        std::signal(SIGINT, [](int) { g_stop = true; });
        std::signal(SIGTERM, [](int) { g_stop = true; });
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: %s\n", e.what());
        return 1;
    }
    return 0;
}
