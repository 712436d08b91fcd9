/*
 * Ties the arena's message events to their handlers: syncs and the claim reply go to ArenaState,
 * battle start and finish replies to ArenaBattleService. Run it before such messages are expected.
 */
#include "game/arena/ArenaRegistration.h"

#include "game/app/PushRouter.h"
#include "game/arena/ArenaState.h"
#include "game/arena/ui/ArenaBattleService.h"

void RegisterArena() {
    PushRouter::Add(ArenaState::kSyncEvent, &ArenaState::OnArenaSync);
    PushRouter::Add(ArenaState::kLogSyncEvent, &ArenaState::OnBattleLogSync);
    PushRouter::Add(ArenaState::kLogChangeEvent, &ArenaState::OnBattleLogChange);
    PushRouter::Add(ArenaState::kClaimReplyEvent, &ArenaState::OnPeriodClaimReply);
    PushRouter::Add(ArenaBattleService::kStartEvent, &ArenaBattleService::OnStartResponse);
    PushRouter::Add(ArenaBattleService::kFinishReplyEvent, &ArenaBattleService::OnFinishResponse);
}
