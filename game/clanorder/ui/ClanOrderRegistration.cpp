#include "game/clanorder/ClanOrderRegistration.h"

#include "game/app/LoginHooks.h"
#include "game/clanorder/ClanOrderSettlement.h"
#include "game/clanorder/ui/ClanOrderGuideDialog.h"

void RegisterClanOrder() {
    LoginHooks::Instance().requestSenders.push_back([](const LoginHooks::Enqueue& enqueue) { ClanOrderSettlement::Sender = enqueue; });
    ClanOrderGuideDialog::RegisterTemplate();  // the guide opens it by name before the main view ever has
}
