#pragma once
// Turns every operation of an arena athlete into points by the battle's scoring rule: each
// product entry whose item key has an itemScore entry adds that score once (counts do not
// enter). Keeps the running totals per side and per athlete in 64 bits, saturating, writes them
// (capped to 32 bits) to the arena land's score maps (silently) and announces each change once,
// through ScoreChanged. Operations
// of anything that is not an athlete score nothing. Shows only; the server settles on its own.
#include <cstdint>
#include <array>
#include <memory>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "foundation/eventbus/EventRecords.h"
#include "proto/public/public.pb.h"

namespace response {
class ArenaBattleStartResp;
class ElementOperateResp;
}  // namespace response
class ArenaLandData;
class ArenaNpcRoster;

class ArenaScoreKeeper {
public:
    using ScoreChange = CoreGamePlay::ArenaGame::Logic::Event::EventArenaGameScoreChange;

    void Init(const response::ArenaBattleStartResp& resp, std::shared_ptr<ArenaLandData> land, const ArenaNpcRoster* roster);
    void Release();
    void ClearScores();
    void OnAfterOperate(const response::ElementOperateResp& resp);

    int64_t SideTotal(int32_t side) const { return side == 0 || side == 1 ? sideTotals_[size_t(side)] : 0; }
    int64_t NpcTotal(int32_t npcKey) const;
    // Raised after every scored operation (the event bus record's fields).
    engine::Event<const ScoreChange&> ScoreChanged;

private:
    public_::CalcRule calcRule_;
    std::shared_ptr<ArenaLandData> land_;
    const ArenaNpcRoster* roster_ = nullptr;
    std::array<int64_t, 2> sideTotals_{};
    std::vector<int64_t> npcTotals_;  // by the roster's spawn index
};
