/*
 * Scores operations between Init, which stores the rule, land and roster and zeroes the totals,
 * and Release, which drops them. OnAfterOperate resolves the athlete through the roster, sums the
 * points, updates the 64-bit totals, writes the land's maps and raises ScoreChanged last, so
 * listeners find the maps up to date. The roster is held as a plain pointer and has to outlive its
 * use here.
 */
#include "game/classes2/arena/ArenaScoreKeeper.h"

#include <limits>

#include "data/observables/ObservableDictionary.h"
#include "game/classes2/arena/ArenaNpcRoster.h"
#include "game/classes2/homeland/LandDetail.h"
#include "proto/game/response.pb.h"

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
int64_t SaturatingAdd(int64_t a, int64_t b) {
    // Compares against kMax - b because a + b could itself overflow before the test.
    if (b > 0 && a > kMax - b) return kMax;
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
    return a + b;
}
int32_t Shown(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
using ScoreMap = Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>;
// The land's score maps are written without announcing: every change is announced once, by the
// score change event (announcing through the maps as well costs most of a scored operation).
void Write(ScoreMap& map, int32_t key, int32_t value) { map.Set(key, value); }
}  // namespace

void ArenaScoreKeeper::Init(const response::ArenaBattleStartResp& resp, std::shared_ptr<ArenaLandData> land,
                            const ArenaNpcRoster* roster) {
    calcRule_ = resp.calcrule();
    land_ = std::move(land);
    roster_ = roster;
    // Comes after roster_ is set, because the athlete totals are sized by the roster's count.
    ClearScores();
}

void ArenaScoreKeeper::Release() {
    // Runs while land_ is still held, so the land's score maps are emptied too.
    ClearScores();
    land_.reset();
    roster_ = nullptr;
}

int64_t ArenaScoreKeeper::NpcTotal(int32_t npcKey) const {
    const int32_t index = roster_ ? roster_->IndexOf(npcKey) : -1;
    return index >= 0 && size_t(index) < npcTotals_.size() ? npcTotals_[size_t(index)] : 0;
}

void ArenaScoreKeeper::ClearScores() {
    sideTotals_ = {};
    npcTotals_.assign(roster_ ? size_t(roster_->Count()) : 0, 0);
    if (!land_) return;
    if (land_->SideScores) land_->SideScores->Clear();
    if (land_->NpcScores) land_->NpcScores->Clear();
}

void ArenaScoreKeeper::OnAfterOperate(const response::ElementOperateResp& resp) {
    if (!roster_) return;
    const int32_t npcKey = resp.operatefromid();
    const int32_t index = roster_->IndexOf(npcKey);
    if (index < 0) return;
    const int32_t side = roster_->SideOf(npcKey);
    // sideTotals_ has just two slots, so another side value must not reach the indexing below.
    if (side != 0 && side != 1) return;
    // Makes room when the roster has grown since the last clear; existing totals are kept.
    if (npcTotals_.size() < size_t(roster_->Count())) npcTotals_.resize(size_t(roster_->Count()), 0);
    int64_t points = 0;
    const auto& scores = calcRule_.itemscore();
    for (const auto& detail : resp.resplist())
        for (const auto& item : detail.products()) {
            // The rule's key joins id and type in one number: id 12 with type 3 looks up 1203. A
            // product without an entry adds nothing, and the event is still raised with unchanged
            // totals.
            auto entry = scores.find(item.id() * 100 + item.type());
            if (entry != scores.end()) points = SaturatingAdd(points, entry->second.score());
        }
    int64_t& sideTotal = sideTotals_[size_t(side)];
    sideTotal = SaturatingAdd(sideTotal, points);
    int64_t& npcTotal = npcTotals_[size_t(index)];
    npcTotal = SaturatingAdd(npcTotal, points);
    // Summed from the 64-bit totals and capped afterwards, so two capped sides are not added in 32
    // bits.
    const int64_t total = SaturatingAdd(sideTotals_[0], sideTotals_[1]);
    if (land_) {
        if (land_->SideScores) Write(*land_->SideScores, side, Shown(sideTotal));
        if (land_->NpcScores) Write(*land_->NpcScores, npcKey, Shown(npcTotal));
    }
    ScoreChange change;
    change.Team = side;
    change.NpcId = npcKey;
    change.TeamScore = Shown(sideTotal);
    change.NpcScore = Shown(npcTotal);
    change.TotalScore = Shown(total);
    ScoreChanged.Invoke(change);
}
