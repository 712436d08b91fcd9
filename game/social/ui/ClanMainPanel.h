#pragma once
// The own clan: the information half (avatar, id, name, members against the limit,
// introduction, total prosperity, the manager and application red dots), the menu bubble with
// the actions the player's role allows (applications, settings, invite, quit) and the member
// list. The hosting dialog calls Init with the joined clan's id, then Show.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ui/ClanViewData.h"
#include "model/SocialMail.h"
#include "social/group/LocalGroup.h"

namespace engine {
class Transform;
namespace ui {
class InputField;
class Text;
}  // namespace ui
}  // namespace engine
class ClanAvatarFrame;
class ClanMemberMainPanel;
class TipsBubbleBase;

// One line of a bubble menu.
class BubbleTextItem : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::Text> text;
    bool IsOn = false;
    std::function<void()> action;
    void Setup(const std::string& label, std::function<void()> callback);
    void OnClick();
};

class ClanMainBubble : public WrappedEngineBehaviour {
public:
    static constexpr const char* kInviteEvent = "social.send.invite.group";
    static constexpr const char* kApplicationDialog = "ClanApplicationDialog";
    static constexpr const char* kSettingDialog = "ClanSettingDialog";
    static constexpr int32_t kOwnerLevel = 1;

    engine::Ref<engine::GameObject> applicationBtn;
    engine::Ref<engine::GameObject> settingBtn;
    engine::Ref<engine::GameObject> inviteBtn;
    engine::Ref<TipsBubbleBase> panelBubble;
    engine::Ref<engine::Transform> bubblePos;
    Com::Vantor::SocialSdk::LocalGroup group;
    std::optional<Com::Vantor::SocialSdk::LocalGroupRole> role;
    bool isOwner = false;

    ClanMainBubble();
    ~ClanMainBubble() override;
    void OnDestroy() override;

    void Setup(const Com::Vantor::SocialSdk::LocalGroup& clan,
               const std::optional<Com::Vantor::SocialSdk::LocalGroupRole>& playerRole);
    // Applications by bit 0 of the role's power, settings and invite by bit 3.
    void RefreshButtons();
    void OnClickBubble();
    void OnClickEmpty();
    void OnClickApplication();
    void OnClickSetting();
    // Below the member limit: the invite request; at it: the full toast, nothing sent.
    void OnClickInvite();
    // The leave confirmation; its confirm runs Quit.
    void OnClickQuit();
    // A member, or an owner alone in the clan, leaves; an owner with members is told to hand
    // the clan over first.
    void Quit();
    void OnGroupRoleUpdate(const Com::Vantor::SocialSdk::LocalGroupRole& updated);

private:
    void Hide();
    void Listen(bool on);
    bool listening_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalGroupRole&)> onRoleUpdate_;
};

class ClanInfoPanel : public ClanPanelBase {
public:
    engine::Ref<ClanAvatarFrame> clanIcon;
    engine::Ref<engine::ui::Text> clanIDText;
    engine::Ref<engine::ui::Text> clanNameText;
    engine::Ref<engine::ui::Text> clanMemberText;
    engine::Ref<engine::ui::Text> sumScoreText;
    engine::Ref<engine::ui::InputField> introduceText;
    engine::Ref<ClanMainBubble> clanMainBubble;
    engine::Ref<engine::GameObject> menuRed;
    engine::Ref<engine::GameObject> appRed;

    std::string GroupId;
    Com::Vantor::SocialSdk::LocalGroup Group;
    Core::Model::Social::LocalGroupEx GroupEx;
    std::optional<Com::Vantor::SocialSdk::LocalGroupRole> Role;

    ~ClanInfoPanel() override;
    void Refresh() override;
    void OnShown() override;
    void OnHidden() override;
    void LoadData();
    void RefreshView();
    // Copies the clan id to the clipboard.
    void OnIdClick();
    // Sends the clan's settings with the introduction field's text as its notification.
    void OnEndEditor();

private:
    void Listen(bool on);
    bool listening_ = false;
    engine::Delegate<void(const Core::Model::Social::LocalGroupEx&)> onGroupEx_;
    engine::Delegate<void(const std::optional<Com::Vantor::SocialSdk::LocalGroup>&)> onGroupChanged_;
};

class ClanMainPanel : public ClanPanelBase {
public:
    engine::Ref<ClanInfoPanel> infoPanel;
    engine::Ref<ClanMemberMainPanel> memberPanel;

    // Builds the panel (information half, bubble, member list) under `root`.
    static ClanMainPanel* Build(engine::GameObject& root);

    using ClanPanelBase::Init;
    void Init(const std::string& groupId);
    void Refresh() override;
    void OnHide() override;
};
