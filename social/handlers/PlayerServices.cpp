/*
 * Ties the User service's avatar listener to its lifetime: construction subscribes it, and
 * Dispose, which the destructor also runs, unsubscribes it once, before the event could call a
 * destroyed object.
 */
#include "social/handlers/PlayerServices.h"

#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

User::User() { SocialSdk::OnAvatarConfigUpdate.Add(engine::Delegate<void(const UserAvatarConfig&)>(this, &User::OnAvatarConfigUpdate)); }

User::~User() { Dispose(); }

void User::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    SocialSdk::OnAvatarConfigUpdate.Remove(engine::Delegate<void(const UserAvatarConfig&)>(this, &User::OnAvatarConfigUpdate));
}

void User::OnAvatarConfigUpdate(const UserAvatarConfig& config) {
    ++AvatarUpdates;
    AvatarIds = config.avatar;
}

}  // namespace Com::Vantor::SocialSdk
