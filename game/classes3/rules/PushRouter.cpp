/*
 * Binds each routed event name to a plain function pointer when the router is built, so a handler
 * carries no captured state.
 */
#include "game/classes3/rules/PushRouter.h"

#include "game/classes2/services/SocialInfoCache.h"

PushRouter::PushRouter() {
    // Keys must differ: of two equal names the map keeps one entry.
    table_ = {
        {"game.user.info.change", &SocialInfoCache::OnUserInfoChange},
        {"game.main.home.lv.change", &SocialInfoCache::OnMainHomeLevelChange},
        {"social.user.info.query", &SocialInfoCache::OnUserInfoQuery},
        {"social.user.info.list", &SocialInfoCache::OnUserInfoList},
        {"social.group.info.list", &SocialInfoCache::OnGroupInfoList},
        {"game.user.profile.list", &ProfileListSync::OnProfileList},
    };
}
