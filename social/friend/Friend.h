#pragma once
// The friend service: friend requests to the social service (fire-and-forget), the friend
// topic's notifications and full lists applied to the friend store, listener events for every
// change and the friend-application red dot. FriendDB queries the store; Convert maps the
// protocol records. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "foundation/contexts/ServiceContainer.h"
#include "social/friend/LocalFriend.h"
#include "social/handlers/PushHandler.h"

namespace google::protobuf {
class MessageLite;
}

namespace social_sdk_ws {
class FriendInfo;
class FriendRequest;
class GeneralMsgData;
class RequestPagination;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

class Convert {
public:
    LocalFriend ServerDataToLocal(const social_sdk_ws::FriendInfo& info) const;
    LocalFriendRequest ServerDataToLocal(const social_sdk_ws::FriendRequest& request) const;
};

class FriendDB {
public:
    static std::optional<LocalFriend> GetFriend(const std::string& userId);
    static bool IsFriend(const std::string& userId);
    static std::optional<LocalFriendRequest> GetApplication(const std::string& fromUserId);
    static std::vector<LocalFriend> GetFriendList();
    static int32_t GetFriendListCount();
    static std::vector<LocalFriendRequest> GetApplicationList();
    // HandleResult 0, filtered in the database.
    static std::vector<LocalFriendRequest> GetActiveApplicationList();
    static int32_t GetActiveApplicationCount();
    // The keyword as an exact, case-sensitive substring of the id or of the profile's nickname.
    static std::vector<LocalFriend> SearchFriends(const std::string& keyword);
};

class Friend : public Com::Vantor::Contexts::IDisposable {
public:
    class Listener {
    public:
        engine::Event<const LocalFriend&> OnFriendAdded;
        engine::Event<const LocalFriend&> OnFriendDeleted;
        engine::Event<const LocalFriend&> OnFriendInfoChanged;
        engine::Event<const LocalFriendRequest&> OnApplicationAdded;
        engine::Event<const LocalFriendRequest&> OnApplicationDeleted;
        engine::Event<const LocalFriendRequest&> OnApplicationAccepted;
        engine::Event<const LocalFriendRequest&> OnApplicationRejected;
        engine::Event<const std::vector<LocalFriendRequest>&> OnApplicationListAdded;
        engine::Event<const std::vector<LocalFriendRequest>&> OnApplicationListDeleted;
        engine::Event<const std::vector<LocalFriendRequest>&> OnApplicationListAccepted;
        engine::Event<const std::vector<LocalFriendRequest>&> OnApplicationListRejected;
        engine::Event<const std::vector<LocalFriend>&> OnFriendListAdded;
        engine::Event<const std::vector<LocalFriend>&> OnFriendListDeleted;
        engine::Event<const std::vector<LocalFriend>&> OnFriendInfoListChanged;
    };

    // Subscribes the red-dot refresh first of all and raises the red dot once.
    Friend();
    ~Friend() override;
    void Dispose() override;

    std::shared_ptr<Listener> listener;
    std::shared_ptr<Convert> convert;
    std::shared_ptr<FriendMsgHelper> Handler = std::make_shared<FriendMsgHelper>();

    static bool IsSelf(const std::string& userId);

    void AddFriend(const std::string& toUserId);
    void OptFriendApplication(const std::string& toUserId, int32_t handleResult);
    void OptAllFriendApplication(int32_t handleResult);
    void DeleteFriend(const std::string& toUserId);
    void SearchUser(const std::string& content);
    void GetRecommendFriends(const social_sdk_ws::RequestPagination* pagination);

    void OnHandleSync(const social_sdk_ws::GeneralMsgData& msg);
    void OnHandleNotifyMessages(const social_sdk_ws::GeneralMsgData& msg);
    void OnHandleList(const social_sdk_ws::GeneralMsgData& msg);
    void OnHandleApplyList(const social_sdk_ws::GeneralMsgData& msg);
    void ErrorTip(const social_sdk_ws::GeneralMsgData& msg);

private:
    void RefreshRedDot();
    void OnApplicationChanged(const LocalFriendRequest&) { RefreshRedDot(); }
    void StoreFriend(const std::optional<LocalFriend>& stored, const LocalFriend& record);
    void MarkApplications(const std::vector<std::string>& ids, int32_t result);
    void SyncFriends(const std::vector<social_sdk_ws::FriendInfo>& list);
    void SyncApplications(const std::vector<social_sdk_ws::FriendRequest>& list);
    void Send(const char* event, const google::protobuf::MessageLite& msg);
};

}  // namespace Com::Vantor::SocialSdk
