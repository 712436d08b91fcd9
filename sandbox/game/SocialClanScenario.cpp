/*
 * Keeps the clan state in memory and answers each request from it without sending anything. The
 * requests that change state first pass their operation id through one shared set, then test their
 * conditions, and write once those hold. The id is recorded before the tests, so a refused request
 * sent again under the same id counts as a repeat; an empty id is not recorded. The ranking
 * queries are const: they sort a copy, or pointers, and leave the seeded order alone. Tests or
 * hosts may also edit the maps directly through the accessors.
 */
#include "sandbox/game/SocialClanScenario.h"

#include <algorithm>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/social_proto_msg.pb.h"

namespace sandbox::game {

// Replaces the clan's entry, the order with its claims, and the rank rows, but keeps memberships,
// bags, invitation times and seen operation ids. The player is not entered in memberOf_, so
// AutoJoin can still place them. Progress 250 puts stages 100 and 200 within reach and leaves 300
// closed.
void SocialClanScenario::Seed(const std::string& player, const std::string& clanId) {
    clans_[clanId] = Clan{clanId, 4, 30};
    order_ = Order{};
    order_.progress = 250;
    ranks_.clear();
    // Nine members ahead of the player, who is tenth.
    for (int i = 1; i <= 12; ++i) {
        const std::string id = i == 10 ? player : "rank-" + std::to_string(i);
        // Scores fall by 100 a row, from 9900 for the first to 8800 for the twelfth; the player,
        // at i = 10, gets 9000.
        ranks_.push_back({id, 10000 - i * 100});
    }
}

int32_t SocialClanScenario::Invite(const std::string& userId, const std::string& operation, double now) {
    if (SeenBefore(operation)) return kRepeated;
    auto it = lastInvite_.find(userId);
    // A refused invitation leaves the stored time as it was, so retrying does not lengthen the
    // wait. With 60 seconds and an invitation at 100, one at 130 is refused and one at 160 passes,
    // as 60 < 60 is false.
    if (it != lastInvite_.end() && now - it->second < inviteCoolDownSeconds) return kInviteCoolDown;
    lastInvite_[userId] = now;
    return kOk;
}

int32_t SocialClanScenario::AutoJoin(const std::string& userId, const std::string& operation, std::string* joined) {
    if (SeenBefore(operation)) return kRepeated;
    if (memberOf_.count(userId)) return kAutoJoinFailed;
    for (auto& [id, clan] : clans_) {
        // The map is walked in order of clan id, so the lowest id with room wins, not the emptiest
        // clan.
        if (clan.members >= clan.memberLimit) continue;
        ++clan.members;
        memberOf_[userId] = id;
        if (joined) *joined = id;
        return kOk;
    }
    return kAutoJoinFailed;
}

int32_t SocialClanScenario::CreateClan(const std::string& userId, const std::string& operation,
                                       const std::map<int32_t, int64_t>& cost) {
    if (SeenBefore(operation)) return kRepeated;
    if (memberOf_.count(userId)) return kRefused;
    auto& bag = bags_[userId];
    // Every item is checked before the loop below takes any, so a cost covered only in part leaves
    // the bag's counts unchanged.
    for (const auto& [item, count] : cost) {
        auto it = bag.find(item);
        if (count > 0 && (it == bag.end() || it->second < count)) return kRefused;
    }
    for (const auto& [item, count] : cost) bag[item] -= count;
    return kOk;
}

int32_t SocialClanScenario::ClaimStage(const std::string& userId, const std::string& operation, size_t index) {
    if (SeenBefore(operation)) return 0;
    if (index >= order_.stages.size()) return 0;
    const int32_t target = order_.stages[index];
    if (order_.progress < target) return 0;
    // The insert both tests and records the claim. It comes after the index and progress checks,
    // so asking too early does not use the stage up: at progress 250 index 2 (300) returns 0 and
    // can be claimed later under a new operation id.
    if (!order_.claimed.insert(userId + "/" + std::to_string(index)).second) return 0;
    return target;
}

std::vector<SocialClanScenario::RankRow> SocialClanScenario::RankPage(int32_t page, int32_t size) const {
    std::vector<RankRow> sorted = ranks_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RankRow& a, const RankRow& b) { return a.score > b.score; });
    std::vector<RankRow> out;
    // Must come before the subtraction below: page 0 would turn into a huge size_t offset. As an
    // example of a valid page, page 2 of size 5 starts at index 5 and holds ranks 6 to 10.
    if (page < 1 || size < 1) return out;
    const size_t from = size_t(page - 1) * size_t(size);
    for (size_t i = from; i < sorted.size() && i < from + size_t(size); ++i) out.push_back(sorted[i]);
    return out;
}

std::optional<int32_t> SocialClanScenario::RankOf(const std::string& userId) const {
    std::vector<RankRow> sorted = ranks_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RankRow& a, const RankRow& b) { return a.score > b.score; });
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].userId == userId) return int32_t(i + 1);
    return std::nullopt;
}

std::optional<std::string> SocialClanScenario::OrderRank(const std::string& userId, const std::string& request) const {
    request::GroupRankReq req;
    if (!req.ParseFromString(request) || req.page() < 1) return std::nullopt;
    // Pointers into clanScores_ spare copying the names; they hold because nothing changes that
    // vector during the call.
    std::vector<const ClanScore*> sorted;
    sorted.reserve(clanScores_.size());
    for (const ClanScore& c : clanScores_) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ClanScore* a, const ClanScore* b) { return a->score > b->score; });
    // Builds one ranking row from a 0-based index. The clan's own details travel as a serialised
    // GroupInfo inside the row, while rank and score are plain fields.
    auto row = [&](size_t index) {
        const ClanScore& c = *sorted[index];
        social_sdk_ws::GroupInfo info;
        info.set_groupid(c.clanId);
        info.set_groupname(c.name);
        info.set_membercount(c.members);
        public_::GroupDetailInfo d;
        d.set_socialgroupinfo(info.SerializeAsString());
        d.set_rank(int32_t(index + 1));
        d.set_score(c.score);
        return d;
    };
    response::GroupRankResp resp;
    resp.set_sid(req.sid());
    resp.set_page(req.page());
    const size_t size = kOrderRankPageSize;
    // Rounds up: 41 clans give (41 + 19) / 20 = 3 pages, and no clans give 0. A page past the end
    // still gets a reply, with an empty list.
    resp.set_pagecount(int32_t((sorted.size() + size - 1) / size));
    const size_t from = size_t(req.page() - 1) * size;
    for (size_t i = from; i < sorted.size() && i < from + size; ++i) *resp.add_grouplist() = row(i);
    // Searches the whole ranking, not the requested page, so the asker's clan appears with its
    // true rank wherever it stands. The field stays unset when the user has no clan or the clan
    // has no score row.
    if (auto joined = memberOf_.find(userId); joined != memberOf_.end())
        for (size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i]->clanId == joined->second) *resp.mutable_selfgroup() = row(i);
    return resp.SerializeAsString();
}

}  // namespace sandbox::game
