#pragma once
// The social kit's hooks into its host. Each is set by the host's set-up; reading one that is
// unset throws InvalidOperationException naming it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "social/user/UserAvatarConfig.h"

namespace engine {
class Camera;
}

namespace Com::Vantor::SocialSdk {

class WebsocketInterface;
class UsersInterface;
class DbInterface;
class LocalizationInterface;
class ClanConfig;

class SocialSdk {
public:
    // Red-dot keys raised through EventRedDot.
    static constexpr const char* RedDotKey_PrivateChat = "PrivateChat";
    static constexpr const char* RedDotKey_ClanChat = "ClanChat";
    static constexpr const char* RedDotKey_GroupChat = "GroupChat";
    static constexpr const char* RedDotKey_TeamChat = "TeamChat";
    static constexpr const char* RedDotKey_WorldChat = "WorldChat";
    static constexpr const char* RedDotKey_FriendsApplication = "FriendsApplication";
    static constexpr const char* RedDotKey_ClanMainApplication = "ClanMainApplication";
    static constexpr const char* RedDotKey_AvatarUnlock = "AvatarUnlock";

    static std::function<std::string()> GetAppIdFunc;
    static std::function<void(int32_t)> EventAddTopicFinish;
    static std::function<int32_t()> GetGroupReqPerPageCountLimit;
    static std::function<std::string()> GetSelfUserIdFunc;
    static std::function<int64_t()> GetServerTimestampFunc;
    static std::function<void(const std::string&)> ShowTipFunc;
    // The game's social limits (the host returns its SocialGroupCfg).
    static std::function<std::shared_ptr<const ClanConfig>()> GetClanConfig;
    // The camera of the game's interface.
    static std::function<engine::Camera*()> GetUICameraFunc;
    // Copies the text; true when the kit should show its own confirmation.
    static std::function<bool(const std::string&)> CopyToClipboardFunc;
    // The display name of a language code, empty when unknown.
    static std::function<std::string(const std::string&)> GetLanguageNameFunc;

    // Red-dot key and count.
    static inline engine::Event<std::string, int32_t> EventRedDot;
    static inline engine::Event<const UserAvatarConfig&> OnAvatarConfigUpdate;

    static void SetWebsocket(std::shared_ptr<WebsocketInterface> websocket);
    static void SetUsers(std::shared_ptr<UsersInterface> users);
    static void SetDb(std::shared_ptr<DbInterface> db);
    static DbInterface& Db();
    // The database when one is set; null otherwise.
    static DbInterface* DbOrNull();
    static void SetLocalization(std::shared_ptr<LocalizationInterface> localization);
    static WebsocketInterface& Websocket();
    // The websocket when one is set; null otherwise.
    static WebsocketInterface* WebsocketOrNull();
    static UsersInterface& Users();
    // The users interface when one is set; null otherwise (its hooks are then skipped).
    static UsersInterface* UsersOrNull();
    static LocalizationInterface& Localization();

    // The hook's value; InvalidOperationException naming it when it is unset (ShowTip, an
    // optional callback, is skipped instead).
    static std::string SelfUserId();
    static int64_t ServerTimestamp();
    static void ShowTip(const std::string& key);
    // Calls OnAvatarConfigUpdate with the configuration; nothing when nobody subscribed.
    static void UpdateAvatarConfig(const UserAvatarConfig& config) { OnAvatarConfigUpdate.Invoke(config); }
    // Raises EventRedDot; nothing when nobody subscribed.
    static void SendEventRedDot(const std::string& key, int32_t count) { EventRedDot.Invoke(key, count); }

    // Forgets every hook (a new set-up, tests).
    static void Reset();
};

}  // namespace Com::Vantor::SocialSdk
