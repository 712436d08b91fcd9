#pragma once
// The sandbox game server's arena: one season, a player with four athletes and a saved attack
// line-up, three opponents, 5 of 5 tickets, ranks of 250 players (100 a page) and of clans, and
// the server's own settlement: a start spends one ticket and answers with a field document; a
// finish settles once per battle id on the server's own numbers (foreign athletes dropped, each
// side clamped to the field's yield, +25 / -12 floored at 0). No transport: Handle takes one event
// request and gives the record changes and the messages to send; Attach wires it into a
// GameServer. Thread-safe.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace Core::Model::Animal {
struct AnimalDataBundle;
}

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ArenaServer {
public:
    using UserData = Core::Model::Base::UserData;

    static constexpr int32_t kTicketKey = 4601;
    static constexpr int32_t kTicketLimit = 5;
    static constexpr int32_t kTicketGoodsId = 46010;
    static constexpr int32_t kBattleTime = 60;
    static constexpr int32_t kWinScore = 25;
    static constexpr int32_t kLoseScore = 12;
    static constexpr int32_t kRankPlayers = 250;
    static constexpr int32_t kRankClans = 30;
    static constexpr int32_t kPageSize = 100;
    static constexpr int32_t kRefreshLimit = 3;
    static constexpr int32_t kLayoutLimit = 3;
    static constexpr int32_t kPeriodId = 1;
    static constexpr int32_t kBpExpKey = 604;

    static constexpr int32_t kErrNoTicket = 42001;
    static constexpr int32_t kErrUnknownOpponent = 42002;
    static constexpr int32_t kErrBattleOpen = 42003;
    static constexpr int32_t kErrBadRequest = 42004;
    static constexpr int32_t kErrBadLayout = 42005;
    static constexpr int32_t kErrRefreshLimit = 42006;
    static constexpr int32_t kErrNotClaimable = 42007;
    static constexpr int32_t kErrUnknownBattle = 42008;

    // What one request gives: the record changes (one change push, applied by `apply` to the
    // server's own copy) and then the messages, in order.
    struct Outcome {
        std::vector<protocol::DataChangeItem> changes;
        std::function<void(UserData&)> apply;
        std::vector<ws_proto::GeneralMsgData> messages;
    };

    explicit ArenaServer(std::string selfId = "123", int64_t now = 1'700'000'000);

    // The arena part of the player's record at login (its athletes among the record's animals)
    // and the launch pushes ("game.arena.sync", "game.arena.battle.log.sync").
    void FillUser(UserData& user) const;
    std::vector<ws_proto::GeneralMsgData> LoginPushes() const;

    // The animals of the player's record (shared with the other scenarios: drawn ones too) are
    // athletes it may field; the ones of the season stay.
    void Own(const ::Core::Model::Animal::AnimalDataBundle& animals);

    // One event request (a repeated operation gives nothing). Unknown events give nothing.
    Outcome Handle(const std::string& operation, const std::string& event, const std::string& data);
    static bool IsArenaEvent(const std::string& event);

    // Commands: a defence log (type 2) of an attack by `attackerName`; the season's end (the
    // reward waits: state 1, a new period begins).
    Outcome PushDefenceLog(const std::string& attackerName, int32_t scoreChange);
    Outcome EndSeason();
    // The tickets back to the limit (as their recovery over time would have them).
    Outcome RefillTickets();
    void SetNow(int64_t now);

    // Installs the arena on a server for one user: its event requests are answered here, on the
    // animals its record holds then; the launch pushes go out with PushLogin.
    void Attach(GameServer& server, int32_t userId);
    void PushLogin(GameServer& server, int32_t userId);
    // Sends an outcome: its changes in one change push, then its messages.
    static void Deliver(GameServer& server, int32_t userId, const Outcome& out);

    // Observations.
    int32_t Score() const;
    int32_t Streak() const;
    int32_t Tickets() const;
    int32_t Settlements() const;
    std::vector<int32_t> Layout() const;
    bool BattleOpen() const;
    int32_t RewardState() const;
    int32_t ClaimsGranted() const;
    // The field's total yield in points (each side's clamp).
    static int64_t FieldYield(const response::ArenaBattleStartResp& resp);
    // The field document of a battle (also the server's basis of the clamp).
    static response::ArenaBattleStartResp Field();

private:
    struct Battle {
        std::string id;
        std::string otherId;
        response::ArenaBattleStartResp resp;
    };
    ws_proto::GeneralMsgData Reply(const std::string& event, const google::protobuf::MessageLite& body,
                                   const std::string& operation) const;
    ws_proto::GeneralMsgData Error(const std::string& event, int32_t code, const std::string& operation) const;
    Outcome Rank(const std::string& event, const std::string& data, const std::string& operation);
    Outcome ClanRank(const std::string& data, const std::string& operation);
    Outcome Refresh(const std::string& operation);
    Outcome SaveLayout(const std::string& data, const std::string& operation);
    Outcome Start(const std::string& data, const std::string& operation);
    Outcome Finish(const std::string& data, const std::string& operation);
    Outcome Claim(const std::string& operation);
    void AddTicketChange(Outcome& out) const;
    void AddPeriodChange(Outcome& out) const;
    void AddMatchListChange(Outcome& out) const;
    response::MatchPlayer SelfPlayer() const;
    response::MatchPlayer Opponent(const std::string& userId) const;
    response::ArenaSync Sync() const;
    int32_t RankOfScore(int32_t score) const;
    static int32_t RankScore(int32_t rank);

    mutable std::mutex mutex_;
    std::string selfId_;
    int64_t now_;
    int32_t pid_ = kPeriodId;
    int32_t score_ = 0, history_ = 0, streak_ = 0, tickets_ = kTicketLimit, rwdState_ = 0;
    int32_t refreshes_ = 0, matchRound_ = 0, battleCounter_ = 0, settlements_ = 0, claims_ = 0;
    int32_t lastPeriodScore_ = 0;
    std::map<int32_t, int32_t> owned_;  // athlete id -> model id
    std::vector<int32_t> layout_;
    std::vector<std::string> opponents_;
    std::unique_ptr<Battle> open_;
    std::map<std::string, response::ArenaFinishResp> settled_;
    std::vector<response::BattleLogInfo> logs_;  // newest first
    std::set<std::string> operations_;
};

}  // namespace sandbox::game
