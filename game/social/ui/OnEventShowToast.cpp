/*
 * Listens to two separate sources from Awake to OnDestroy: the message router for join replies and
 * the social group's listener for clan lookups. The handlers keep nothing from a reply; the only
 * state is what unsubscribing needs, the router's subscription id and a flag for the listener.
 */
#include "game/social/ui/OnEventShowToast.h"

#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/GameMessageRouter.h"
#include "social/controller/SocialController.h"
#include "social/group/Group.h"
#include "social/group/LocalGroup.h"

namespace Sdk = Com::Vantor::SocialSdk;

void OnEventShowToast::Awake() {
    joinSubscription_ =
        GameMessageRouter::Instance().Subscribe(kJoinEvent, [this](const ws_proto::GeneralMsgData& m) { OnJoinReply(m); });
    if (auto& group = Sdk::SocialController::Instance().group) {
        group->listener->OnGroupInfoReq.Add(
            engine::Delegate<void(const std::shared_ptr<Sdk::LocalGroupFull>&,
                                  const std::optional<std::vector<Sdk::LocalGroupMember>>&)>(
                this, &OnEventShowToast::OnGroupInfoReply));
        // Set only if the group existed here, so OnDestroy does not try to remove a handler from a
        // group that appeared later.
        subscribed_ = true;
    }
}

void OnEventShowToast::OnDestroy() {
    GameMessageRouter::Instance().Unsubscribe(kJoinEvent, joinSubscription_);
    if (auto& group = Sdk::SocialController::Instance().group; group && subscribed_) {
        // The delegate is built again from the same object and method as in Awake, which is why no
        // copy of it is kept.
        group->listener->OnGroupInfoReq.Remove(
            engine::Delegate<void(const std::shared_ptr<Sdk::LocalGroupFull>&,
                                  const std::optional<std::vector<Sdk::LocalGroupMember>>&)>(
                this, &OnEventShowToast::OnGroupInfoReply));
    }
    subscribed_ = false;
}

void OnEventShowToast::OnJoinReply(const ws_proto::GeneralMsgData& reply) {
    // Any other code falls through without a toast.
    if (reply.errcode() == kApplied)
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_applied_success"));
    else if (reply.errcode() == kNoSuchClan)
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_apply_guild_not_exist"));
}

void OnEventShowToast::OnGroupInfoReply(const std::shared_ptr<Sdk::LocalGroupFull>& group,
                                        const std::optional<std::vector<Sdk::LocalGroupMember>>&) {
    // A null group means the clan was not found; a found one needs no toast here, and the members
    // are ignored.
    if (!group)
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_apply_guild_not_exist"));
}
