#include "social/handlers/PlayerServices.h"

#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

User::User() { SocialSdk::OnAvatarConfigUpdate.Add(engine::Delegate<void()>(this, &User::OnAvatarConfigUpdate)); }

User::~User() { Dispose(); }

void User::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    SocialSdk::OnAvatarConfigUpdate.Remove(engine::Delegate<void()>(this, &User::OnAvatarConfigUpdate));
}

void User::OnAvatarConfigUpdate() { ++AvatarUpdates; }

}  // namespace Com::Vantor::SocialSdk
