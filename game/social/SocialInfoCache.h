#pragma once
// Other players and clans as the social views show them: names, faces, clan, gender,
// experience, prosperity and main home level. Asked of the game server by id, answered by
// pushes; kept in memory and (users) in the local social database, capped at 2000 rows per
// table. The player's own card always shows the freshest own values. Main thread.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "model/SocialMail.h"
#include "social/user/LocalUser.h"

namespace ws_proto {
class GeneralMsgData;
}
class EventBus;

struct SocialInfoEvents {
    engine::Event<const Com::Vantor::SocialSdk::LocalUser&, const Core::Model::Social::LocalUserEx&> onUserInfoChanged;
    engine::Event<const Core::Model::Social::LocalGroupEx&> onGroupInfoChanged;
};

class SocialInfoCache {
public:
    using LocalUser = Com::Vantor::SocialSdk::LocalUser;
    using LocalUserEx = Core::Model::Social::LocalUserEx;
    using LocalGroupEx = Core::Model::Social::LocalGroupEx;
    static constexpr int64_t kMaxStoredUsers = 2000;
    static constexpr int32_t kExperienceItemKey = 401;

    // Requests; empty ids and lists send nothing.
    static void QueryUser(const std::string& userId);
    static void QueryUsers(const std::vector<std::string>& userIds);
    static void QueryGroup(const std::string& groupId);
    static void QueryGroups(const std::vector<std::string>& groupIds);

    // Never fails: an unknown user is made ("Player " + id, gender 0) and stored.
    static std::pair<LocalUser, LocalUserEx> GetUser(const std::string& userId);
    static LocalGroupEx GetGroup(const std::string& groupId);

    static SocialInfoEvents& events();
    static const engine::Dictionary<std::string, LocalUser>& users();
    static const engine::Dictionary<std::string, LocalUserEx>& userExtras();
    static const engine::Dictionary<std::string, LocalGroupEx>& groupExtras();
    // Forgets the memory (not the database).
    static void ClearMemory();

    // Push handlers ("game.user.info.change", "game.main.home.lv.change", "social.user.info.query",
    // "social.user.info.list", "social.group.info.list"). A payload that does not decode is logged
    // and stores nothing.
    static void OnUserInfoChange(const ws_proto::GeneralMsgData& message);
    static void OnMainHomeLevelChange(const ws_proto::GeneralMsgData& message);
    static void OnUserInfoQuery(const ws_proto::GeneralMsgData& message);
    static void OnUserInfoList(const ws_proto::GeneralMsgData& message);
    static void OnGroupInfoList(const ws_proto::GeneralMsgData& message);

    // Keeps the newest kMaxStoredUsers rows of each user table.
    static void PruneStoredUsers();
};

// Published when the player's face-picture lists changed.
struct EventProfileListChanged {};

// The face pictures the player has unlocked and not yet unlocked ("game.user.profile.list").
class ProfileListSync {
public:
    static Core::Model::Social::UserProfileData& GetProfileData();
    // Replaces both lists in the message's order, then publishes EventProfileListChanged. A
    // payload that does not decode is logged and changes nothing.
    static void OnProfileList(const ws_proto::GeneralMsgData& message);
    // The bus given here, else the scene's event bus service; null when neither exists.
    static EventBus* Bus();
    static void SetBus(EventBus* bus);
};
