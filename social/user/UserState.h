#pragma once
// Online states of the users on the self user's watch list, in memory only: the boot sync's
// list, then the service's additions, changes and removals.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "foundation/contexts/ServiceContainer.h"

namespace social_sdk_ws {
class SyncUserStatusResp;
class TipsComm;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

enum class UserStateType : int32_t { Unknown = -1, OffLine = 0, OnLine = 1 };

struct UserStateData {
    UserStateData() = default;
    UserStateData(UserStateType stateType, int64_t lastOnline) : StateType(stateType), LastOnline(lastOnline) {}
    UserStateType StateType = UserStateType::Unknown;
    int64_t LastOnline = 0;
};

class UserStateListener {
public:
    // User id and the new state (Unknown, 0 after a removal).
    engine::Event<const std::string&, const std::shared_ptr<UserStateData>&> OnUserStateChanged;
};

class UserState : public Com::Vantor::Contexts::IDisposable {
public:
    UserState();
    void Dispose() override;

    std::shared_ptr<UserStateListener> listener;
    engine::Dictionary<std::string, std::shared_ptr<UserStateData>> userStates;

    void OnBootSync(const social_sdk_ws::SyncUserStatusResp& msg);
    void OnUserStatusNotification(const social_sdk_ws::TipsComm& tips);
    // The stored object, or a new Unknown one (not stored) for an empty or unknown id.
    std::shared_ptr<UserStateData> GetUserStateData(const std::string& userId) const;

private:
    void OnUserStateUpdateNotification(const std::string& detail);
    void OnUserStateRemoveNotification(const std::string& detail);
    void UpdateUserState(const std::string& userId, int32_t state, int64_t lastOnline);
    void RemoveUserState(const std::string& userId);
};

}  // namespace Com::Vantor::SocialSdk
