/*
 * Builds the joined clan's screen and keeps it up to date. The main panel passes the clan id to an
 * information half and a member list and shows or hides both together, so the id has to be set
 * before they are shown. The information half loads the clan, its extra record and the player's
 * role into fields, hands clan and role to the menu bubble, and only then writes its widgets from
 * those fields. Events from the group listener and the social cache lead back into the same load
 * and redraw steps. Menu clicks act on the copy of the clan that the bubble got at the last load.
 */
#include "game/social/ui/ClanMainPanel.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ui/ClanApplicationDialog.h"
#include "game/social/ui/ClanCreateDialog.h"
#include "game/social/SocialQueries.h"
#include "game/app/RedDotService.h"
#include "game/social/SocialInfoCache.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "game/kit/TipsBubbleBase.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/ClanMemberPanel.h"
#include "platform/PlatformAPI.h"
#include "proto/general_proto_msg.pb.h"
#include "social/clan/ClanConfig.h"
#include "social/clan/ClanManager.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/group/Group.h"
#include "social/group/GroupDB.h"
#include "social/protocol/SocialProto.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
// Bit positions for HasPower, not masks. A role power of 8 (binary 1000) has only bit 3 set, so it
// shows settings and invite but hides applications.
constexpr int32_t kManageApplicationPower = 0;
constexpr int32_t kModifyInfoPower = 3;

// The RectTransform goes on before the caller adds a widget, so each child made here can be laid
// out as UI.
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::Ref<engine::ui::Text> Label(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Text>(Node(name, parent)->AddComponent<engine::ui::Text>());
}
// An empty reference is skipped, so a bubble whose buttons were not linked can still be refreshed.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
// Without a clan configuration the limit is 0: the member line then reads like "12/0", and
// OnClickInvite takes the clan for full.
int32_t MemberLimit() {
    auto config = SocialQueries::GetClanConfig();
    return config ? config->clanMemberLimit : 0;
}
// A borrowed pointer, null while the controller has no group module, so callers test it before
// use.
sk::Group* Groups() { return sk::SocialController::Instance().group.get(); }
}  // namespace

// ---- BubbleTextItem ----

void BubbleTextItem::Setup(const std::string& label, std::function<void()> callback) {
    // The action is replaced even when there is no text to label. An empty callback is allowed, as
    // OnClick tests it.
    action = std::move(callback);
    if (auto* t = text.Get()) t->text = label;
}

void BubbleTextItem::OnClick() {
    if (action) action();
}

// ---- ClanMainBubble ----

ClanMainBubble::ClanMainBubble() { Listen(true); }

// The role delegate captures a raw this, so it must be off the listener before the object goes.
// After OnDestroy has removed it, the listening_ test turns this call into a no-op.
ClanMainBubble::~ClanMainBubble() { Listen(false); }

void ClanMainBubble::OnDestroy() { Listen(false); }

void ClanMainBubble::Listen(bool on) {
    sk::Group* groups = Groups();
    // Leaves before listening_ changes when the listener is not reachable, so the flag is set only
    // once the delegate has really been added.
    if (on == listening_ || !groups || !groups->listener) return;
    listening_ = on;
    if (on) {
        // Kept in a member because Remove has to be given the same delegate that Add received.
        onRoleUpdate_ = decltype(onRoleUpdate_)([this](const sk::LocalGroupRole& r) { OnGroupRoleUpdate(r); });
        groups->listener->OnGroupRoleUpdate.Add(onRoleUpdate_);
    } else {
        groups->listener->OnGroupRoleUpdate.Remove(onRoleUpdate_);
    }
}

// Runs on every load of the information half, so a clan change that arrives while the menu is open
// also closes it. Ownership is asked for separately by role level and is not taken from
// playerRole, which may be empty.
void ClanMainBubble::Setup(const sk::LocalGroup& clan, const std::optional<sk::LocalGroupRole>& playerRole) {
    group = clan;
    role = playerRole;
    isOwner = SocialQueries::GetMemberRoleLevel(sk::SocialHelper::UserId()) == kOwnerLevel;
    RefreshButtons();
    Hide();
}

void ClanMainBubble::RefreshButtons() {
    // A player without a role counts as power 0, which has no bit set, so all three buttons are
    // hidden. The quit entry is not among them and stays.
    const uint32_t power = role ? role->RolePower : 0;
    SetActive(applicationBtn, sk::ClanManager::HasPower(power, kManageApplicationPower));
    SetActive(settingBtn, sk::ClanManager::HasPower(power, kModifyInfoPower));
    SetActive(inviteBtn, sk::ClanManager::HasPower(power, kModifyInfoPower));
}

void ClanMainBubble::OnGroupRoleUpdate(const sk::LocalGroupRole& updated) {
    // Only an update of the player's own role matters; changes to other roles, or any update while
    // no role is known, are dropped. isOwner stays as Setup left it.
    if (!role || role->RoleId != updated.RoleId) return;
    role = updated;
    RefreshButtons();
}

void ClanMainBubble::Hide() {
    if (auto* bubble = panelBubble.Get()) bubble->HideTips();
}

void ClanMainBubble::OnClickBubble() {
    if (auto* bubble = panelBubble.Get()) bubble->ShowTips(bubblePos.Get());
}

void ClanMainBubble::OnClickEmpty() { Hide(); }

void ClanMainBubble::OnClickApplication() {
    Hide();
    auto context = std::make_shared<ClanApplicationContext>();
    // The dialog gets only the id, here taken from the clan copy of the last Setup; a missing id
    // becomes an empty string.
    context->GroupId = group.GroupID.value_or("");
    // Registered first, since ShowDialog asks for the dialog by name.
    ClanApplicationDialog::RegisterTemplate();
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, kApplicationDialog);
}

void ClanMainBubble::OnClickSetting() {
    Hide();
    auto context = std::make_shared<ClanSettingContext>();
    // The whole clan record is copied into the context, so the dialog starts from the values of
    // the last Setup.
    context->Group = group;
    ClanSettingDialog::RegisterTemplate();
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, kSettingDialog);
}

void ClanMainBubble::OnClickInvite() {
    Hide();
    // Both sides are widened to int64_t, so the comparison is signed whatever type the count has.
    // With a limit of 50, a count of 49 sends the request and 50 shows the toast. The reply is not
    // handled here but by the clan main dialog while that is shown.
    if (int64_t(group.MemberCount) < int64_t(MemberLimit())) {
        RequestSender::Instance().Enqueue(EventRequestFactory::Create(kInviteEvent));
        return;
    }
    TipManager::ShowTip(engine::Localization::Format("label_ui_toast_guild_full_2"));
}

void ClanMainBubble::OnClickQuit() {
    Hide();
    CommonMsgContext context;
    context.Title = engine::Localization::Get("label_ui_guild_manage_leave");
    context.Message = engine::Localization::Get("label_ui_alert_guild_leave");
    context.ConfirmText = engine::Localization::Get("Confirm");
    context.CancelText = engine::Localization::Get("Cancel");
    // The confirmation may be answered after the bubble is gone, so it holds a reference that is
    // tested before use and not a raw this.
    context.OnConfirm = [self = engine::Ref<ClanMainBubble>(this)] {
        if (self) self.Get()->Quit();
    };
    CommonMsgDialog::ShowMessage(std::move(context));
}

void ClanMainBubble::Quit() {
    const std::string id = group.GroupID.value_or("");
    // The count is read from the group database at this moment, not from the copy in group. An
    // owner with a count of 1 leaves, one with a count of 5 gets the toast; for anyone else the
    // count is not even queried.
    if (!isOwner || sk::GroupDB::GetGroupMemberCount(id) == 1) {
        DefaultSocialRequest::QuitGroup(id);
        return;
    }
    TipManager::ShowTip(engine::Localization::Format("label_ui_toast_trans_leader_first"));
}

// ---- ClanInfoPanel ----

ClanInfoPanel::~ClanInfoPanel() { Listen(false); }

// The order matters: RefreshView reads only the fields that LoadData fills.
void ClanInfoPanel::Refresh() {
    LoadData();
    RefreshView();
}

void ClanInfoPanel::OnShown() { Listen(true); }

void ClanInfoPanel::OnHidden() { Listen(false); }

void ClanInfoPanel::Listen(bool on) {
    // Guards against adding the delegates twice or removing them twice, since OnHidden and the
    // destructor may both end the listening.
    if (on == listening_) return;
    listening_ = on;
    sk::Group* groups = Groups();
    if (on) {
        onGroupEx_ = decltype(onGroupEx_)([this](const Core::Model::Social::LocalGroupEx& ex) {
            // This event carries the complete extra record, so it is stored as it comes and only
            // the view is redrawn. Events for other clans are ignored.
            if (ex.GroupID != GroupId) return;
            GroupEx = ex;
            RefreshView();
        });
        onGroupChanged_ = decltype(onGroupChanged_)([this](const std::optional<sk::LocalGroup>& g) {
            // An empty group is ignored, so the panel keeps its last data; closing after the
            // player has left is the hosting dialog's job. For the own clan everything is read
            // again, which also updates the bubble's clan and role.
            if (!g || g->GroupID.value_or("") != GroupId) return;
            LoadData();
            RefreshView();
        });
        SocialInfoCache::events().onGroupInfoChanged.Add(onGroupEx_);
        if (groups) groups->listener->OnGroupInfoChanged.Add(onGroupChanged_);
    } else {
        SocialInfoCache::events().onGroupInfoChanged.Remove(onGroupEx_);
        if (groups) groups->listener->OnGroupInfoChanged.Remove(onGroupChanged_);
    }
}

void ClanInfoPanel::LoadData() {
    // A clan that is not found becomes a default record, so the view shows empty texts and does
    // not keep those of an earlier clan.
    Group = sk::GroupDB::GetJoinedGroup(GroupId).value_or(sk::LocalGroup{});
    GroupEx = SocialInfoCache::GetGroup(GroupId);
    Role = SocialQueries::GetMemberRole(sk::SocialHelper::UserId());
    if (auto* bubble = clanMainBubble.Get()) bubble->Setup(Group, Role);
    RedDotService::Instance().Bind(RedDotPaths::ClanHallManager, nullptr, menuRed.Get());
    RedDotService::Instance().Bind(RedDotPaths::ClanHallApplication, nullptr, appRed.Get());
}

void ClanInfoPanel::RefreshView() {
    // Set again on each redraw, so the introduction cannot be edited in this panel's field.
    if (auto* field = introduceText.Get()) field->interactable = false;
    if (auto* icon = clanIcon.Get()) icon->SetAvatar(Group.FaceURL.value_or(""));
    if (auto* t = clanIDText.Get()) t->text = "ID: " + Group.GroupID.value_or("");
    if (auto* t = clanNameText.Get()) t->text = Group.GroupName.value_or("");
    if (auto* t = clanMemberText.Get())
        t->text = engine::Localization::Get("label_ui_guild_member") + ": " + std::to_string(Group.MemberCount) + "/" +
                  std::to_string(MemberLimit());
    if (auto* field = introduceText.Get()) {
        const std::string intro = Group.Introduction.value_or("");
        // An empty introduction is shown as three dots.
        field->SetText(intro.empty() ? "..." : intro);
    }
    if (auto* t = sumScoreText.Get()) t->text = std::to_string(GroupEx.Prosperity);
}

void ClanInfoPanel::OnIdClick() {
    Com::Vantor::Platform::PlatformAPI::API().CopyToClipboard(Group.GroupID.value_or(""));
}

void ClanInfoPanel::OnEndEditor() {
    social_sdk_ws::GroupInfoForSet set;
    // The message carries the other settings as well as the text, so they are filled from the clan
    // record of the last load.
    set.set_groupid(Group.GroupID.value_or(""));
    set.set_groupname(Group.GroupName.value_or(""));
    set.set_introduction(Group.Introduction.value_or(""));
    set.set_faceurl(Group.FaceURL.value_or(""));
    set.set_grouptype(Group.GroupType);
    set.set_lang(Group.Lang.value_or(""));
    // Set through a nested message, which keeps its presence: a false value is still sent as set
    // and differs from a field left out.
    set.mutable_needverification()->set_value(Group.NeedVerification);
    set.set_notification(introduceText ? introduceText->text() : std::string());
    if (sk::Group* groups = Groups()) groups->SetGroupInfo(set);
}

// ---- ClanMainPanel ----

ClanMainPanel* ClanMainPanel::Build(engine::GameObject& root) {
    // The root may come with a RectTransform already, so it is added only when absent; the
    // children below are new and get theirs from Node.
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<ClanMainPanel>();
    engine::GameObject* infoObject = Node("Info", root);
    auto* info = infoObject->AddComponent<ClanInfoPanel>();
    info->clanIcon = engine::Ref<ClanAvatarFrame>(Node("Icon", *infoObject)->AddComponent<ClanAvatarFrame>());
    info->clanIDText = Label("Id", *infoObject);
    // The id label itself is the button that copies the id.
    ui::MakeButton(*info->clanIDText->GetGameObject(), info, &ClanInfoPanel::OnIdClick);
    info->clanNameText = Label("Name", *infoObject);
    info->clanMemberText = Label("Members", *infoObject);
    info->sumScoreText = Label("Prosperity", *infoObject);
    info->introduceText =
        engine::Ref<engine::ui::InputField>(Node("Introduction", *infoObject)->AddComponent<engine::ui::InputField>());
    info->introduceText->onEndEdit.Add([ref = engine::Ref<ClanInfoPanel>(info)](const std::string&) {
        if (ref) ref.Get()->OnEndEditor();
    });
    info->menuRed = engine::Ref<engine::GameObject>(Node("MenuRed", *infoObject));
    info->appRed = engine::Ref<engine::GameObject>(Node("AppRed", *infoObject));
    engine::GameObject* bubbleObject = Node("Menu", *infoObject);
    auto* bubble = bubbleObject->AddComponent<ClanMainBubble>();
    // Placed under the information object and not inside the menu's body, so it stays visible
    // while the body is hidden.
    ui::AddButton(*infoObject, "MenuBtn", bubble, &ClanMainBubble::OnClickBubble);
    // The menu's body, hidden until the menu button shows it; a tap beside its buttons (on the
    // mask under them) closes it.
    engine::GameObject* menuObject = Node("Panel", *bubbleObject);
    auto* tips = menuObject->AddComponent<TipsBubbleBase>();
    tips->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(menuObject->AddComponent<engine::ui::CanvasGroup>());
    bubble->panelBubble = engine::Ref<TipsBubbleBase>(tips);
    // Added before the menu buttons so that they lie above it and get their own taps.
    ui::AddButton(*menuObject, "Empty", bubble, &ClanMainBubble::OnClickEmpty, {1080, 1920});
    // Returns the entry's whole object, so RefreshButtons can switch button and contents together.
    auto menuButton = [menuObject, ref = engine::Ref<ClanMainBubble>(bubble)](const char* name, void (ClanMainBubble::*click)()) {
        engine::GameObject* go = Node(name, *menuObject);
        go->AddComponent<engine::ui::Button>()->onClick.Add([ref, click] {
            if (ref) (ref.Get()->*click)();
        });
        return engine::Ref<engine::GameObject>(go);
    };
    bubble->applicationBtn = menuButton("Applications", &ClanMainBubble::OnClickApplication);
    bubble->settingBtn = menuButton("Settings", &ClanMainBubble::OnClickSetting);
    bubble->inviteBtn = menuButton("Invite", &ClanMainBubble::OnClickInvite);
    // The returned object is not kept, so no role check ever hides this entry.
    menuButton("Quit", &ClanMainBubble::OnClickQuit);
    bubble->bubblePos = engine::Ref<engine::Transform>(bubbleObject->GetTransform());
    info->clanMainBubble = engine::Ref<ClanMainBubble>(bubble);
    panel->infoPanel = engine::Ref<ClanInfoPanel>(info);
    engine::GameObject* members = Node("Members", root);
    auto* memberPanel = ClanMemberMainPanel::Build(*members);
    panel->memberPanel = engine::Ref<ClanMemberMainPanel>(memberPanel);
    return panel;
}

// Only stores the id; nothing is loaded or redrawn until the halves are shown.
void ClanMainPanel::Init(const std::string& groupId) {
    if (auto* info = infoPanel.Get()) info->GroupId = groupId;
    if (auto* members = memberPanel.Get()) members->GroupId = groupId;
}

void ClanMainPanel::Refresh() {
    if (auto* info = infoPanel.Get()) info->Show();
    if (auto* members = memberPanel.Get()) members->Show();
}

void ClanMainPanel::OnHide() {
    if (auto* info = infoPanel.Get()) info->Hide();
    if (auto* members = memberPanel.Get()) members->Hide();
}
