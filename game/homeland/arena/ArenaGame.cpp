/*
 * Starts, feeds and stops one arena match around a set of shared references. StartGame fills them
 * from the stored start response, OnOperateResp passes each operation result to the score keeper
 * and the match flow, and StopGame takes them down. The running_ flag gates the last two, so
 * results that arrive outside a match are dropped and a second stop does nothing.
 */
#include "game/homeland/arena/ArenaGame.h"

#include "engine/core/Log.h"
#include "game/classes2/arena/ArenaBattleService.h"
#include "game/classes2/arena/ArenaLandBuilder.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/LandDetail.h"
#include "proto/game/response.pb.h"

ArenaGame::~ArenaGame() { StopGame(); }

bool ArenaGame::StartGame() {
    resp_ = ArenaBattleService::StartResp();
    if (!resp_ || !ArenaLandBuilder::IsPlayable(*resp_)) {
        engine::Log::Error("arena: no playable battle to start");
        return false;
    }
    ArenaLandBuilder builder(resp_, {});
    land_ = builder.BuildLandData();
    HomelandContext::LandDetail = land_;
    HomelandContext::MapData = builder.BuildEntityStore();
    roster_ = ArenaNpcRoster();
    roster_.Init(*resp_);
    ArenaBattleService::Roster = &roster_;
    scoreKeeper_.Init(*resp_, land_, &roster_);
    // The delegate captures this, so StopGame has to clear ScoreChanged; through it a score change
    // reaches the roster's own figures.
    scoreKeeper_.ScoreChanged.Add(engine::Delegate<void(const ArenaScoreKeeper::ScoreChange&)>(
        [this](const ArenaScoreKeeper::ScoreChange& c) { roster_.OnScoreChange(c.Team, c.NpcId, c.NpcScore); }));
    matchFlow_.Init(land_, &roster_);
    matchFlow_.ShowBeforeBattle(resp_);
    running_ = true;
    return true;
}

void ArenaGame::OnOperateResp(const response::ElementOperateResp& resp) {
    if (!running_) return;
    scoreKeeper_.OnAfterOperate(resp);
    matchFlow_.OnAfterOperate(resp);
}

void ArenaGame::StopGame() {
    if (!running_) return;
    running_ = false;
    roster_.Release();
    scoreKeeper_.ScoreChanged.Clear();
    scoreKeeper_.Release();
    matchFlow_.Release();
    // The roster and land are dropped only if they are still this game's own, so a value installed
    // by someone else in the meantime survives.
    if (ArenaBattleService::Roster == &roster_) ArenaBattleService::Roster = nullptr;
    if (HomelandContext::LandDetail == land_) HomelandContext::LandDetail = std::make_shared<::LandDetail>();
    HomelandContext::MapData = std::make_shared<MapEntityStore>();
    land_.reset();
    resp_.reset();
}
