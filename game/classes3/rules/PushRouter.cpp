#include "game/classes3/rules/PushRouter.h"

#include <string_view>

#include "game/classes2/arena/ArenaBattleService.h"
#include "game/classes3/rules/ArenaState.h"

namespace {
struct Route {
    std::string_view event;
    void (*handler)(const ws_proto::GeneralMsgData&);
};

constexpr Route kRoutes[] = {
    {ArenaState::kSyncEvent, &ArenaState::OnArenaSync},
    {ArenaState::kLogSyncEvent, &ArenaState::OnBattleLogSync},
    {ArenaState::kLogChangeEvent, &ArenaState::OnBattleLogChange},
    {ArenaState::kClaimReplyEvent, &ArenaState::OnPeriodClaimReply},
    {ArenaBattleService::kStartEvent, &ArenaBattleService::OnStartResponse},
    {ArenaBattleService::kFinishReplyEvent, &ArenaBattleService::OnFinishResponse},
};
}  // namespace

void PushRouter::Dispatch(const ws_proto::GeneralMsgData& message) {
    for (const Route& route : kRoutes)
        if (route.event == message.event()) route.handler(message);
}
