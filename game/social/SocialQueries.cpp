/*
 * Answers questions about the player's world channel, clan and roles from the social kit's local
 * data, without sending requests of its own. The role functions build on each other: GetJoinedClan
 * gives the group, GetMemberRoleLevel the member's level in it, and GetMemberRole the role row for
 * that level. Nothing is cached here, so each call reflects the kit's data at that moment.
 */
#include "game/social/SocialQueries.h"

#include "foundation/contexts/Context.h"
#include "model/SocialMail.h"
#include "social/friend/Friend.h"
#include "social/user/User.h"
#include "social/clan/ClanManager.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"
#include "social/group/GroupDB.h"
#include "social/group/GroupTypes.h"
#include "social/group/LocalGroup.h"

namespace SocialSdk = Com::Vantor::SocialSdk;

namespace {
constexpr int32_t kWorldConversationType = 8;
}

std::string SocialQueries::GetWorldChannelGroupId() {
    // A joined world channel wins even when its id is unset, in which case the result is "" and
    // the conversations are not searched.
    if (auto world = SocialSdk::GroupDB::GetJoinedGroupByType(int32_t(SocialSdk::GroupType::WorldChannel)))
        return world->GroupID.value_or("");
    for (const auto& conversation : SocialSdk::ConversationDBUtil::GetAllLocalConversationList())
        if (conversation.ConversationType == kWorldConversationType) return conversation.GroupID;
    return {};
}

std::optional<SocialSdk::LocalGroup> SocialQueries::GetJoinedClan() {
    return SocialSdk::GroupDB::GetJoinedGroupByType(int32_t(SocialSdk::GroupType::Clan));
}

bool SocialQueries::IsInClan() { return GetJoinedClan().has_value(); }

std::shared_ptr<const SocialSdk::ClanConfig> SocialQueries::GetClanConfig() { return SocialSdk::ClanManager::GetConfig(); }

// No clan, a clan row without an id and a user who is not in the member data all give the same
// level, 99, so the result can't tell them apart.
int SocialQueries::GetMemberRoleLevel(const std::string& userId) {
    auto clan = GetJoinedClan();
    if (!clan || !clan->GroupID) return kNotMemberLevel;
    auto member = SocialSdk::GroupDB::GetGroupMemberInfo(*clan->GroupID, userId);
    return member ? member->RoleLevel : kNotMemberLevel;
}

std::optional<SocialSdk::LocalGroupRole> SocialQueries::GetMemberRole(const std::string& userId) {
    auto clan = GetJoinedClan();
    if (!clan || !clan->GroupID) return std::nullopt;
    // The clan is read a second time inside GetMemberRoleLevel. For a non-member the role is
    // looked up with level 99.
    return SocialSdk::GroupDB::GetGroupRole(*clan->GroupID, GetMemberRoleLevel(userId));
}

std::vector<SocialSdk::LocalGroupRole> SocialQueries::GetClanRoles() {
    auto clan = GetJoinedClan();
    if (!clan || !clan->GroupID) return {};
    return SocialSdk::GroupDB::GetGroupRoleList(*clan->GroupID);
}

bool SocialQueries::TryGetVerifyOption(int option, Core::Model::Social::OptionData& data) {
    // The verify options exist only in the game's own configuration type, so a missing
    // configuration or one of another type gives false. The first entry with the value wins, and
    // on false the caller's data is left untouched.
    auto config = std::dynamic_pointer_cast<const Core::Model::Social::SocialGroupCfg>(GetClanConfig());
    if (!config) return false;
    for (const auto& entry : config->clanVerifyOption) {
        if (entry && entry->option == option) {
            data = *entry;
            return true;
        }
    }
    return false;
}

// Fetched from the current player context on each call, so don't hold on to the result across a
// change of player.
std::shared_ptr<Com::Vantor::SocialSdk::Friend> SocialQueries::Friend() {
    auto context = Com::Vantor::Contexts::Context::GetPlayerCtx();
    return context ? context->GetService<Com::Vantor::SocialSdk::Friend>() : nullptr;
}

std::shared_ptr<Com::Vantor::SocialSdk::User> SocialQueries::Users() {
    auto context = Com::Vantor::Contexts::Context::GetPlayerCtx();
    return context ? context->GetService<Com::Vantor::SocialSdk::User>() : nullptr;
}
