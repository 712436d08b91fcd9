#include "game/arena/ArenaScoreKeeper.h"

#include <algorithm>
#include <limits>

#include "data/observables/ObservableDictionary.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/homeland/LandDetail.h"
#include "proto/game/response.pb.h"

namespace {
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
int32_t Shown(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

// The land's score maps are written without announcing: every change is announced once, by the
// score change event (announcing through the maps as well costs most of a scored operation). The
// keeper is the maps' only writer during a battle (ClearScores empties them and forgets every
// place): a value's place is kept while the map's count is unchanged (entries move only when the
// map grows), so most writes skip the lookup.
inline void ArenaScoreKeeper::Write(ScoreMap& map, Slot& slot, int32_t key, int32_t value) {
    if (slot.count == map.Count()) [[likely]] {  // a slot without a place holds count -1
        *slot.value = value;
        return;
    }
    Place(map, slot, key, value);
}

[[gnu::noinline]] void ArenaScoreKeeper::Place(ScoreMap& map, Slot& slot, int32_t key, int32_t value) {
    map.Set(key, value);
    slot.value = map.Find(key);
    slot.count = slot.value ? map.Count() : -1;
}

void ArenaScoreKeeper::Init(const response::ArenaBattleStartResp& resp, std::shared_ptr<ArenaLandData> land,
                            const ArenaNpcRoster* roster) {
    itemScores_.clear();
    for (const auto& [key, rule] : resp.calcrule().itemscore()) itemScores_.emplace_back(key, rule.score());
    std::sort(itemScores_.begin(), itemScores_.end());
    dense_.clear();
    if (!itemScores_.empty() && int64_t(itemScores_.back().first) - itemScores_.front().first < kDenseSpan) {
        denseBase_ = itemScores_.front().first;
        dense_.assign(size_t(itemScores_.back().first - denseBase_ + 1), 0);
        for (const auto& [key, score] : itemScores_) dense_[size_t(key - denseBase_)] = score;
    }
    land_ = std::move(land);
    roster_ = roster;
    ClearScores();
}

void ArenaScoreKeeper::Release() {
    ClearScores();
    land_.reset();
    roster_ = nullptr;
}

int64_t ArenaScoreKeeper::FindItemScore(int32_t itemKey) const {
    auto it = std::lower_bound(itemScores_.begin(), itemScores_.end(), std::pair<int32_t, int64_t>(itemKey, INT64_MIN));
    return it != itemScores_.end() && it->first == itemKey ? it->second : 0;
}

// A detail holds fewer than 2^31 products of 32-bit scores, so its sum (below 2^62 in size) needs
// no overflow check; only the sum over details saturates.
[[gnu::always_inline]] inline int64_t ArenaScoreKeeper::Points(const response::ElementOperateResp& resp) const {
    int64_t points = 0;
    if (!dense_.empty()) [[likely]] {
        const int64_t* table = dense_.data();
        const uint64_t size = dense_.size(), base = uint64_t(denseBase_);
        for (const auto& detail : resp.resplist()) {
            int64_t sum = 0;
            for (const auto& item : detail.products()) {
                const uint64_t at = uint64_t(int64_t(item.id()) * 100 + item.type()) - base;
                if (at < size) sum += table[at];
            }
            points = SaturatingAdd(points, sum);
        }
        return points;
    }
    for (const auto& detail : resp.resplist()) {
        int64_t sum = 0;
        for (const auto& item : detail.products()) sum += ItemScore(int64_t(item.id()) * 100 + item.type());
        points = SaturatingAdd(points, sum);
    }
    return points;
}

int64_t ArenaScoreKeeper::NpcTotal(int32_t npcKey) const {
    const int32_t index = roster_ ? roster_->IndexOf(npcKey) : -1;
    return index >= 0 && size_t(index) < npcs_.size() ? npcs_[size_t(index)].total : 0;
}

void ArenaScoreKeeper::ClearScores() {
    sideTotals_ = {};
    npcs_.assign(roster_ ? size_t(roster_->Count()) : 0, NpcEntry{});
    sideSlots_ = {};
    if (!land_) return;
    if (land_->SideScores) land_->SideScores->Clear();
    if (land_->NpcScores) land_->NpcScores->Clear();
}

void ArenaScoreKeeper::OnAfterOperate(const response::ElementOperateResp& resp) {
    if (!roster_) return;
    const int32_t npcKey = resp.operatefromid();
    const int32_t index = roster_->IndexOf(npcKey);
    if (index < 0) return;
    const int32_t side = roster_->SideAt(index);
    if (side != 0 && side != 1) return;
    NpcEntry* entry = npcs_.data() + index;
    if (entry >= npcs_.data() + npcs_.size()) [[unlikely]] {
        npcs_.resize(size_t(std::max(roster_->Count(), index + 1)));
        entry = npcs_.data() + index;
    }
    NpcEntry& npc = *entry;
    const int64_t points = Points(resp);
    int64_t totals[2] = {sideTotals_[0], sideTotals_[1]};
    const int64_t sideTotal = totals[side] = SaturatingAdd(totals[side], points);
    sideTotals_[size_t(side)] = sideTotal;
    npc.total = SaturatingAdd(npc.total, points);
    const int64_t total = SaturatingAdd(totals[0], totals[1]);
    ScoreChange change;
    change.Team = side;
    change.NpcId = npcKey;
    // Offsets of 2^31 put every value that fits 32 bits below 2^32: one test for all three.
    constexpr uint64_t kHalf = uint64_t(1) << 31;
    if ((((uint64_t(sideTotal) + kHalf) | (uint64_t(npc.total) + kHalf) | (uint64_t(total) + kHalf)) >> 32) == 0) [[likely]] {
        change.TeamScore = int32_t(sideTotal);
        change.NpcScore = int32_t(npc.total);
        change.TotalScore = int32_t(total);
    } else {
        change.TeamScore = Shown(sideTotal);
        change.NpcScore = Shown(npc.total);
        change.TotalScore = Shown(total);
    }
    if (ArenaLandData* land = land_.get()) {
        if (ScoreMap* map = land->SideScores.get()) Write(*map, sideSlots_[size_t(side)], side, change.TeamScore);
        if (ScoreMap* map = land->NpcScores.get()) Write(*map, npc.slot, npcKey, change.NpcScore);
    }
    ScoreChanged.Invoke(change);
}
