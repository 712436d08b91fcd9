#include "sandbox/host/SandboxHost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <vector>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/configurator/ConfigLoader.h"
#include "engine/assets/SettingsOverrides.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "foundation/launcher/GameSettingsConfig.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/social_proto_msg.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/account/AccountService.h"
#include "sandbox/config/ConfigServer.h"
#include "sandbox/game/ActivityRoomScenario.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/AnimalScenario.h"
#include "sandbox/game/ArenaServer.h"
#include "sandbox/game/BirdScenario.h"
#include "sandbox/game/ClanOrderScenario.h"
#include "sandbox/game/CraftingSeeds.h"
#include "sandbox/game/ExposureScenario.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/GuideScenario.h"
#include "sandbox/game/HarvestScenario.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/game/ItemChangePusher.h"
#include "sandbox/game/MailScenario.h"
#include "sandbox/game/ProfileScenario.h"
#include "sandbox/game/ProsperityScenario.h"
#include "sandbox/game/RaceScenario.h"
#include "sandbox/game/RoomScenario.h"
#include "sandbox/game/ShopScenario.h"
#include "sandbox/game/SocialClanScenario.h"
#include "sandbox/game/SocialGiftScenario.h"
#include "sandbox/game/SurvivalScenario.h"
#include "sandbox/game/WishingScenario.h"
#include "sandbox/game/WorldRankScenario.h"
#include "sandbox/http/HttpServer.h"
#include "sandbox/social/SocialSeeds.h"
#include "sandbox/social/SocialWsServer.h"
#include "social/sdk/Constant.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/WSUtils.h"

namespace sandbox {

namespace {

// A control request that cannot be carried out: its HTTP status and why.
struct ControlError : std::runtime_error {
    ControlError(int s, const std::string& why) : std::runtime_error(why), status(s) {}
    int status;
};

// Equal texts in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

std::string RandomToken() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i)
        for (uint32_t word = device(), n = 0; n < 8; ++n, word >>= 4) token += hex[word & 15];
    return token;
}

std::string Hex(const std::string& bytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

int64_t IntOf(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer()) throw ControlError(400, std::string("\"") + name + "\" must be an integer");
    return it->get<int64_t>();
}

// [[key, count], ...] of the body's member `name` (none when absent).
game::ItemChangePusher::Gains ItemsOf(const nlohmann::json& body, const char* name) {
    game::ItemChangePusher::Gains items;
    const auto it = body.find(name);
    if (it == body.end()) return items;
    if (!it->is_array()) throw ControlError(400, std::string("\"") + name + "\" must be a list of [key, count]");
    for (const auto& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
            throw ControlError(400, std::string("\"") + name + "\" must be a list of [key, count]");
        items.emplace_back(pair[0].get<int32_t>(), pair[1].get<int64_t>());
    }
    return items;
}

namespace sw = social_sdk_ws;
namespace kit = Com::Vantor::SocialSdk;

constexpr const char* kPeerToken = "sandbox-peer";
constexpr int32_t kSendIdentifier = 1003;  // a client's request frame
constexpr int32_t kMailModule = 14;        // the mail app's module

// The models the configuration server publishes: the current client settings, a newer bird
// table, a newer activity table and the draws' rules.
void PublishModels(ConfigServer& server) {
    server.Publish("client_settings_config", 1,
                   R"({"networkCfg":{"launchCheckTimeout":10000,"reLoginTime":600,"messageSendQueueMaxSize":50,)"
                   R"("messageSendTimeout":3000,"messageSendMaxRetry":3}})",
                   2);
    server.Publish("bird_config", 3, BirdScenario::ConfigDocument(), 1);
    // The activity table as packaged (its running activities and the battle pass), as a newer version.
    const std::string activities =
        engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + "common_activity_config.json";
    if (engine::File::Exists(activities)) server.Publish("common_activity_config", 2, engine::File::ReadAllText(activities), 0);
    else std::fprintf(stderr, "sandbox: %s is missing: no activity table published\n", activities.c_str());
    // The draws' show rules, for the shop's rare and coin draws, with the shell-wishing counter.
    server.Publish("draw_config", 1, SandboxHost::DrawConfigDocument(), 0);
    // The module table as packaged, with the phone's mail app.
    const std::string modules =
        engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + "module_guide_config.json";
    if (engine::File::Exists(modules)) {
        nlohmann::json table = nlohmann::json::parse(engine::File::ReadAllText(modules), nullptr, false);
        if (table.is_object()) {
            table["phoneConfig"] = nlohmann::json::array({{{"moduleId", kMailModule}, {"name", "Mail"}, {"desc", ""}, {"icon", ""}}});
            server.Publish("module_guide_config", 1, table.dump(), 0);
        } else {
            std::fprintf(stderr, "sandbox: %s does not parse: no module table published\n", modules.c_str());
        }
    } else {
        std::fprintf(stderr, "sandbox: %s is missing: no module table published\n", modules.c_str());
    }
    server.SetControllerVersion(7);
}

response::ProfileInfo ProfileHead(const char* profile) {
    response::ProfileInfo p;
    p.set_profile(profile);
    return p;
}

// The words of the packaged sensitive-word table ({"words": {"list": [...]}}); none when absent.
std::vector<std::string> PackagedSensitiveWords() {
    const std::string path = engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + "sensitive_words.json";
    std::vector<std::string> words;
    if (!engine::File::Exists(path)) return words;
    const nlohmann::json table = nlohmann::json::parse(engine::File::ReadAllText(path), nullptr, false);
    const nlohmann::json* list = table.is_object() && table.contains("words") && table["words"].is_object() &&
                                         table["words"].contains("list")
                                     ? &table["words"]["list"]
                                     : nullptr;
    if (!list || !list->is_array()) {
        std::fprintf(stderr, "sandbox: %s has no word list\n", path.c_str());
        return words;
    }
    for (const auto& word : *list)
        if (word.is_string()) words.push_back(word.get<std::string>());
    return words;
}

// The star rules of the packaged role table ("animalStarCfg"): the highest star and, by the
// target's star, the materials asked. None when absent.
void PackagedStarRules(game::AnimalScenario& animals) {
    const std::string path = engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + "role_config.json";
    if (!engine::File::Exists(path)) return;
    const nlohmann::json table = nlohmann::json::parse(engine::File::ReadAllText(path), nullptr, false);
    const nlohmann::json* cfg = table.is_object() && table.contains("animalStarCfg") ? &table["animalStarCfg"] : nullptr;
    if (!cfg || !cfg->is_object()) {
        std::fprintf(stderr, "sandbox: %s has no star rules\n", path.c_str());
        return;
    }
    if (cfg->contains("AnimalMaxStar") && (*cfg)["AnimalMaxStar"].is_number_integer())
        animals.maxStar = (*cfg)["AnimalMaxStar"].get<int32_t>();
    if (!cfg->contains("AnimalStarReqRuleMap") || !(*cfg)["AnimalStarReqRuleMap"].is_object()) return;
    for (const auto& entry : (*cfg)["AnimalStarReqRuleMap"].items()) {
        const nlohmann::json& rule = entry.value();
        if (!rule.is_object()) continue;
        const auto integer = [&](const char* name) {
            return rule.contains(name) && rule[name].is_number_integer() ? rule[name].get<int32_t>() : -1;
        };
        const int32_t star = integer("Star"), count = integer("ReqAnimalCnt"), material = integer("ReqAnimalStar");
        if (star < 0 || count < 1 || material < 0) continue;
        animals.rules[star] = {count, material};
    }
}

}  // namespace

// One player's world: every scenario that keeps a player's own state, seeded and served for that
// player alone, the way every player's world starts.
// The shell-wishing well's rules, the same for every player.
void SetUpWishing(game::WishingScenario& wishing) {
    wishing.counterId = SandboxHost::kWishingCounter;
    wishing.showRuleId = SandboxHost::kWishingRule;
    wishing.cost = protocol::ItemFromKey(SandboxHost::kShell, SandboxHost::kShellsPerWish);
    wishing.pool = {protocol::ItemFromKey(SandboxHost::kHomelandWood, 1), protocol::ItemFromKey(SandboxHost::kHomelandStone, 1)};
    wishing.startingCost = SandboxHost::kStartingShells;
    wishing.RollNext();
}

struct SandboxHost::World {
    World(int32_t user, int64_t now) : userId(user), arena(std::to_string(user)), mail(user, now) {}

    int32_t userId;
    HomelandScenario homeland;  // these outlive the game server's threads that call them
    BirdScenario birds;
    SurvivalScenario survival;
    game::ActivityScenario activities;
    game::ShopScenario shop;
    game::ArenaServer arena;
    game::SocialGiftScenario gifts;
    game::ExposureScenario exposures;
    game::RaceScenario race;
    game::HarvestScenario harvest;
    game::ActivityRoomScenario activityRooms;
    game::WorldRankScenario worldRanks;
    game::ProsperityScenario prosperity;
    game::SocialClanScenario clans;  // the ranking read-only once served
    game::ClanOrderScenario clanOrder{clans};
    game::MailScenario mail;
    game::ProfileScenario profile;
    game::AnimalScenario animals;
    game::WishingScenario wishing;

    // Answers the player's requests on `server` (the records are seeded by the host's user setup).
    void Serve(GameServer& server, const std::vector<std::string>& sensitiveWords) {
        const std::string self = std::to_string(userId);
        mail.Serve(server);
        // Renames and head changes, checked by the server's own rules and the packaged sensitive words.
        profile.userId = self;
        profile.nickname = "Player " + self;  // as the social service names the player
        profile.unlocked = {ProfileHead("head_cat"), ProfileHead("head_dog")};
        profile.words = sensitiveWords;
        profile.Serve(server, userId);
        // The heads the player may choose, listed at each login.
        server.AddLaunchPush([this](int32_t to) {
            return to == userId ? std::vector<ws_proto::GeneralMsgData>{profile.ProfileListPush()}
                                : std::vector<ws_proto::GeneralMsgData>{};
        });
        // Star upgrades and discards on the player's record, by the packaged rules.
        PackagedStarRules(animals);
        animals.Serve(server, userId);
        // The shell-wishing well: shells paid per wish, the rewards rolled in advance in the record.
        SetUpWishing(wishing);
        wishing.Serve(server, userId);
        // The homeland's element operations.
        homeland.ServeBatches(server, userId);
        // The land configuration at each login: the homeland's, survival mode's and the activity island's
        // lands and their data ids.
        server.AddLaunchPush([this](int32_t to) {
            if (to != userId) return std::vector<ws_proto::GeneralMsgData>{};
            response::LandConfigResp config;
            auto* land = config.add_landlist();
            land->set_landid(HomelandScenario::kLandId);
            land->set_dataid("land_" + std::to_string(HomelandScenario::kLandId));
            auto* survivalLand = config.add_landlist();
            survivalLand->set_landid(SurvivalScenario::kLandId);
            survivalLand->set_dataid("land_" + std::to_string(SurvivalScenario::kLandId));
            auto* activityLand = config.add_landlist();  // the activity island, in the survival land's layout
            activityLand->set_landid(SurvivalScenario::kActivityLandId);
            activityLand->set_dataid("land_" + std::to_string(SurvivalScenario::kLandId));
            ws_proto::GeneralMsgData msg;
            msg.set_event("game.land.config");
            msg.set_data(config.SerializeAsString());
            return std::vector<ws_proto::GeneralMsgData>{msg};
        });
        // The homeland's birds and pond: photo settlements, frights, bird crops and catches.
        birds.Serve(server, homeland, userId);
        // Survival mode's fixture land: its crop field and tree, its batches answered.
        survival.Serve(server, userId);
        // The running activities with the battle pass; the pass's experience comes from the steps.
        activities.Serve(server, userId);
        // The room activities beside them, the mini-games' world ranking and the prosperity road.
        activityRooms.Serve(server, userId, activities);
        worldRanks.Serve(server, userId);
        prosperity.Attach(server, userId, &activities);
        // The race's settlements (game type 1) on the server's own score table.
        game::ServeRace(server, userId, &activities, race);
        // The harvest battle's settlements (game type 2) likewise.
        harvest.Serve(server, userId, &activities);
        // The shop's catalogue and bag reach the client from the steps; its requests are answered
        // (the coin draws on the player's record).
        shop.Attach(server, userId);
        // The arena's season and athletes in the player's record, its state pushed at each launch.
        arena.SetNow(server.ServerTime());  // the season runs on the game server's clock
        arena.Attach(server, userId);
        // Friend gifts: the day's allowance in the player's record, each gift counted by the server.
        gifts.Attach(server, userId);
        // On the land: a friend's gift of coins, a prop and a toy, the gift claimed by the server's rule.
        exposures.Serve(server, userId);
        // The clans' order ranking: the seeded clan, with the player in it, between two others.
        clans.ClanScores() = {{"30002", "Willow Row", 910, 12},
                              {SocialSeeds::kClan, "clan " + std::string(SocialSeeds::kClan), 640, 5},
                              {"30003", "Stone Ford", 420, 8}};
        clans.Membership()[self] = SocialSeeds::kClan;
        // The seeded clan's order (its progress past two stages), claimed by the player.
        clans.Seed(self, SocialSeeds::kClan);
        clanOrder.Attach(server, userId, &activities);
        server.AddEventHandler([this, &server](int32_t from, const ws_proto::Req& req) {
            if (from != userId || req.sendmsgreq().event() != "guild.order.rank") return;
            ws_proto::GeneralMsgData reply;
            reply.set_event("guild.order.rank");
            reply.set_optid(req.operation());
            if (auto page = clans.OrderRank(std::to_string(from), req.sendmsgreq().data())) {
                reply.set_errcode(1);
                reply.set_data(std::move(*page));
            } else {
                reply.set_errcode(game::SocialClanScenario::kRefused);
            }
            server.PushSequenced(from, std::move(reply));
        });
        server.AddLaunchPush([this](int32_t to) {
            return to == userId ? arena.LoginPushes() : std::vector<ws_proto::GeneralMsgData>{};
        });
    }
};

struct SandboxHost::Impl {
    explicit Impl(const Options& o)
        : options(o), config(o.appId, o.basicInfo, o.ports.config), accountHttp(o.ports.account), accounts(accountHttp) {}

    Options options;
    ConfigServer config;
    HttpServer accountHttp;
    AccountService accounts;
    game::GuideScenario guides;  // every player's, like the rooms
    game::RoomScenario rooms;
    HomelandScenario landSeed;  // the rules every new record is seeded by
    game::WishingScenario wishingSeed;
    std::vector<std::string> sensitiveWords;
    std::mutex makeMutex;
    mutable std::mutex worldsMutex;
    std::map<int32_t, std::unique_ptr<World>> worlds;  // outlive the game server's threads
    World* first = nullptr;
    GameServer game{GameServer::Ports{options.ports.gameWs, options.ports.gameKcp}};
    SocialWsServer social{options.ports.social};
    SocialSeeds seeds{social.Service(), social.Friends(), social.Groups()};

    uint64_t peerConnection = 0;
    std::atomic<int32_t> answered{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread peer;
    std::string controlToken;
    std::unique_ptr<HttpServer> controlHttp;  // last: stopped first, while what it reaches stands

    // A control request: POST "/control/<command>" with a JSON object; JSON answers (the record:
    // its MessagePack bytes). 401 without the token, 400 for a request that does not fit, 404
    // for an unknown command or player.
    HttpServer::Reply Control(const HttpServer::Request& request);
    nlohmann::json Command(const std::string& name, const nlohmann::json& body, std::string* binary);
    // A command on one player's world, run in the player's turn on the game server.
    nlohmann::json PlayerCommand(const std::string& name, const nlohmann::json& body, World& world, std::string* binary);

    // The player's world, made and served the first time the player is seen.
    World& WorldOf(int32_t userId) {
        std::lock_guard making(makeMutex);  // one world per player, however many logins race
        if (World* world = FindWorld(userId)) return *world;
        auto made = std::make_unique<World>(userId, options.now ? options.now : int64_t(std::time(nullptr)));
        made->Serve(game, sensitiveWords);
        seeds.AddPlayer(std::to_string(userId), {.playerInClan = true});
        std::lock_guard lock(worldsMutex);
        auto [it, inserted] = worlds.try_emplace(userId, std::move(made));
        return *it->second;
    }
    // Faults asked for a device whose guest had no account yet: device id -> the event to drop
    // the connection after, until that guest connects.
    std::mutex deviceFaultsMutex;
    std::map<std::string, std::string> deviceFaults;
    // The player's faults asked for by device, now theirs.
    void TakeDeviceFaults(int32_t userId) {
        std::lock_guard lock(deviceFaultsMutex);
        for (auto it = deviceFaults.begin(); it != deviceFaults.end();) {
            if (accounts.GuestOf(it->first) != userId) {
                ++it;
                continue;
            }
            game.CloseAfterPush(userId, it->second);
            it = deviceFaults.erase(it);
        }
    }

    // The player's world when made; null otherwise.
    World* FindWorld(int32_t userId) {
        std::lock_guard lock(worldsMutex);
        auto it = worlds.find(userId);
        return it == worlds.end() ? nullptr : it->second.get();
    }

    // The second user: answers each text line sent to them, through the service as a client
    // of its own would.
    void RunPeer() {
        size_t seen = 0;
        std::unique_lock lock(mutex);
        while (!stop) {
            wake.wait_for(lock, std::chrono::milliseconds(10));
            if (stop) break;
            lock.unlock();
            const auto log = social.Service().Chat().Log();
            for (; seen < log.size(); ++seen) {
                const sw::MsgData& in = log[seen];
                if (in.recvid() != kPeerUserId || in.sendid() == kPeerUserId || in.sessiontype() != 1 ||
                    in.contenttype() != kit::Constant::Text)
                    continue;
                sw::MsgData out;
                out.set_sendid(kPeerUserId);
                out.set_recvid(in.sendid());
                out.set_sessiontype(1);
                out.set_contenttype(kit::Constant::Text);
                out.set_msgfrom(in.msgfrom());
                out.set_senderplatformid(in.senderplatformid());
                out.set_sendernickname(kPeerName);
                out.set_content(AnswerTo(in.content()));
                out.set_clientmsgid("peer-" + in.clientmsgid());
                // A second after the line on the sender's clock (the game server's, in the client),
                // as the seeded users answer: the conversations keep their order.
                const int64_t ms = in.sendtime() > 0 ? in.sendtime() + 1000
                                                     : std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           std::chrono::system_clock::now().time_since_epoch())
                                                           .count();
                out.set_sendtime(ms);
                out.set_createtime(ms);
                try {
                    social.Service().OnFrame(peerConnection, kit::WSUtils::Wrap(kSendIdentifier, kit::Topics::TopicChat,
                                                                                "chat.send", &out));
                    ++answered;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "sandbox: the second user could not answer: %s\n", e.what());
                }
            }
            lock.lock();
        }
    }
};

SandboxHost::SandboxHost(const Options& options) : impl_(std::make_unique<Impl>(options)) {
    Impl& s = *impl_;
    PublishModels(s.config);

    // The game and social servers accept the tokens the account service issues; each player has
    // a world of their own from their first login on.
    s.game.SetTokenChecker([&s](const std::string& token) {
        const int32_t userId = s.accounts.UserIdOfToken(token);
        if (userId > 0) {
            s.WorldOf(userId);
            s.TakeDeviceFaults(userId);  // before this connection's launch pushes
        }
        return userId;
    });
    s.sensitiveWords = PackagedSensitiveWords();
    // Every new user's record holds the homeland as the current land, with wood and stone for
    // an upgrade, the workshop's tile open for the crafting road, the first animal room open and
    // the starting shells, before any record is made.
    SetUpWishing(s.wishingSeed);
    s.game.SetUserSetup([&s](::Core::Model::Base::UserData& user) {
        s.landSeed.Seed(user, {{kHomelandWood, 100}, {kHomelandStone, 20}});
        SurvivalScenario::Seed(user);
        SurvivalScenario::SeedActivityLand(user);
        CraftingSeeds::OpenWorkshop(user);
        CraftingSeeds::GiveAnimals(user);
        s.rooms.Seed(user, 0);  // the coins come from the mails
        s.wishingSeed.Seed(user);  // with the starting shells
    });
    // The first guest's social world (a friend who answers, a clan, the world channel) is the
    // pattern every later player's is seeded after.
    s.seeds.Seed(std::to_string(kFirstGuest), {.playerInClan = true});
    s.first = &s.WorldOf(kFirstGuest);
    // The animal rooms' furniture purchases and the guides each player started ("guide.save").
    s.rooms.Attach(s.game);
    s.guides.Attach(s.game);

    auto& service = s.social.Service();
    service.SetTokenChecker([&s](const std::string& token) { return s.accounts.UserIdOfToken(token); });
    service.AddToken(kPeerToken, kPeerUserId);
    service.Chat().SetLoginSync(true);
    s.social.EnableLoginSyncs(true);
    s.social.Friends().AddUser(kPeerUserId, kPeerName);
    // Every user who logs in is the peer's friend (before the login syncs list the friends).
    auto loginSyncs = service.OnOpened;
    service.OnOpened = [&s, loginSyncs](const std::string& user) {
        if (user != kPeerUserId && !s.social.Friends().FriendsOf(user).count(kPeerUserId)) {
            s.social.Friends().AddUser(user, "Player " + user);
            s.social.Friends().MakeFriends(user, kPeerUserId);
        }
        if (loginSyncs) loginSyncs(user);
    };
    SocialServer::Handshake peer;
    peer.token = kPeerToken;
    peer.platformID = "1";
    peer.nacosGroup = "";
    peer.appId = options.appId;
    peer.cookie = "Basic-Info=" + options.basicInfo;
    s.peerConnection = service.Open(peer, [](const std::string&) {});
    s.peer = std::thread([&s] { s.RunPeer(); });
    if (options.control) {
        s.controlToken = RandomToken();
        s.controlHttp = std::make_unique<HttpServer>();
        s.controlHttp->SetHandler("/", [&s](const HttpServer::Request& request) { return s.Control(request); });
    }
}

HttpServer::Reply SandboxHost::Impl::Control(const HttpServer::Request& request) {
    const auto answer = [](int status, const nlohmann::json& body) {
        HttpServer::Reply reply;
        reply.status = status;
        reply.body = body.dump();
        return reply;
    };
    const std::string bearer = "Bearer ";
    const std::string given = request.Header("authorization");
    if (given.rfind(bearer, 0) != 0 || !SameSecret(given.substr(bearer.size()), controlToken))
        return answer(401, {{"error", "a control request needs the sandbox's token"}});
    const std::string path = request.target.substr(0, request.target.find('?'));
    const std::string prefix = "/control/";
    if (request.method != "POST" || path.rfind(prefix, 0) != 0) return answer(404, {{"error", "POST /control/<command>"}});
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) return answer(400, {{"error", "the body must be a JSON object"}});
    try {
        std::string binary;
        nlohmann::json out = Command(path.substr(prefix.size()), body, &binary);
        if (binary.empty()) return answer(200, out);
        HttpServer::Reply reply;
        reply.body = std::move(binary);
        reply.contentType = "application/x-msgpack";
        return reply;
    } catch (const ControlError& e) {
        return answer(e.status, {{"error", e.what()}});
    } catch (const std::exception& e) {
        return answer(500, {{"error", e.what()}});
    }
}

nlohmann::json SandboxHost::Impl::Command(const std::string& name, const nlohmann::json& body, std::string* binary) {
    // {"user": id or "device": id, "close_after_push": event}: that player's connection drops
    // after that push, once; a device's guest when it next connects.
    if (name == "fault") {
        const auto it = body.find("close_after_push");
        if (it == body.end() || !it->is_string() || it->get<std::string>().empty())
            throw ControlError(400, "\"close_after_push\" must name an event");
        const std::string event = it->get<std::string>();
        if (const auto device = body.find("device"); device != body.end()) {
            if (!device->is_string() || device->get<std::string>().empty())
                throw ControlError(400, "\"device\" must name a device");
            std::lock_guard lock(deviceFaultsMutex);
            if (const int32_t guest = accounts.GuestOf(device->get<std::string>())) game.CloseAfterPush(guest, event);
            else deviceFaults[device->get<std::string>()] = event;  // taken when its guest connects
            return {{"ok", true}};
        }
        const int64_t user = IntOf(body, "user");
        if (user <= 0 || user > INT32_MAX) throw ControlError(400, "\"user\" must name a player");
        game.CloseAfterPush(int32_t(user), event);
        return {{"ok", true}};
    }
    const int64_t user = IntOf(body, "user");
    World* world = user > 0 && user <= INT32_MAX ? FindWorld(int32_t(user)) : nullptr;
    if (!world) throw ControlError(404, "no player " + std::to_string(user) + " has logged in");
    nlohmann::json out;
    game.AsUser(world->userId, [&] { out = PlayerCommand(name, body, *world, binary); });
    return out;
}

nlohmann::json SandboxHost::Impl::PlayerCommand(const std::string& name, const nlohmann::json& body, World& w,
                                                std::string* binary) {
    World* world = &w;
    const int32_t id = world->userId;
    game::ItemChangePusher pusher(game);
    if (name == "record") {  // the player's record as the server keeps it
        const auto bytes = game.EncodeUser(id);
        binary->assign(bytes.begin(), bytes.end());
        return {};
    }
    if (name == "pass_exp") {  // the battle pass's experience raised
        game.PushSequenced(id, world->activities.AddPassExp(IntOf(body, "amount")));
        return {{"ok", true}};
    }
    if (name == "shop") {  // the shop's bag holds these counts, goods are restocked; its catalogue and bag pushed
        for (const auto& [key, count] : ItemsOf(body, "hold")) world->shop.Hold(key, count);
        for (const auto& [goods, left] : ItemsOf(body, "restock")) world->shop.SetBuyLeft(goods, int32_t(left));
        for (const auto& m : world->shop.LoginPushes()) game.PushSequenced(id, m);
        game.PushSequenced(id, world->shop.BagSync());
        return {{"ok", true}};
    }
    if (name == "grant" || name == "count") {  // items given to the record; the counts after
        const auto items = ItemsOf(body, "items");
        if (name == "grant" && !items.empty()) pusher.Grant(id, items, response::NoShow);
        nlohmann::json counts = nlohmann::json::object();
        for (const auto& [key, count] : items) counts[std::to_string(key)] = pusher.Count(id, key);
        return {{"counts", counts}};
    }
    if (name == "stock") {  // the homeland's stock of each item raised to at least the count given
        nlohmann::json counts = nlohmann::json::object();
        for (const auto& [key, atLeast] : ItemsOf(body, "items"))
            counts[std::to_string(key)] = world->homeland.TopUpStock(game, id, key, atLeast);
        return {{"counts", counts}};
    }
    if (name == "task") {  // a task's progress moved on
        const int64_t task = IntOf(body, "task");
        game.PushSequenced(id, world->activities.AddTaskProgress(int32_t(task), IntOf(body, "add")));
        return {{"progress", world->activities.TaskProgress(int32_t(task))}};
    }
    if (name == "prosperity") {
        world->prosperity.Raise(game, id, int32_t(IntOf(body, "raise")));
        return {{"ok", true}};
    }
    if (name == "guide_exp") {
        game::GuideScenario::GrantExperience(game, id, IntOf(body, "amount"));
        return {{"ok", true}};
    }
    if (name == "guide") {  // a guide's state and the record's guide state
        return {{"state", game::GuideScenario::StateOf(game, id, int32_t(IntOf(body, "type")))},
                {"guideState", game::GuideScenario::GuideState(game, id)}};
    }
    if (name == "clock") {  // the homeland's clock moved on
        world->homeland.SetNow(game, id, world->homeland.Now() + IntOf(body, "advance"));
        return {{"now", world->homeland.Now()}};
    }
    if (name == "arena_tickets") {  // the tickets back to the limit
        game::ArenaServer::Deliver(game, id, world->arena.RefillTickets());
        return {{"tickets", world->arena.Tickets()}};
    }
    if (name == "offer_gift") return {{"offered", world->exposures.OfferGiftAgain(game, id)}};
    if (name == "gifts") return {{"remaining", world->gifts.RemainingOf(std::to_string(id))}};
    if (name == "requests") {  // the player's requests of an event from the `since`th on (their data)
        const auto it = body.find("event");
        if (it == body.end() || !it->is_string()) throw ControlError(400, "\"event\" must name an event");
        const int64_t since = IntOf(body, "since");
        nlohmann::json data = nlohmann::json::array();
        int64_t total = 0;
        for (const auto& req : game.EventRequestsOf(id)) {
            if (req.sendmsgreq().event() != it->get<std::string>()) continue;
            if (total++ >= since) data.push_back(Hex(req.sendmsgreq().data()));
        }
        return {{"total", total}, {"data", data}};
    }
    throw ControlError(404, "no command \"" + name + "\"");
}

SandboxHost::~SandboxHost() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stop = true;
    }
    impl_->wake.notify_all();
    impl_->peer.join();
}

void SandboxHost::Apply() const {
    engine::SettingsOverrides::Set("ConfigSettings", {{"configVersionUrl", ConfigUrl()}});
    // Over the built-in game settings only: a build without them fails its start naming the step.
    if (!engine::Resources::Find(GameSettingsConfig::kResourceName)) return;
    engine::SettingsOverrides::Set(GameSettingsConfig::kResourceName, {{"UrlLogin", AccountUrl()},
                                                                        {"UrlEmailLogin", EmailUrl()},
                                                                        {"UrlWs", GameWsUrl()},
                                                                        {"UrlSocialWs", SocialUrl()}});
}

bool SandboxHost::RestoreAccount(int32_t userId, const std::string& token) {
    return impl_->accounts.RestoreAccount(userId, token);
}

void SandboxHost::ResumeSocialTopic(const std::string& user, int32_t topic, uint32_t delivered) {
    auto& service = impl_->social.Service();
    if (delivered > service.MaxSeq(user, topic)) service.SetMinSeq(user, topic, delivered);
}

std::string SandboxHost::ConfigUrl() const { return impl_->config.PublishUrl(); }
std::string SandboxHost::AccountUrl() const { return impl_->accounts.AccountBaseUrl(); }
std::string SandboxHost::EmailUrl() const { return impl_->accounts.EmailBaseUrl(); }
std::string SandboxHost::GameWsUrl() const { return impl_->game.WsUrl(); }
std::string SandboxHost::GameKcpUrl() const { return impl_->game.KcpUrl(); }
std::string SandboxHost::SocialUrl() const { return impl_->social.Url(); }
std::string SandboxHost::ControlUrl() const { return impl_->controlHttp ? impl_->controlHttp->BaseUrl() + "/control" : ""; }
std::string SandboxHost::ControlToken() const { return impl_->controlToken; }

ConfigServer& SandboxHost::Config() { return impl_->config; }
AccountService& SandboxHost::Accounts() { return impl_->accounts; }
GameServer& SandboxHost::Game() { return impl_->game; }
game::ArenaServer& SandboxHost::Arena() { return impl_->first->arena; }
game::SocialGiftScenario& SandboxHost::Gifts() { return impl_->first->gifts; }
game::ActivityRoomScenario& SandboxHost::ActivityRooms() { return impl_->first->activityRooms; }
game::RoomScenario& SandboxHost::Rooms() { return impl_->rooms; }
game::ProsperityScenario& SandboxHost::Prosperity() { return impl_->first->prosperity; }
SocialWsServer& SandboxHost::Social() { return impl_->social; }
game::MailScenario& SandboxHost::Mail() { return impl_->first->mail; }
HomelandScenario& SandboxHost::Homeland() { return impl_->first->homeland; }
game::ActivityScenario& SandboxHost::Activities() { return impl_->first->activities; }
game::ShopScenario& SandboxHost::Shop() { return impl_->first->shop; }

std::string SandboxHost::DrawConfigDocument() {
    nlohmann::json doc = nlohmann::json::parse(game::ShopScenario::DrawConfigJson());
    const auto item = [](int32_t key, int64_t count) {
        return nlohmann::json{{"Id", key / 100}, {"Type", key % 100}, {"Count", count}};
    };
    doc["counterReward"] = nlohmann::json::array({{{"id", kWishingCounter}, {"drawCost", item(kShell, kShellsPerWish)}}});
    doc["counterRwdShowRule"] = {
        {std::to_string(kWishingRule),
         {{"totalPg", kWishingTotalPg}, {"rewardPool", nlohmann::json::array({item(kHomelandWood, 1), item(kHomelandStone, 1)})}}}};
    return doc.dump();
}
game::AnimalScenario& SandboxHost::Animals() { return impl_->first->animals; }
game::WishingScenario& SandboxHost::Wishing() { return impl_->first->wishing; }
int32_t SandboxHost::Answered() const { return impl_->answered; }

}  // namespace sandbox
