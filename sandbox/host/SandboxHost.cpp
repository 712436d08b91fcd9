#include "sandbox/host/SandboxHost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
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

struct SandboxHost::Impl {
    explicit Impl(const Options& o)
        : options(o), config(o.appId, o.basicInfo, o.ports.config), accountHttp(o.ports.account), accounts(accountHttp),
          arena(std::to_string(kFirstGuest)),
          mail(kFirstGuest, o.now ? o.now : int64_t(std::time(nullptr))) {}

    Options options;
    ConfigServer config;
    HttpServer accountHttp;
    AccountService accounts;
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
    game::GuideScenario guides;
    game::ActivityRoomScenario activityRooms;
    game::WorldRankScenario worldRanks;
    game::RoomScenario rooms;
    game::ProsperityScenario prosperity;
    game::SocialClanScenario clans;  // the ranking read-only once the servers run
    game::ClanOrderScenario clanOrder{clans};
    GameServer game{GameServer::Ports{options.ports.gameWs, options.ports.gameKcp}};
    SocialWsServer social{options.ports.social};
    SocialSeeds seeds{social.Service(), social.Friends(), social.Groups()};
    game::MailScenario mail;
    game::ProfileScenario profile;
    game::AnimalScenario animals;
    game::WishingScenario wishing;

    uint64_t peerConnection = 0;
    std::atomic<int32_t> answered{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread peer;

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

    // The game and social servers accept the tokens the account service issues.
    s.game.SetTokenChecker([&s](const std::string& token) { return s.accounts.UserIdOfToken(token); });
    s.mail.Serve(s.game);
    // The first guest's renames and head changes, checked by the server's own rules and the
    // packaged sensitive words.
    s.profile.userId = std::to_string(kFirstGuest);
    s.profile.nickname = "Player " + s.profile.userId;  // as the social service names the player
    s.profile.unlocked = {ProfileHead("head_cat"), ProfileHead("head_dog")};
    s.profile.words = PackagedSensitiveWords();
    s.profile.Serve(s.game, kFirstGuest);
    // The heads the first guest may choose, listed at each login.
    s.game.AddLaunchPush([&s](int32_t userId) {
        return userId == kFirstGuest ? std::vector<ws_proto::GeneralMsgData>{s.profile.ProfileListPush()}
                                     : std::vector<ws_proto::GeneralMsgData>{};
    });
    // The first guest's star upgrades and discards on their own record, by the packaged rules.
    PackagedStarRules(s.animals);
    s.animals.Serve(s.game, kFirstGuest);
    // The shell-wishing well: shells paid per wish, the rewards rolled in advance in the record.
    s.wishing.counterId = kWishingCounter;
    s.wishing.showRuleId = kWishingRule;
    s.wishing.cost = protocol::ItemFromKey(kShell, kShellsPerWish);
    s.wishing.pool = {protocol::ItemFromKey(kHomelandWood, 1), protocol::ItemFromKey(kHomelandStone, 1)};
    s.wishing.startingCost = kStartingShells;
    s.wishing.RollNext();
    s.wishing.Serve(s.game, kFirstGuest);
    // Every new user's record holds the homeland as the current land, with wood and stone for
    // an upgrade; the first guest's element operations are answered.
    s.homeland.Serve(s.game, kFirstGuest, {{kHomelandWood, 100}, {kHomelandStone, 20}});
    // ... with the workshop's tile open, for the crafting road, and the first animal room open.
    s.game.SetUserSetup([&s](::Core::Model::Base::UserData& user) {
        s.homeland.Seed(user, {{kHomelandWood, 100}, {kHomelandStone, 20}});
        CraftingSeeds::OpenWorkshop(user);
        CraftingSeeds::GiveAnimals(user);
        s.rooms.Seed(user, 0);  // the coins come from the mails
        s.wishing.Seed(user);  // with the starting shells
    });
    // The animal rooms' furniture purchases.
    s.rooms.Attach(s.game);
    // The homeland's birds and pond: photo settlements, frights, bird crops and catches.
    s.birds.Serve(s.game, s.homeland, kFirstGuest);
    // Survival mode's fixture land: its crop field and tree, its batches answered.
    s.survival.Serve(s.game, kFirstGuest);
    // The running activities with the battle pass; the pass's experience comes from the steps.
    s.activities.Serve(s.game, kFirstGuest);
    // The room activities beside them, the mini-games' world ranking and the prosperity road.
    s.activityRooms.Serve(s.game, kFirstGuest, s.activities);
    s.worldRanks.Serve(s.game, kFirstGuest);
    s.prosperity.Attach(s.game, kFirstGuest, &s.activities);
    // The race's settlements (game type 1) on the server's own score table.
    game::ServeRace(s.game, kFirstGuest, &s.activities, s.race);
    // The harvest battle's settlements (game type 2) likewise.
    s.harvest.Serve(s.game, kFirstGuest, &s.activities);
    // The guides each player started ("guide.save").
    s.guides.Attach(s.game);
    // The shop's catalogue and bag reach the client from the steps; its requests are answered
    // (the coin draws on the first guest's record).
    s.shop.Attach(s.game, kFirstGuest);
    // The arena's season and athletes in the first guest's record, its state pushed at each launch.
    s.arena.SetNow(s.game.ServerTime());  // the season runs on the game server's clock
    s.arena.Attach(s.game, kFirstGuest);
    // Friend gifts: the day's allowance in the first guest's record, each gift counted by the server.
    s.gifts.Attach(s.game, kFirstGuest);
    // On the land: a friend's gift of coins, a prop and a toy, the gift claimed by the server's rule.
    s.exposures.Serve(s.game, kFirstGuest);
    // The clans' order ranking: the seeded clan, with the player in it, between two others.
    s.clans.ClanScores() = {{"30002", "Willow Row", 910, 12}, {SocialSeeds::kClan, "clan " + std::string(SocialSeeds::kClan), 640, 5},
                            {"30003", "Stone Ford", 420, 8}};
    s.clans.Membership()[std::to_string(kFirstGuest)] = SocialSeeds::kClan;
    // The seeded clan's order (its progress past two stages), claimed by the first guest.
    s.clans.Seed(std::to_string(kFirstGuest), SocialSeeds::kClan);
    s.clanOrder.Attach(s.game, kFirstGuest, &s.activities);
    s.game.AddEventHandler([&s](int32_t from, const ws_proto::Req& req) {
        if (from != kFirstGuest || req.sendmsgreq().event() != "guild.order.rank") return;
        ws_proto::GeneralMsgData reply;
        reply.set_event("guild.order.rank");
        reply.set_optid(req.operation());
        if (auto page = s.clans.OrderRank(std::to_string(from), req.sendmsgreq().data())) {
            reply.set_errcode(1);
            reply.set_data(std::move(*page));
        } else {
            reply.set_errcode(game::SocialClanScenario::kRefused);
        }
        s.game.PushSequenced(from, std::move(reply));
    });
    s.game.AddLaunchPush([&s](int32_t userId) {
        return userId == kFirstGuest ? s.arena.LoginPushes() : std::vector<ws_proto::GeneralMsgData>{};
    });

    auto& service = s.social.Service();
    service.SetTokenChecker([&s](const std::string& token) { return s.accounts.UserIdOfToken(token); });
    service.AddToken(kPeerToken, kPeerUserId);
    service.Chat().SetLoginSync(true);
    s.social.EnableLoginSyncs(true);
    s.social.Friends().AddUser(kPeerUserId, kPeerName);
    // The first guest's social world: a friend who answers, a clan, the world channel.
    s.seeds.Seed(std::to_string(kFirstGuest), {.playerInClan = true});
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

ConfigServer& SandboxHost::Config() { return impl_->config; }
AccountService& SandboxHost::Accounts() { return impl_->accounts; }
GameServer& SandboxHost::Game() { return impl_->game; }
game::ArenaServer& SandboxHost::Arena() { return impl_->arena; }
game::SocialGiftScenario& SandboxHost::Gifts() { return impl_->gifts; }
game::ActivityRoomScenario& SandboxHost::ActivityRooms() { return impl_->activityRooms; }
game::RoomScenario& SandboxHost::Rooms() { return impl_->rooms; }
game::ProsperityScenario& SandboxHost::Prosperity() { return impl_->prosperity; }
SocialWsServer& SandboxHost::Social() { return impl_->social; }
game::MailScenario& SandboxHost::Mail() { return impl_->mail; }
HomelandScenario& SandboxHost::Homeland() { return impl_->homeland; }
game::ActivityScenario& SandboxHost::Activities() { return impl_->activities; }
game::ShopScenario& SandboxHost::Shop() { return impl_->shop; }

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
game::AnimalScenario& SandboxHost::Animals() { return impl_->animals; }
game::WishingScenario& SandboxHost::Wishing() { return impl_->wishing; }
int32_t SandboxHost::Answered() const { return impl_->answered; }

}  // namespace sandbox
