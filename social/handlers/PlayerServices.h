#pragma once
// The kit's player services, registered in the player context by the host's set-up: the user
// module (with its push table and its avatar listener), the friend module (with its push
// table) and the online state. Disposing one detaches it from the kit's events.
#include <memory>
#include <string>
#include <vector>

#include "foundation/contexts/ServiceContainer.h"
#include "social/handlers/PushHandler.h"

namespace Com::Vantor::SocialSdk {

struct UserAvatarConfig;

class User : public Com::Vantor::Contexts::IDisposable {
public:
    User();
    ~User() override;
    void Dispose() override;
    std::shared_ptr<UserMsgHandler> Handler = std::make_shared<UserMsgHandler>();
    // Avatar configuration updates heard by this instance, and the latest avatar ids.
    int AvatarUpdates = 0;
    std::vector<std::string> AvatarIds;

private:
    void OnAvatarConfigUpdate(const UserAvatarConfig& config);
    bool disposed_ = false;
};

class Friend : public Com::Vantor::Contexts::IDisposable {
public:
    void Dispose() override {}
    std::shared_ptr<FriendMsgHelper> Handler = std::make_shared<FriendMsgHelper>();
};

class UserState : public Com::Vantor::Contexts::IDisposable {
public:
    void Dispose() override {}
};

}  // namespace Com::Vantor::SocialSdk
