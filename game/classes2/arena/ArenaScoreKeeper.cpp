#include "game/classes2/arena/ArenaScoreKeeper.h"

#include <limits>

#include "data/observables/ObservableDictionary.h"
#include "game/classes2/arena/ArenaNpcRoster.h"
#include "game/classes2/homeland/LandDetail.h"
#include "proto/game/response.pb.h"

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > kMax - b) return kMax;
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
    return a + b;
}
int32_t Shown(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
}  // namespace

void ArenaScoreKeeper::Init(const response::ArenaBattleStartResp& resp, std::shared_ptr<ArenaLandData> land,
                            const ArenaNpcRoster* roster) {
    calcRule_ = resp.calcrule();
    land_ = std::move(land);
    roster_ = roster;
    ClearScores();
}

void ArenaScoreKeeper::Release() {
    ClearScores();
    land_.reset();
    roster_ = nullptr;
}

void ArenaScoreKeeper::ClearScores() {
    sideTotals_.Clear();
    npcTotals_.Clear();
    if (!land_) return;
    if (land_->SideScores) land_->SideScores->Clear();
    if (land_->NpcScores) land_->NpcScores->Clear();
}

void ArenaScoreKeeper::OnAfterOperate(const response::ElementOperateResp& resp) {
    if (!roster_) return;
    const int32_t npcKey = resp.operatefromid();
    const int32_t side = roster_->SideOf(npcKey);
    if (side < 0) return;
    int64_t points = 0;
    const auto& scores = calcRule_.itemscore();
    for (const auto& detail : resp.resplist())
        for (const auto& item : detail.products()) {
            auto entry = scores.find(item.id() * 100 + item.type());
            if (entry != scores.end()) points = SaturatingAdd(points, entry->second.score());
        }
    int64_t& sideTotal = sideTotals_[side];
    sideTotal = SaturatingAdd(sideTotal, points);
    int64_t& npcTotal = npcTotals_[npcKey];
    npcTotal = SaturatingAdd(npcTotal, points);
    int64_t total = 0;
    for (const auto& [s, v] : sideTotals_) total = SaturatingAdd(total, v);
    if (land_) {
        if (land_->SideScores) land_->SideScores->SetItem(side, Shown(sideTotal));
        if (land_->NpcScores) land_->NpcScores->SetItem(npcKey, Shown(npcTotal));
    }
    ScoreChange change;
    change.Team = side;
    change.NpcId = npcKey;
    change.TeamScore = Shown(sideTotal);
    change.NpcScore = Shown(npcTotal);
    change.TotalScore = Shown(total);
    ScoreChanged.Invoke(change);
}
