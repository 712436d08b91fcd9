#pragma once
// The player info dialog's panel: the player's row, clan line, prosperity, id and level, and the
// relation buttons (chat and delete for a friend, add for a stranger, none for the player), the
// gift control, copy id and the private chat. The buttons are set on opening; profile replies
// redraw the rest.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "model/SocialMail.h"
#include "social/user/LocalUser.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
namespace Com::Vantor::SocialSdk {
class Friend;
}
class GiftView;

class PlayerInfoContext : public DialogContext {
public:
    std::string UserId;
};

class PlayerInfoClanView : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::GameObject> clanIcon;
    engine::Ref<engine::ui::Text> clanFace;  // the avatar frame's address
    engine::Ref<engine::ui::Text> clanName;
    void SetUser(const Com::Vantor::SocialSdk::LocalUser* user);

private:
    void ShowClan(const std::string& name, const std::string& face);
    void ShowNone();
};

class PlayerInfoPanel : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<PlayerInfoClanView> clanView;
    engine::Ref<engine::ui::Text> trophy;
    engine::Ref<engine::ui::Text> playerId;
    engine::Ref<engine::ui::Text> experience;
    engine::Ref<engine::GameObject> chatBtn;
    engine::Ref<engine::GameObject> deleteBtn;
    engine::Ref<engine::GameObject> applyBtn;
    engine::Ref<GiftView> giftView;
    std::shared_ptr<Com::Vantor::SocialSdk::Friend> friendService;
    // Opens the private chat; the default opens the phone when it is closed and stacks the
    // phone's chat app on it with a private-tab context.
    std::function<void(const std::string& title, const std::string& userId)> openChat;

    ~PlayerInfoPanel() override;
    void Open(const std::string& userId, std::function<void()> onClose);
    void SetUser(const Com::Vantor::SocialSdk::LocalUser& user, const Core::Model::Social::LocalUserEx& userEx);
    void OnDeleteClick();
    void ConfirmDelete();
    void OnClickAddFriend();
    void OnClickVisitHome();
    void OnChatClick();
    void OnIdClick();
    const Com::Vantor::SocialSdk::LocalUser& User() const { return user_; }

    static PlayerInfoPanel* Build(engine::GameObject& root);

private:
    void RefreshButtons(bool isSelf);
    void Subscribe();

    Com::Vantor::SocialSdk::LocalUser user_;
    bool hasUser_ = false;
    std::function<void()> onClose_;
    bool subscribed_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalUser&, const Core::Model::Social::LocalUserEx&)> onUser_;
};
