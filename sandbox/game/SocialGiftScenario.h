#pragma once
// The sandbox game server's friend gifts and clan order settlement: per player, the gifts left
// today (`remainingCnt`), the gifts per friend (`playerLimit`), the daily total (`dailyMax`), the
// gifts sent to each friend, and the clan order period whose rank reward waits (`canClaimPid`).
// The server's own rules: "user.gift.send" counts against `remainingCnt` and `playerLimit`;
// "guild.rank.settlement" pays once per `canClaimPid`; an operation seen before is acted on
// once. SendGift and Settle take no lock; Attach serves one user on a game server, under a lock
// of its own: the gift data in the user's record at once and after each gift sent.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class SocialGiftScenario {
public:
    struct Player {
        int32_t remainingCnt = 5;
        int32_t playerLimit = 1;
        int32_t dailyMax = 5;
        std::map<std::string, int32_t> sendPlayerMap;
        int32_t canClaimPid = 0;
        int32_t settlementPid = 0;
        std::map<std::string, int32_t> giftsReceived;  // by sender
    };
    enum class Result { Sent, DailyLimit, PlayerLimit, BadRequest, Repeated, Settled, NothingToClaim };
    // The error codes of a refused "user.gift.send".
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrDailyLimit = 40041;
    static constexpr int32_t kErrPlayerLimit = 40042;

    Player& Of(const std::string& userId) { return players_[userId]; }

    // "user.gift.send" from `from` with a UserGiftSendReq.
    Result SendGift(const std::string& from, const std::string& operation, const std::string& data);
    // "guild.rank.settlement" from `userId`.
    Result Settle(const std::string& userId, const std::string& operation);
    int32_t Settlements() const { return settlements_; }

    // Answers `userId`'s "user.gift.send" on `server`: a sent gift changes the gift data of the
    // user's record (one change push); a refusal changes nothing and is answered under the
    // request's event with its error code and text.
    void Attach(GameServer& server, int32_t userId);
    // The gifts `userId` has left today (thread-safe beside Attach).
    int32_t RemainingOf(const std::string& userId);

private:
    bool SeenBefore(const std::string& operation) { return !operation.empty() && !seen_.insert(operation).second; }

    std::mutex mutex_;  // of Attach's handler and RemainingOf
    std::map<std::string, Player> players_;
    std::set<std::string> seen_;
    int32_t settlements_ = 0;
};

}  // namespace sandbox::game
