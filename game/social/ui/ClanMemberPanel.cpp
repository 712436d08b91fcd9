/*
 * Shows clan members as pooled rows, once for the player's own clan and once as a sample of a clan
 * received in a group info reply. A shared base turns a role table and a member list into rows,
 * taking the user data from the social cache, and routes row clicks back to the panel. The own
 * clan's panel reads its list from the group database, redraws it on member events and opens an
 * action bubble on a click. The sample panel keeps the list of the last matching reply and opens
 * the player info dialog instead.
 */
#include "game/social/ui/ClanMemberPanel.h"

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/UiItemPool.h"
#include "game/social/SocialQueries.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/social/SocialInfoCache.h"
#include "game/social/ClanManageConfirm.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "social/clan/ClanManager.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/group/Group.h"
#include "social/group/GroupDB.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
// A bit position for HasPower: a role power of 2 (binary 10) allows kicking, a power of 1 does
// not. kOwnerLevel has the same value but is a role level, compared for equality.
constexpr int32_t kKickPower = 1;
constexpr int32_t kOwnerLevel = 1;
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::Ref<engine::ui::Text> Label(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Text>(Node(name, parent)->AddComponent<engine::ui::Text>());
}
// Shared by the bubble's info button and the sample panel's row click, so both open the same
// dialog with nothing but the user id.
void ShowPlayerInfo(const std::string& userId) {
    auto context = std::make_shared<PlayerInfoContext>();
    context->UserId = userId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, PlayerView::kInfoDialog);
}
sk::Group* Groups() { return sk::SocialController::Instance().group.get(); }
}  // namespace

// ---- ClanMemberItem ----

engine::Transform* ClanMemberItem::HeadTransform() {
    // The bubble is placed at this transform; a row without a head falls back to its own, so it
    // can still be clicked.
    if (auto* head = userHead.Get()) return head->GetTransform();
    return GetTransform();
}

void ClanMemberItem::Setup(const LocalUser& user, const LocalUserEx& userEx, const std::optional<sk::LocalGroupRole>& role,
                           std::function<void(ClanMemberItem*)> click) {
    // The role id completes the text key: role 3 gives "label_ui_guild_permission_3". Without a
    // role the key ends at the underscore.
    if (auto* t = roleText.Get())
        t->text = engine::Localization::Get("label_ui_guild_permission_" + (role ? std::to_string(role->RoleId) : std::string()));
    // Replaced on every Setup, because a pooled row may be filled again for another member.
    onClick = std::move(click);
    SetUser(user, userEx);
}

void ClanMemberItem::SetUser(const LocalUser& user, const LocalUserEx& userEx) {
    PlayerView::SetUser(user, userEx);
    if (auto* t = trophyText.Get()) t->text = std::to_string(userEx.Prosperity);
    if (auto* s = stage.Get()) {
        const auto* cfg = ProsperityLookup::GetStage(int32_t(userEx.Prosperity));
        // This shared_ptr points at one stage entry but shares ownership of the whole
        // configuration, so the entry stays valid while the widget holds it. When no stage matches
        // the prosperity, the widget gets null.
        s->SetStage(cfg ? std::shared_ptr<const StageDisplay::StageCfg>(ProsperityLookup::GetConfig(), cfg) : nullptr);
    }
}

void ClanMemberItem::OnClickEvent() {
    // Only another player's row goes to the panel's callback. The player's own row, or a row
    // without a callback, takes the base class's click behaviour, so the bubble with transfer and
    // kick does not open on oneself.
    if (!sk::SocialHelper::IsSelf(User().UserID) && onClick) {
        onClick(this);
        return;
    }
    PlayerView::OnClickEvent();
}

ClanMemberItem* ClanMemberItem::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* item = root.AddComponent<ClanMemberItem>();
    item->userHead = engine::Ref<PlayerHeadItem>(Node("UserHead", root)->AddComponent<PlayerHeadItem>());
    auto* name = Node("Name", root)->AddComponent<UserNameText>();
    // The text component sits on the same object as UserNameText and has to be linked by hand, as
    // nothing else here connects them.
    name->nameText = engine::Ref<engine::ui::Text>(name->GetGameObject()->AddComponent<engine::ui::Text>());
    item->userName = engine::Ref<UserNameText>(name);
    item->roleText = Label("Role", root);
    item->trophyText = Label("Trophy", root);
    item->stage = engine::Ref<StageDisplayItem>(Node("Stage", root)->AddComponent<StageDisplayItem>());
    ui::MakeButton(root, item, &PlayerView::OnClickEvent);
    return item;
}

void ClanMemberItem::RegisterTemplate() {
    // The test lets ShowMembers call this freely and leaves a template already registered under
    // the name in place.
    if (!engine::Template::IsRegistered(kTemplate))
        engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

// ---- ClanMemberBubble ----

void ClanMemberBubble::ShowFor(engine::Vector3 position, const sk::LocalGroup& group, const sk::LocalUser& member,
                               const std::optional<sk::LocalGroupRole>& viewerRole) {
    // Copies, because the button clicks come later, when the row may already show someone else.
    group_ = group;
    user_ = member;
    // Both buttons depend on the viewer, not on the member clicked: transfer needs the viewer to
    // be the owner by role level, kick needs the power bit. A viewer without a role gets no kick
    // button. They are set before the bubble is shown.
    if (auto* b = transferBtn.Get()) b->SetActive(SocialQueries::GetMemberRoleLevel(sk::SocialHelper::UserId()) == kOwnerLevel);
    if (auto* b = kickOutBtn.Get()) b->SetActive(viewerRole && sk::ClanManager::HasPower(viewerRole->RolePower, kKickPower));
    ShowTips(position);
}

void ClanMemberBubble::OnPlayerInfoClick() {
    HideTips();
    ShowPlayerInfo(user_.UserID);
}

void ClanMemberBubble::OnTransferClick() {
    HideTips();
    // Nothing is changed here; the transfer goes through its confirmation, as the kick does below.
    ClanManageConfirm::ConfirmTransferLeader(group_.GroupID.value_or(""), user_);
}

void ClanMemberBubble::OnKickOutClick() {
    HideTips();
    ClanManageConfirm::ConfirmKick(group_.GroupID.value_or(""), user_);
}

// ---- ClanMemberPanel ----

ClanMemberPanel::ClanMemberPanel() = default;

// The derived panel is already destroyed at this point, so the call names the base version
// outright. It must run, as the delegate captures a raw this.
ClanMemberPanel::~ClanMemberPanel() { ClanMemberPanel::StopListening(); }

void ClanMemberPanel::StartListening() {
    sk::Group* group = Groups();
    // listening_ is set only once a listener exists, so a call that came too early can be repeated
    // later.
    if (listening_ || !group || !group->listener) return;
    listening_ = true;
    // One delegate serves all three events, since an added, deleted or changed member is handled
    // alike by OnMemberChanged.
    changed_ = decltype(changed_)([this](const sk::LocalGroupMember& m) { OnMemberChanged(m); });
    group->listener->OnGroupMemberAdded.Add(changed_);
    group->listener->OnGroupMemberDeleted.Add(changed_);
    group->listener->OnGroupMemberChanged.Add(changed_);
}

void ClanMemberPanel::StopListening() {
    sk::Group* group = Groups();
    if (!listening_) return;
    // Cleared before the listener is tested: if the group module is already gone, there is nothing
    // left to remove and the panel still counts as not listening.
    listening_ = false;
    if (!group || !group->listener) return;
    group->listener->OnGroupMemberAdded.Remove(changed_);
    group->listener->OnGroupMemberDeleted.Remove(changed_);
    group->listener->OnGroupMemberChanged.Remove(changed_);
}

void ClanMemberPanel::ShowMembers(const RoleTable& roles, const std::vector<sk::LocalGroupMember>& members) {
    std::vector<std::string> ids;
    ids.reserve(members.size());
    // A member without an id gets an empty string and is not skipped, because ids, members and
    // rows are matched by the same index below.
    for (const auto& m : members) ids.push_back(m.UserID.value_or(""));
    // All users are asked for in one query before the rows read the cache one by one.
    if (!ids.empty()) SocialInfoCache::QueryUsers(ids);
    // The pool is made on first use and then kept, so a memberTemplate set after that has no
    // effect.
    if (!itemPool) {
        if (memberTemplate == ClanMemberItem::kTemplate) ClanMemberItem::RegisterTemplate();
        // Only the built-in row template can be registered on demand; any other must be registered
        // beforehand. On failure no pool is made, so the next call tries again.
        if (!engine::Template::IsRegistered(memberTemplate)) {
            engine::Log::Error("clan members: no row template " + memberTemplate);
            return;
        }
        itemPool = std::make_unique<UiItemPool<ClanMemberItem>>(engine::Template::Get(memberTemplate));
    }
    // Without a separate parent the rows are placed directly under the panel.
    engine::GameObject* parent = memberParent.Get() ? memberParent.Get() : GetGameObject();
    const std::vector<ClanMemberItem*> rows = itemPool->TakeMany(members.size(), parent->GetTransform());
    for (size_t i = 0; i < rows.size(); ++i) {
        ClanMemberItem* item = rows[i];
        if (!item) continue;
        std::optional<sk::LocalGroupRole> role;
        // The member's role level is the key into the table, so level 3 finds the role stored
        // under 3. If none is found the role stays empty and the row is still shown.
        if (const sk::LocalGroupRole* r = roles.Find(members[i].RoleLevel)) role = *r;
        auto [user, userEx] = SocialInfoCache::GetUser(ids[i]);
        // The row calls back into the panel, whose subclass decides what a click does.
        item->Setup(user, userEx, role, [this](ClanMemberItem* it) { OnClickEvent(it); });
    }
}

std::vector<ClanMemberItem*> ClanMemberPanel::Rows() const {
    return itemPool ? itemPool->Taken() : std::vector<ClanMemberItem*>{};
}

// ---- ClanMemberMainPanel ----

void ClanMemberMainPanel::Refresh() {
    // Reads roles and members afresh from the database, so each member event for this clan fills
    // the whole list again.
    ShowMembers(sk::GroupDB::GetGroupRoleDict(GroupId), sk::GroupDB::GetGroupMemberListByGroupID(GroupId));
}

void ClanMemberMainPanel::OnMemberChanged(const sk::LocalGroupMember& member) {
    if (member.GroupID.value_or("") == GroupId) Refresh();
}

void ClanMemberMainPanel::OnClickEvent(ClanMemberItem* item) {
    // Looked up at the click, not kept from the last refresh; if the clan is no longer among the
    // joined ones, no bubble opens.
    auto group = sk::GroupDB::GetJoinedGroup(GroupId);
    auto* bubble = memberBubble.Get();
    if (!group || !item || !bubble) return;
    // Has to be set before ShowFor, which ends by showing the bubble at the given position.
    bubble->offset = bubbleOffset;
    bubble->ShowFor(item->HeadTransform()->Position(), *group, item->User(),
                    SocialQueries::GetMemberRole(sk::SocialHelper::UserId()));
}

ClanMemberMainPanel* ClanMemberMainPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<ClanMemberMainPanel>();
    panel->memberParent = engine::Ref<engine::GameObject>(Node("Members", root));
    engine::GameObject* bubbleObject = Node("Bubble", root);
    auto* bubble = bubbleObject->AddComponent<ClanMemberBubble>();
    ui::AddButton(*bubbleObject, "PlayerInfo", bubble, &ClanMemberBubble::OnPlayerInfoClick);
    // Transfer and kick are kept because ShowFor switches them by role; the player info button
    // above is offered to everyone and needs no reference.
    bubble->transferBtn =
        engine::Ref<engine::GameObject>(ui::AddButton(*bubbleObject, "Transfer", bubble, &ClanMemberBubble::OnTransferClick)->GetGameObject());
    bubble->kickOutBtn =
        engine::Ref<engine::GameObject>(ui::AddButton(*bubbleObject, "Kick", bubble, &ClanMemberBubble::OnKickOutClick)->GetGameObject());
    panel->memberBubble = engine::Ref<ClanMemberBubble>(bubble);
    return panel;
}

// ---- ClanMemberSamplePanel ----

ClanMemberSamplePanel::ClanMemberSamplePanel() {
    // Subscribes at construction and not when shown, so a reply that arrives while the panel is
    // hidden is still stored.
    sk::Group* group = Groups();
    if (!group || !group->listener) return;
    onInfo_ = decltype(onInfo_)([this](const std::shared_ptr<sk::LocalGroupFull>& full,
                                       const std::optional<std::vector<sk::LocalGroupMember>>& list) { OnGroupInfo(full, list); });
    group->listener->OnGroupInfoReq.Add(onInfo_);
    subscribed_ = true;
}

ClanMemberSamplePanel::~ClanMemberSamplePanel() { Unsubscribe(); }

void ClanMemberSamplePanel::OnDestroy() {
    ClanMemberPanel::OnDestroy();
    // The destructor calls this too; subscribed_ makes the second call do nothing.
    Unsubscribe();
}

void ClanMemberSamplePanel::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (sk::Group* group = Groups(); group && group->listener) group->listener->OnGroupInfoReq.Remove(onInfo_);
}

void ClanMemberSamplePanel::OnGroupInfo(const std::shared_ptr<sk::LocalGroupFull>& full,
                                        const std::optional<std::vector<sk::LocalGroupMember>>& list) {
    if (auto* loading = loadingPanel.Get()) loading->SetActive(false);
    // The test for an empty GroupId is needed because a reply without an id also reads as an empty
    // string and would otherwise match a panel that has no clan set.
    if (!full || full->LocalGroup.GroupID.value_or("") != GroupId || GroupId.empty()) return;
    // Stored even while hidden, so that Refresh can draw it later. A missing list counts as an
    // empty one.
    members = list.value_or(std::vector<sk::LocalGroupMember>{});
    if (shown()) ShowMembersOf(*full, members);
}

void ClanMemberSamplePanel::Refresh() {
    // Before the first matching reply there is nothing to draw. After it, the roles come from the
    // cached group info, and without that the rows stay as they are.
    if (members.empty()) return;
    if (auto cached = sk::GroupDB::LoadGroupInfoCache(GroupId)) ShowMembersOf(*cached, members);
}

void ClanMemberSamplePanel::OnMemberChanged(const sk::LocalGroupMember& member) {
    if (member.GroupID.value_or("") == GroupId) Refresh();
}

void ClanMemberSamplePanel::ShowMembersOf(const sk::LocalGroupFull& full, const std::vector<sk::LocalGroupMember>& list) {
    RoleTable roles;
    // Keyed by role id, since ShowMembers looks roles up by the member's level. If an id occurs
    // twice, the later entry wins.
    for (const auto& role : full.GroupRoleList) roles[role.RoleId] = role;
    ShowMembers(roles, list);
    if (auto* loading = loadingPanel.Get()) loading->SetActive(false);
    // The number is the length of the list received, so 12 entries give the localized label
    // followed by ": 12".
    if (auto* t = memberNum.Get())
        t->text = engine::Format("{0}: {1}", engine::Localization::Get("label_ui_guild_member"), list.size());
}

void ClanMemberSamplePanel::OnClickEvent(ClanMemberItem* item) {
    // The sample offers no clan actions, which is why Build below makes no bubble for it.
    if (item) ShowPlayerInfo(item->User().UserID);
}

ClanMemberSamplePanel* ClanMemberSamplePanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<ClanMemberSamplePanel>();
    panel->memberNum = Label("MemberNum", root);
    panel->memberParent = engine::Ref<engine::GameObject>(Node("Members", root));
    panel->loadingPanel = engine::Ref<engine::GameObject>(Node("Loading", root));
    return panel;
}
