#pragma once
// Which world channel, which clan and which role, read from the social kit's local data; the
// player context's friend and user services.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Com::Vantor::SocialSdk {
struct LocalGroup;
struct LocalGroupRole;
class ClanConfig;
class Friend;
class User;
}  // namespace Com::Vantor::SocialSdk
namespace Core::Model::Social {
struct OptionData;
}

class SocialQueries {
public:
    static constexpr int kNotMemberLevel = 99;

    // The joined world channel; else the group of the first stored world conversation; else "".
    // The current player context's friend service; null before the social set-up.
    static std::shared_ptr<Com::Vantor::SocialSdk::Friend> Friend();
    static std::shared_ptr<Com::Vantor::SocialSdk::User> Users();
    static std::string GetWorldChannelGroupId();
    static std::optional<Com::Vantor::SocialSdk::LocalGroup> GetJoinedClan();
    static bool IsInClan();
    static std::shared_ptr<const Com::Vantor::SocialSdk::ClanConfig> GetClanConfig();
    // The user's role level in the joined clan; 99 for a non-member or without a clan.
    static int GetMemberRoleLevel(const std::string& userId);
    static std::optional<Com::Vantor::SocialSdk::LocalGroupRole> GetMemberRole(const std::string& userId);
    static std::vector<Com::Vantor::SocialSdk::LocalGroupRole> GetClanRoles();
    // The join-verification option of that value, from the clan configuration.
    static bool TryGetVerifyOption(int option, Core::Model::Social::OptionData& data);
};
