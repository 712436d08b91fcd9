#pragma once
// Every stand-in server of the client in one object, each on its own I/O thread on 127.0.0.1:
// the configuration file server, the account service, the game server (KCP and WebSocket) and
// the social server, with a seeded world for every player, made at their first login as the
// first guest's is at the start: the homeland of land 1001 as the current land (its element
// operations answered), survival mode's land 7, the open activity land with its island 3001,
// the player's reward mails, shop, draws, arena, gifts, tasks, prosperity,
// a friend who answers in the world channel, and a second user who answers each chat line sent
// to them. Each player is a member of the seeded clan, which the clans' order ranking
// ("guild.order.rank") places between two others, with its clan order past two stages. The
// accessors below reach the first guest's world.
// Ports are ephemeral unless given (the `sandbox` program). Apply writes the chosen addresses
// into the client's settings (in memory: nothing is written outside the data folder).
#include <cstdint>
#include <memory>
#include <string>

namespace sandbox {

class AccountService;
class ConfigServer;
class GameServer;
class HomelandScenario;
class HttpServer;
class SocialWsServer;
namespace game {
class ActivityScenario;
class AnimalScenario;
class WishingScenario;
class ArenaServer;
class MailScenario;
class ShopScenario;
class SocialGiftScenario;
class ActivityRoomScenario;
class RoomScenario;
class ProsperityScenario;
}

class SandboxHost {
public:
    // The answering second user of the social server and its token.
    static constexpr const char* kPeerUserId = "9001";
    static constexpr const char* kPeerName = "Robin";
    // The first guest the account service registers (the accessors' world).
    static constexpr int32_t kFirstGuest = 123;
    // The homeland's seeded stock (item keys and counts).
    static constexpr int32_t kHomelandWood = 201, kHomelandStone = 301;
    // The shell-wishing counter, its cost item (shells) and the shells one wish takes.
    static constexpr int32_t kWishingCounter = 4, kShell = 901, kShellsPerWish = 10;
    // The shells every new user's record starts with: two wishes and a half.
    static constexpr int64_t kStartingShells = 25;
    // The counter's show rule: its progress bar's length and its pool (wood and stone).
    static constexpr int32_t kWishingRule = 1, kWishingTotalPg = 10;
    // The published "draw_config": the shop's draws (Rare and Coin) with the counter and its show rule.
    static std::string DrawConfigDocument();
    // What the peer answers to a line.
    static std::string AnswerTo(const std::string& line) { return "hello from " + std::string(kPeerName) + ": " + line; }

    struct Options {
        std::string appId;      // the identification the configuration server expects
        std::string basicInfo;  // its Basic-Info header
        int64_t now = 0;        // the mails' send time (Unix seconds; 0: now)
        // The ports to listen on, all on 127.0.0.1; 0 takes an ephemeral one. A port that cannot be
        // taken fails the construction (boost::system::system_error naming the reason).
        struct Ports {
            uint16_t config = 0, account = 0, gameWs = 0, gameKcp = 0, social = 0;
        } ports;
        // The control endpoint (HTTP on 127.0.0.1, an ephemeral port): what a step needs the
        // servers to do that no client request asks for. Off unless set; every request must
        // carry "Authorization: Bearer <ControlToken()>".
        bool control = false;
    };

    explicit SandboxHost(const Options& options);
    ~SandboxHost();
    SandboxHost(const SandboxHost&) = delete;
    SandboxHost& operator=(const SandboxHost&) = delete;

    // Writes the addresses into the client's settings overrides: the configuration publication,
    // the account and e-mail services, the game server's WebSocket and the social WebSocket.
    void Apply() const;
    // A guest login kept by the client from an earlier run: the fresh account service takes it
    // back, as a real service would still know it. False when refused.
    bool RestoreAccount(int32_t userId, const std::string& token);
    // The social topic numbers a returning user's client holds: the fresh social service numbers
    // that user's next messages of the topic above them, as a real service would.
    void ResumeSocialTopic(const std::string& user, int32_t topic, uint32_t delivered);

    std::string ConfigUrl() const;  // the publication
    std::string AccountUrl() const;
    std::string EmailUrl() const;
    std::string GameWsUrl() const;
    std::string GameKcpUrl() const;
    std::string SocialUrl() const;
    // The control endpoint ("http://127.0.0.1:<port>/control") and its token; empty when off.
    std::string ControlUrl() const;
    std::string ControlToken() const;

    ConfigServer& Config();
    AccountService& Accounts();
    GameServer& Game();
    SocialWsServer& Social();
    game::MailScenario& Mail();
    HomelandScenario& Homeland();
    game::ActivityScenario& Activities();
    // The shop and draws; the first guest's purchases and draws answered.
    game::ShopScenario& Shop();
    game::AnimalScenario& Animals();
    game::WishingScenario& Wishing();
    // The arena's season, opponents and settlements; the first guest's arena requests answered.
    game::ArenaServer& Arena();
    // Friend gifts; the first guest's gifts answered.
    game::SocialGiftScenario& Gifts();
    // The room activities (ladybug and bell rooms of 30) beside the activities.
    game::ActivityRoomScenario& ActivityRooms();
    // The animal rooms' furniture purchases.
    game::RoomScenario& Rooms();
    // The prosperity road's task and the server's prosperity.
    game::ProsperityScenario& Prosperity();
    // Chat lines the peer answered.
    int32_t Answered() const;

    struct Impl;
    struct World;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sandbox
