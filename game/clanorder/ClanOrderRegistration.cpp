/*
 * Adds a login hook that copies the enqueue function it receives into ClanOrderSettlement::Sender.
 */
#include "game/clanorder/ClanOrderRegistration.h"

#include "game/app/LoginHooks.h"
#include "game/clanorder/ClanOrderSettlement.h"

void RegisterClanOrder() {
    LoginHooks::Instance().requestSenders.push_back([](const LoginHooks::Enqueue& enqueue) { ClanOrderSettlement::Sender = enqueue; });
}
