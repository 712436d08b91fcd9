#pragma once
// The arena scene's game: builds the field from the stored start response, installs it as the
// current land, spawns both teams, and runs the match; every operation applied to the arena land
// is scored first and then checked for the field's exhaustion (in that order, so the finish
// carries the last operation's points). Release undoes it in the reverse order and drops the
// arena's land, entity store, roster and battle references.
#include <memory>

#include "game/classes2/arena/ArenaMatchFlow.h"
#include "game/classes2/arena/ArenaNpcRoster.h"
#include "game/classes2/arena/ArenaScoreKeeper.h"

namespace response {
class ArenaBattleStartResp;
class ElementOperateResp;
}  // namespace response
class ArenaLandData;

class ArenaGame {
public:
    ~ArenaGame();
    // False (logged) without a playable start response.
    bool StartGame();
    void StopGame();
    // An element operation result applied to the arena land.
    void OnOperateResp(const response::ElementOperateResp& resp);

    ArenaNpcRoster& Roster() { return roster_; }
    ArenaScoreKeeper& ScoreKeeper() { return scoreKeeper_; }
    ArenaMatchFlow& MatchFlow() { return matchFlow_; }
    std::shared_ptr<ArenaLandData> Land() const { return land_; }

private:
    std::shared_ptr<const response::ArenaBattleStartResp> resp_;
    std::shared_ptr<ArenaLandData> land_;
    ArenaNpcRoster roster_;
    ArenaScoreKeeper scoreKeeper_;
    ArenaMatchFlow matchFlow_;
    bool running_ = false;
};
