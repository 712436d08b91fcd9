#pragma once
// The sandbox game server's clan rules: invitations with a cool-down ("social.send.invite.group":
// 357 inside it, 1 otherwise), the automatic join ("social.group.auto.join": 354 when no clan has
// room or the player has one), clan creation paid from the server's bag ("social.group.create":
// only when the bag covers `createClanSpend`, which it then takes), the clan order (template 11,
// stages 100/200/300; a stage is granted only up to the clan's progress, once) and the member
// rank pages; the clans' order ranking ("guild.order.rank": by order score, a page at a time, the
// asker's clan as its own row). An operation seen before is acted on once. No transport: the host hands requests
// in and sends what changed.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sandbox::game {

class SocialClanScenario {
public:
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kInviteCoolDown = 357;
    static constexpr int32_t kAutoJoinFailed = 354;
    static constexpr int32_t kRefused = 403;
    static constexpr int32_t kRepeated = 0;  // acted on already: nothing happens again

    struct Clan {
        std::string id;
        int32_t members = 0;
        int32_t memberLimit = 30;
    };
    struct Order {
        int32_t templateId = 11;
        std::vector<int32_t> stages{100, 200, 300};
        int32_t progress = 0;
        std::set<std::string> claimed;  // "<user>/<stage index>"
    };
    struct RankRow {
        std::string userId;
        int64_t score = 0;
    };
    struct ClanScore {
        std::string clanId, name;
        int64_t score = 0;
        uint32_t members = 0;
    };
    static constexpr int32_t kOrderRankPageSize = 20;

    double inviteCoolDownSeconds = 60;

    // The seeded clan order of the seeded clan, and the player's member rank (10).
    void Seed(const std::string& player, const std::string& clanId);

    int32_t Invite(const std::string& userId, const std::string& operation, double nowSeconds);
    // The clan joined (its member count grows) or kAutoJoinFailed.
    int32_t AutoJoin(const std::string& userId, const std::string& operation, std::string* joined = nullptr);
    // Takes the cost from the bag when it covers it; kRefused (nothing taken) otherwise.
    int32_t CreateClan(const std::string& userId, const std::string& operation,
                       const std::map<int32_t, int64_t>& cost);
    // Grants stage `index` (0-based) when the progress reached it and the user has not claimed
    // it; returns the stage's target, or 0 for nothing granted.
    int32_t ClaimStage(const std::string& userId, const std::string& operation, size_t index);
    // Ranks 1.. by score, `size` rows from page `page` (1-based); empty past the end.
    std::vector<RankRow> RankPage(int32_t page, int32_t size) const;
    std::optional<int32_t> RankOf(const std::string& userId) const;
    // The reply (a serialised GroupRankResp) to a "guild.order.rank" request's data: clans ranked
    // 1.. by order score (ties in seeded order), page `page`, the user's clan as `selfGroup` when
    // it is ranked; none for data that does not parse or a page below 1.
    std::optional<std::string> OrderRank(const std::string& userId, const std::string& request) const;

    std::map<std::string, Clan>& Clans() { return clans_; }
    std::map<int32_t, int64_t>& Bag(const std::string& userId) { return bags_[userId]; }
    std::map<std::string, std::string>& Membership() { return memberOf_; }
    Order& ClanOrder() { return order_; }
    std::vector<RankRow>& Ranks() { return ranks_; }
    std::vector<ClanScore>& ClanScores() { return clanScores_; }

private:
    bool SeenBefore(const std::string& operation) { return !operation.empty() && !seen_.insert(operation).second; }

    std::map<std::string, Clan> clans_;
    std::map<std::string, std::string> memberOf_;
    std::map<std::string, double> lastInvite_;
    std::map<std::string, std::map<int32_t, int64_t>> bags_;
    Order order_;
    std::vector<RankRow> ranks_;
    std::vector<ClanScore> clanScores_;
    std::set<std::string> seen_;
};

}  // namespace sandbox::game
