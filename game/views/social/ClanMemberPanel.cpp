/*
 * Lists a clan's members from the local database and opens a bubble of actions for the one
 * clicked. Show subscribes to member events and fills the rows; each event for this clan fills
 * them again. A row's click goes through the panel, which passes the member and the viewer's role
 * to the bubble, and the bubble leads on to the player's info or to a confirmation. Rows are
 * pooled, so hidden ones stay in the pool and shown_ marks how many are in use.
 */
#include "game/views/social/ClanMemberPanel.h"

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/classes2/common/SocialQueries.h"
#include "game/classes2/services/SocialInfoCache.h"
#include "game/classes2/views/ClanManageConfirm.h"
#include "social/clan/ClanManager.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/group/Group.h"
#include "social/group/GroupDB.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
constexpr int32_t kKickPower = 1;
constexpr int32_t kOwnerLevel = 1;
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

// ---- ClanMemberItem ----

void ClanMemberItem::Setup(const sk::LocalUser& user, const Core::Model::Social::LocalUserEx& userEx,
                           const std::optional<sk::LocalGroupRole>& role, std::function<void(ClanMemberItem*)> click) {
    // The role id completes the label key, so id 3 gives "label_ui_guild_permission_3"; without a
    // role the key ends at the underscore.
    if (auto* t = roleText.Get())
        t->text = engine::Localization::Get("label_ui_guild_permission_" + (role ? std::to_string(role->RoleId) : std::string()));
    onClick = std::move(click);
    user_ = user;
    if (auto* t = trophyText.Get()) t->text = std::to_string(userEx.Prosperity);
}

// The player's own row opens the player info instead of the bubble, as does a row without a click
// handler.
void ClanMemberItem::OnClickEvent() {
    if (!sk::SocialHelper::IsSelf(user_.UserID) && onClick) {
        onClick(this);
        return;
    }
    if (openPlayerInfo) openPlayerInfo(user_.UserID);
}

// ---- ClanMemberBubble ----

void ClanMemberBubble::ShowFor(const sk::LocalGroup& group, const sk::LocalUser& member,
                               const std::optional<sk::LocalGroupRole>& viewerRole) {
    // Copies are kept because the buttons act later, when the rows may already show other members.
    group_ = group;
    user_ = member;
    // Both buttons depend on the viewer, not on the member clicked: transfer needs the owner's
    // level, kicking needs the power in the viewer's role.
    if (auto* b = transferBtn.Get()) b->SetActive(SocialQueries::GetMemberRoleLevel(sk::SocialHelper::UserId()) == kOwnerLevel);
    if (auto* b = kickOutBtn.Get()) b->SetActive(viewerRole && sk::ClanManager::HasPower(viewerRole->RolePower, kKickPower));
    if (auto* go = SceneObject()) go->SetActive(true);
}

void ClanMemberBubble::Hide() {
    if (auto* go = SceneObject()) go->SetActive(false);
}

bool ClanMemberBubble::IsShown() const {
    // SceneObject is not callable on a const object, hence the cast; nothing is changed through
    // it.
    auto* go = const_cast<ClanMemberBubble*>(this)->SceneObject();
    return go && go->ActiveSelf();
}

void ClanMemberBubble::OnPlayerInfoClick() {
    Hide();
    if (openPlayerInfo) openPlayerInfo(user_.UserID);
}

void ClanMemberBubble::OnTransferClick() {
    Hide();
    ClanManageConfirm::ConfirmTransferLeader(group_.GroupID.value_or(""), user_);
}

void ClanMemberBubble::OnKickOutClick() {
    Hide();
    ClanManageConfirm::ConfirmKick(group_.GroupID.value_or(""), user_);
}

// ---- ClanMemberMainPanel ----

ClanMemberMainPanel::~ClanMemberMainPanel() { Subscribe(false); }

void ClanMemberMainPanel::Subscribe(bool on) {
    auto& group = sk::SocialController::Instance().group;
    // Repeating the current state does nothing, so the handler is never added twice. Without a
    // group, subscribed_ stays unchanged and a later Show can try again.
    if (on == subscribed_ || !group) return;
    subscribed_ = on;
    if (on) {
        // The handler is kept in a member because the same one must be given to Remove later. It
        // captures this, so the destructor unsubscribes too.
        changed_ = decltype(changed_)([this](const sk::LocalGroupMember& m) { OnMemberChanged(m); });
        group->listener->OnGroupMemberAdded.Add(changed_);
        group->listener->OnGroupMemberDeleted.Add(changed_);
        group->listener->OnGroupMemberChanged.Add(changed_);
    } else {
        group->listener->OnGroupMemberAdded.Remove(changed_);
        group->listener->OnGroupMemberDeleted.Remove(changed_);
        group->listener->OnGroupMemberChanged.Remove(changed_);
    }
}

void ClanMemberMainPanel::Show() {
    Subscribe(true);
    Refresh();
}

void ClanMemberMainPanel::Hide() { Subscribe(false); }

// Rebuilds the whole list from the database instead of patching single rows, so one path serves a
// first showing and every member event.
void ClanMemberMainPanel::Refresh() {
    const auto roles = sk::GroupDB::GetGroupRoleDict(GroupId);
    const auto members = sk::GroupDB::GetGroupMemberListByGroupID(GroupId);
    std::vector<std::string> ids;
    // Without a linked parent the rows go under the panel's own object.
    engine::GameObject* parent = memberParent.Get() ? memberParent.Get() : GetGameObject();
    // The pool only grows: with 5 rows and 3 members two rows are hidden, and a later 7 members
    // add just 2 more.
    while (pool_.size() < members.size()) {
        engine::GameObject* row = Node("ClanMemberItem", *parent);
        auto* item = row->AddComponent<ClanMemberItem>();
        item->roleText = engine::Ref<engine::ui::Text>(Node("Role", *row)->AddComponent<engine::ui::Text>());
        item->trophyText = engine::Ref<engine::ui::Text>(Node("Trophy", *row)->AddComponent<engine::ui::Text>());
        pool_.emplace_back(item);
    }
    shown_ = members.size();
    for (size_t i = 0; i < pool_.size(); ++i) {
        ClanMemberItem* item = pool_[i].Get();
        item->GetGameObject()->SetActive(i < shown_);
        // Spare rows are only hidden; going on would read past the end of members.
        if (i >= shown_) continue;
        const std::string userId = members[i].UserID.value_or("");
        ids.push_back(userId);
        std::optional<sk::LocalGroupRole> role;
        // Roles are found by the member's level; a level without an entry leaves the role empty.
        if (const sk::LocalGroupRole* r = roles.Find(members[i].RoleLevel)) role = *r;
        auto [user, userEx] = SocialInfoCache::GetUser(userId);
        item->openPlayerInfo = openPlayerInfo;
        item->Setup(user, userEx, role, [this](ClanMemberItem* it) { OnClickEvent(it); });
    }
    // The rows are already filled with what GetUser returned; the query then asks for all shown
    // users in one call, and is left out for an empty clan.
    if (!ids.empty()) SocialInfoCache::QueryUsers(ids);
}

void ClanMemberMainPanel::OnMemberChanged(const sk::LocalGroupMember& member) {
    // The listener is shared by all groups, so events of other groups are dropped here.
    if (member.GroupID.value_or("") == GroupId) Refresh();
}

void ClanMemberMainPanel::OnClickEvent(ClanMemberItem* item) {
    // The group is read again at the click, so nothing opens for a clan the player is no longer
    // in.
    auto group = sk::GroupDB::GetJoinedGroup(GroupId);
    if (!group || !item) return;
    if (auto* bubble = memberBubble.Get()) bubble->ShowFor(*group, item->User(), SocialQueries::GetMemberRole(sk::SocialHelper::UserId()));
}

std::vector<ClanMemberItem*> ClanMemberMainPanel::Rows() const {
    std::vector<ClanMemberItem*> out;
    // Rows past shown_ are hidden spares that may still hold an earlier member, so they are left
    // out.
    for (size_t i = 0; i < shown_ && i < pool_.size(); ++i) out.push_back(pool_[i].Get());
    return out;
}

// Builds the panel in code under root: a parent for the rows, and a bubble with its transfer and
// kick objects.
ClanMemberMainPanel* ClanMemberMainPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<ClanMemberMainPanel>();
    panel->memberParent = engine::Ref<engine::GameObject>(Node("Members", root));
    engine::GameObject* bubbleObject = Node("Bubble", root);
    auto* bubble = bubbleObject->AddComponent<ClanMemberBubble>();
    bubble->transferBtn = engine::Ref<engine::GameObject>(Node("Transfer", *bubbleObject));
    bubble->kickOutBtn = engine::Ref<engine::GameObject>(Node("Kick", *bubbleObject));
    // The bubble starts hidden; ShowFor makes it visible once it has a member.
    bubbleObject->SetActive(false);
    panel->memberBubble = engine::Ref<ClanMemberBubble>(bubble);
    return panel;
}
