#pragma once
// The phone's friend apps: the friend list, the friend applications and the recommendations
// with the player search, each a dialog on the phone's stack over its panel; the phone's back
// button closes each. The player info dialog, over its panel, opens from any player row.
#include "engine/core/Ref.h"
#include "game/phone/PhoneDialog.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "ui/dialogs/Dialog.h"

class FriendsPanel;
class FriendApplicationPanel;
class FriendRecommendPanel;

class FriendDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/FriendDialog";
    engine::Ref<FriendsPanel> socialFriendsContent;
    static FriendDialog* Build(engine::GameObject& root);

protected:
    void Show() override;
};

class FriendApplicationDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/FriendApplicationDialog";
    engine::Ref<FriendApplicationPanel> panel;
    static FriendApplicationDialog* Build(engine::GameObject& root);

protected:
    void Show() override;
};

class FriendRecDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/FriendRecDialog";
    engine::Ref<FriendRecommendPanel> panel;
    static FriendRecDialog* Build(engine::GameObject& root);

protected:
    void Show() override;
};

class PlayerInfoDialog : public Dialog<PlayerInfoContext> {
public:
    static constexpr const char* kTemplate = "Dialog/PlayerInfoDialog";
    engine::Ref<PlayerInfoPanel> infoPanel;
    static PlayerInfoDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

protected:
    void Show() override;
};

namespace FriendDialogs {
// Hands the phone the three friend apps' templates.
void Register();
}  // namespace FriendDialogs
