/*
 * Sends a claim built from the activity's stored record and turns the matching reply into a
 * dialog. TryClaim notes the activity id before the request goes out, and the reply handler acts
 * only while that id is pending. Clearing both the flag and the id means a repeat of the same
 * reply opens nothing.
 */
#include "game/rooms/ui/ActivityRoomRewardClaim.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/app/GameMessageRouter.h"
#include "game/activities/ui/ActivityLandSeasonEndDialog.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

void ActivityRoomRewardClaim::TryClaim() {
    if (bound_) return;
    auto record = ActivityMgr::GetActivityDataByTemple(templateType_);
    bound_ = true;  // kept even when nothing waits: one claim per game
    if (!record || !record->BasicData) return;
    pendingActId_ = record->BasicData->ActId;
    const int32_t claimPid = record->RoomData ? record->RoomData->RoomClaimPid.Value() : 0;
    if (claimPid <= 0) return;
    ActivityMsgHandler::ActivityClaimRoomReq(pendingActId_, claimPid);
}

void ActivityRoomRewardClaim::OnActivityClaimResp(const ws_proto::GeneralMsgData& message) {
    response::ActivityClaimResp resp;
    // A reply with an error code or an unreadable body returns before any state changes, so the
    // claim stays pending.
    if (message.errcode() != 0 || !resp.ParseFromString(message.data())) {
        engine::Log::Warning("room reward claim: a reply left out (error " + std::to_string(message.errcode()) + ")");
        return;
    }
    if (!bound_ || pendingActId_.empty() || resp.actid() != pendingActId_) return;
    bound_ = false;
    pendingActId_.clear();
    // The template must exist before ShowDialog asks for it; the check keeps a second reward from
    // registering it again.
    if (!engine::Template::IsRegistered("Dialog/ActivityLandSeasonEndDialog"))
        engine::Template::Register("Dialog/ActivityLandSeasonEndDialog", &ActivityLandSeasonEndDialog::Build);
    auto context = std::make_shared<ActivitySeasonEndContext>();
    context->Claim = std::move(resp);
    DialogUtil::ShowDialog<ActivityLandSeasonEndDialog>(context, DialogShowOption::kStack);
}

void ActivityRoomRewardClaim::Initialization() {
    subscription_ = GameMessageRouter::Instance().Subscribe(
        "game.activity.claim", [this](const ws_proto::GeneralMsgData& m) { OnActivityClaimResp(m); });
}

void ActivityRoomRewardClaim::Deinitialization() {
    // 0 means not subscribed, so a repeated call has nothing to undo.
    if (subscription_ != 0) GameMessageRouter::Instance().Unsubscribe("game.activity.claim", subscription_);
    subscription_ = 0;
}
