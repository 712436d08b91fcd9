/*
 * Reads the waiting reward's mark from the user's guild order and sends the settlement request
 * through Sender, or logs and drops it while none is wired.
 */
#include "game/clanorder/ClanOrderSettlement.h"

#include "engine/core/Log.h"
#include "game/app/GameData.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

// Dereferences guildData and guildOrder unchecked, so callers must know that both exist.
Core::Model::Social::SocialClanOrderData& ClanOrderSettlement::GetOrderData() {
    return *GameData::User().guildData->guildOrder;
}

bool ClanOrderSettlement::CanClaim() { return GetOrderData().canClaimPid.Value() > 0; }

void ClanOrderSettlement::RequestSettlement() {
    if (!Sender) {
        engine::Log::Warning("guild.rank.settlement dropped: no request sender");
        return;
    }
    Sender(protocol::MakeEventRequest("guild.rank.settlement", request::GuildRankSettlement()));
}
