#pragma once
// The clan main dialog (opened from the clan hall): the clan main panel of the joined clan while
// shown, closed when the player is no longer in a clan. While shown it toasts the replies to the
// player's clan invitations: 357 the cool-down, 0 or 1 sent; other codes are logged only.
// The clan recommendation dialog (for a player without a clan) closes itself and opens the clan
// screen as soon as the player has joined one.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "game/social/ui/ClanViewData.h"
#include "social/group/LocalGroup.h"
#include "ui/dialogs/Dialog.h"

namespace ws_proto {
class GeneralMsgData;
}
class ClanMainPanel;
class ClanRecPanel;

class ClanMainDialog : public Dialog<ClanMainContext> {
public:
    static constexpr const char* kInviteEvent = "social.send.invite.group";
    static constexpr int32_t kInviteCoolDown = 357;

    static constexpr const char* kTemplate = "Dialog/ClanMainDialog";
    engine::Ref<ClanMainPanel> clanMainPanel;

    // The dialog's tree under `root` (the clan main panel, a close button); RegisterTemplate
    // registers it as kTemplate unless it is.
    static ClanMainDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();
    void OnInviteReply(const ws_proto::GeneralMsgData& reply);
    void OnJoinedGroupDeleted(const std::optional<Com::Vantor::SocialSdk::LocalGroup>& group);
    void Close() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void StopListening();
    uint64_t inviteSubscription_ = 0;
    bool listening_ = false;
    engine::Delegate<void(const std::optional<Com::Vantor::SocialSdk::LocalGroup>&)> onLeft_;
};

class ClanRecDialog : public Dialog<ClanRecContext> {
public:
    // Opens the clan screen once the player has joined a clan: by default the running home
    // canvas's clan button, else the clan hall dialog.
    static std::function<void()> OpenClanScreen;

    static constexpr const char* kTemplate = "Dialog/ClanRecDialog";
    engine::Ref<ClanRecPanel> clanRecPanel;

    // The dialog's tree under `root` (the recommendation panel, a close button); RegisterTemplate
    // registers it as kTemplate unless it is.
    static ClanRecDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();
    void OnJoinedGroupAdded(const Com::Vantor::SocialSdk::LocalGroup& group);
    void Close() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void StopListening();
    bool listening_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalGroup&)> onJoined_;
};
