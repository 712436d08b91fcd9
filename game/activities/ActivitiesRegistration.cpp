#include "game/activities/ActivitiesRegistration.h"

#include "engine/core/PlayerEnd.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/app/PushRouter.h"
#include "game/app/LoginHooks.h"

void RegisterActivities() {
    PushRouter::Add("game.activity.center.sync", &ActivityMgr::HandleActivityCenterDataSync);
    PushRouter::Add("game.activity.center.change", &ActivityMgr::HandleActivityCenterDataChange);
    PushRouter::Add("activity.join", &ActivityMgr::HandleActivityCenterDataSync);  // a join is answered by the room's sync
    LoginHooks::Instance().requestSenders.push_back([](const LoginHooks::Enqueue& enqueue) { ActivityMsgHandler::Sender = enqueue; });
    // The player's activity records go with the session and the world they served; any tables set
    // over the configuration with the world.
    LoginHooks::Instance().sessionEnds.push_back([] { ActivityMgr::BindData(nullptr); });
    engine::AddPlayerEndHook([] {
        ActivityMgr::BindData(nullptr);
        ActivityConfigHandler::SetTables(nullptr, nullptr);
    });
}
