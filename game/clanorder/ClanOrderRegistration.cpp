#include "game/clanorder/ClanOrderRegistration.h"

#include "game/app/ui/LoginSequence.h"
#include "game/clanorder/ClanOrderSettlement.h"

void RegisterClanOrder() {
    LoginSequence::hooks().requestSenders.push_back([](const LoginHooks::Enqueue& enqueue) { ClanOrderSettlement::Sender = enqueue; });
}
