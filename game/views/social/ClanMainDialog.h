#pragma once
// The clan main dialog (opened from the clan hall). While shown it toasts the replies to the
// player's clan invitations: 357 the cool-down, 0 or 1 sent; other codes are logged only.
#include <cstdint>

#include "game/classes2/views/ClanViewData.h"
#include "ui/dialogs/Dialog.h"

namespace ws_proto {
class GeneralMsgData;
}

class ClanMainDialog : public Dialog<ClanMainContext> {
public:
    static constexpr const char* kInviteEvent = "social.send.invite.group";
    static constexpr int32_t kInviteCoolDown = 357;

    void OnInviteReply(const ws_proto::GeneralMsgData& reply);
    void Close() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void StopListening();
    uint64_t inviteSubscription_ = 0;
    bool listening_ = false;
};
