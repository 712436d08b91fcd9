#pragma once
// The entry and exit of one arena battle: the start request, the stored start response every
// arena class reads, the arena scene, the finish request with the per-athlete statistics, the
// finish reply and the way back to the land. One start and one finish are in flight at a time;
// a reply nobody waits for is dropped. The scores shown after a battle are the reply's.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/tasks/Task.h"
#include "proto/public/public.pb.h"

namespace ws_proto {
class GeneralMsgData;
}
namespace response {
class ArenaBattleStartResp;
class ArenaFinishResp;
}  // namespace response
class ArenaLandData;
class ArenaNpcRoster;

class ArenaBattleService {
public:
    static constexpr const char* kScene = "ArenaScene";
    static constexpr const char* kStartEvent = "arena.battle.start";
    static constexpr const char* kFinishEvent = "arena.battle.finish";
    static constexpr const char* kFinishReplyEvent = "game.arena.battle.finish";
    static constexpr int32_t kBpExpKey = 604;
    static constexpr int32_t kBattlePassTemplate = 7;

    // Closes every dialog, shows the loading and sends the start; a pick while a start waits
    // for its reply does nothing (false).
    static bool StartBattle(const std::string& otherId);
    static void SendStartRequest(const std::string& otherId);
    static void OnStartResponse(const ws_proto::GeneralMsgData& message);
    static engine::Task<void> EnterBattle();

    // The statistics of every athlete that scored, by side, from the land's NPC scores.
    static void SendFinishRequest(public_::ArenaFinishType finishType);
    static void OnFinishResponse(const ws_proto::GeneralMsgData& message);
    // A second call while one runs does nothing.
    static engine::Task<void> ExitBattle();

    static void ShowLoading();
    static void HideLoading();
    static void SetTimeScale(int32_t scale);

    static std::shared_ptr<const response::ArenaBattleStartResp> StartResp();
    static std::shared_ptr<ArenaLandData> LandData();
    // The running battle's roster (set by the arena game; none outside a battle).
    static inline const ArenaNpcRoster* Roster = nullptr;

    static bool StartInFlight();
    static bool FinishInFlight();
    // A normal finish's reply (the result dialog opens with it).
    static engine::Event<const response::ArenaFinishResp&>& ResultArrived();
    // Forgets the battle (tests, leaving the game).
    static void Reset();
};
