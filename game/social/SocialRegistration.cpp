/*
 * Connects the push events to their static handlers and arranges for GiftService to get its
 * request queue.
 */
#include "game/social/SocialRegistration.h"

#include "game/app/PushRouter.h"
#include "game/app/LoginHooks.h"
#include "game/social/GiftService.h"
#include "game/social/SocialInfoCache.h"

void RegisterSocial() {
    PushRouter::Add("game.user.info.change", &SocialInfoCache::OnUserInfoChange);
    PushRouter::Add("game.main.home.lv.change", &SocialInfoCache::OnMainHomeLevelChange);
    PushRouter::Add("social.user.info.query", &SocialInfoCache::OnUserInfoQuery);
    PushRouter::Add("social.user.info.list", &SocialInfoCache::OnUserInfoList);
    PushRouter::Add("social.group.info.list", &SocialInfoCache::OnGroupInfoList);
    PushRouter::Add("game.user.profile.list", &ProfileListSync::OnProfileList);
    // Only stores a callback: GiftService::Sender stays empty until the login hooks run it, and
    // gift requests made before that are dropped.
    LoginHooks::Instance().requestSenders.push_back([](const LoginHooks::Enqueue& enqueue) { GiftService::Sender = enqueue; });
}
