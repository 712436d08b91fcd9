/*
 * Listens for invitation replies between Show and Close and turns each into a tip or a log line.
 * The listening_ flag pairs one subscription with one removal, however often the dialog is shown
 * or closed.
 */
#include "game/views/social/ClanMainDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "game/classes1/activities/TipManager.h"
#include "game/classes3/connection/GameMessageRouter.h"

void ClanMainDialog::Show() {
    Dialog<ClanMainContext>::Show();
    // A repeated Show would otherwise subscribe again and overwrite the id needed to remove the
    // first subscription.
    if (listening_) return;
    inviteSubscription_ = GameMessageRouter::Instance().Subscribe(
        kInviteEvent, [this](const ws_proto::GeneralMsgData& m) { OnInviteReply(m); });
    listening_ = true;
}

void ClanMainDialog::Close() {
    StopListening();
    Dialog<ClanMainContext>::Close();
}

// Covers a dialog destroyed without Close; the subscribed callback holds this pointer and must not
// outlive it. After a Close it does nothing.
void ClanMainDialog::OnDestroy() { StopListening(); }

void ClanMainDialog::StopListening() {
    if (!listening_) return;
    GameMessageRouter::Instance().Unsubscribe(kInviteEvent, inviteSubscription_);
    listening_ = false;
}

void ClanMainDialog::OnInviteReply(const ws_proto::GeneralMsgData& reply) {
    switch (reply.errcode()) {
    case kInviteCoolDown:
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_invite_cooldown"));
        break;
    case 0:
    case 1:
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_invite"));
        break;
    default:
        engine::Log::Warning("clan invitation refused: code " + std::to_string(reply.errcode()));
        break;
    }
}
