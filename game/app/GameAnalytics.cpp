/*
 * Forwards an event name and its two texts unchanged to the platform's analytics, keeping no
 * state.
 */
#include "game/app/GameAnalytics.h"

#include "platform/AnalyticsUtil.h"

void GameAnalytics::SendEvent(const std::string& eventName, const std::string& ext, const std::string& info) {
    Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil::SendEvent(eventName, ext, info);
}
