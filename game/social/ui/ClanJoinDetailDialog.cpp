/*
 * Builds and drives a dialog for one clan. Show takes the clan from the dialog context, draws the
 * cached or passed copy at once and then asks the group service for the full record. The reply
 * comes back through the OnGroupInfoReq delegate, which replaces groupFull and runs RefreshView
 * again. Joining or leaving a clan takes the same redraw path, so the join button follows
 * membership. groupId is the shared key: it has to be set before the tabs are prepared or a reply
 * can be matched.
 */
#include "game/social/ui/ClanJoinDetailDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialQueries.h"
#include "game/app/ConditionService.h"
#include "game/app/LanguagePack.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/social/ui/ClanMemberPanel.h"
#include "model/SocialMail.h"
#include "social/clan/ClanConfig.h"
#include "social/controller/SocialController.h"
#include "social/group/Group.h"
#include "social/group/GroupDB.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::Ref<engine::ui::Text> Label(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Text>(Node(name, parent)->AddComponent<engine::ui::Text>());
}
// Without a clan config the limit is 0, so the member label reads like "12/0" and OnClickJoin
// takes the full branch, as no count is below 0.
int32_t MemberLimit() {
    auto config = SocialQueries::GetClanConfig();
    return config ? config->clanMemberLimit : 0;
}
// Null while the controller has no group service; callers test for it.
sk::Group* Groups() { return sk::SocialController::Instance().group.get(); }
}  // namespace

// ---- ClanDetailTabPanel ----

void ClanDetailTabPanel::Init() {
    if (auto* hub = tabButtonHub.Get()) hub->Init();
}

// The hub counts from 0 and the enum from 1, so Info (1) selects index 0 and Members (2) index 1.
// The hub's contents must therefore stay in enum order.
void ClanDetailTabPanel::SelectTab(ClanDetailTabType tab) {
    auto* hub = tabButtonHub.Get();
    if (!hub) return;
    hub->Select(int32_t(tab) - 1);
    for (size_t i = 0; i < hub->contents.size(); ++i) {
        TabContent* content = hub->contents[i].Get();
        // Pages without a ClanPanelBase are skipped here. The details page is one: it carries a
        // ClanTabJoinDetailView, which has nothing to show or hide by itself.
        ClanPanelBase* panel = content ? content->GetGameObject()->GetComponent<ClanPanelBase>() : nullptr;
        if (!panel) continue;
        // Compares with the index the hub reports after Select, not with the requested tab, so the
        // panels agree with the hub's own state.
        if (int(i) == hub->SelectedIndex()) panel->Show();
        else panel->Hide();
    }
}

// ---- ClanTabJoinDetailView ----

void ClanTabJoinDetailView::SetGroup(const sk::LocalGroup& group) {
    if (auto* t = member.Get()) t->text = std::to_string(group.MemberCount) + "/" + std::to_string(MemberLimit());
    if (auto* t = language.Get()) t->text = LanguagePack::GetLanguageName(group.Lang.value_or(""));
    if (auto* t = condition.Get()) {
        Core::Model::Social::OptionData option;
        // A verification value with no matching option is shown as its bare number rather than
        // left blank.
        t->text = SocialQueries::TryGetVerifyOption(group.NeedVerification, option)
                      ? engine::Localization::Get(option.optionName)
                      : std::to_string(group.NeedVerification);
    }
    if (auto* t = desc.Get()) {
        // A missing introduction and an empty one look the same: both become "...".
        const std::string intro = group.Introduction.value_or("");
        t->text = intro.empty() ? "..." : intro;
    }
}

// ---- ClanJoinDetailDialog ----

ClanJoinDetailDialog* ClanJoinDetailDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<ClanJoinDetailDialog>();
    dialog->clanAvatar = engine::Ref<ClanAvatarFrame>(Node("Avatar", root)->AddComponent<ClanAvatarFrame>());
    dialog->nameText = Label("Name", root);
    dialog->idText = Label("Id", root);
    // The click handlers hold this Ref and test it, so a click that arrives after the dialog is
    // gone does nothing.
    engine::Ref<ClanJoinDetailDialog> self(dialog);
    engine::GameObject* join = Node("Join", root);
    join->AddComponent<engine::ui::Button>()->onClick.Add([self] {
        if (self) self.Get()->OnClickJoin();
    });
    dialog->joinBtn = engine::Ref<engine::GameObject>(join);
    Node("Close", root)->AddComponent<engine::ui::Button>()->onClick.Add([self] {
        if (self) self.Get()->Close();
    });
    auto* tabs = Node("Tabs", root)->AddComponent<ClanDetailTabPanel>();
    auto* hub = tabs->GetGameObject()->AddComponent<TabButtonHub>();
    tabs->tabButtonHub = engine::Ref<TabButtonHub>(hub);
    dialog->tabPanel = engine::Ref<ClanDetailTabPanel>(tabs);
    engine::GameObject* details = Node("Details", root);
    auto* view = details->AddComponent<ClanTabJoinDetailView>();
    view->member = Label("Member", *details);
    view->language = Label("Language", *details);
    view->condition = Label("Condition", *details);
    view->desc = Label("Desc", *details);
    dialog->detailPanel = engine::Ref<ClanTabJoinDetailView>(view);
    engine::GameObject* members = Node("Members", root);
    dialog->memberPanel = engine::Ref<ClanMemberSamplePanel>(ClanMemberSamplePanel::Build(*members));
    // This table and `contents` below are parallel: entry i is the button and page of enum value i
    // + 1, which SelectTab relies on when it subtracts 1.
    const std::pair<const char*, ClanDetailTabType> buttons[] = {{"InfoTab", ClanDetailTabType::Info},
                                                                 {"MembersTab", ClanDetailTabType::Members}};
    engine::GameObject* contents[] = {details, members};
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* content = contents[i];
        engine::GameObject* buttonObject = Node(buttons[i].first, *tabs->GetGameObject());
        auto* button = buttonObject->AddComponent<TabButton>();
        hub->tabs.emplace_back(button);
        // Captures the panel and the tab by value, because the handler runs long after the loop
        // variables and the local table have ended.
        ui::MakeButton(*buttonObject)->onClick.Add([panel = engine::Ref<ClanDetailTabPanel>(tabs), tab = buttons[i].second] {
            if (panel) panel->SelectTab(tab);
        });
        auto* page = content->AddComponent<TabContent>();
        page->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(content->GetOrAddComponent<engine::ui::CanvasGroup>());
        hub->contents.emplace_back(page);
    }
    return dialog;
}

void ClanJoinDetailDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

// Listening starts before Show. Until Show sets groupId, info replies are dropped, and a join or
// leave redraws only the id and the button because groupFull is still null.
ClanJoinDetailDialog::ClanJoinDetailDialog() { Subscribe(true); }

ClanJoinDetailDialog::~ClanJoinDetailDialog() { Subscribe(false); }

// The destructor calls Subscribe(false) too; whichever comes second finds subscribed_ already
// false and returns.
void ClanJoinDetailDialog::OnDestroy() { Subscribe(false); }

// Asking for the current state is a no-op, so a delegate is never added twice. When the service or
// its listener is absent, subscribed_ keeps its value, so it records what was really done.
void ClanJoinDetailDialog::Subscribe(bool on) {
    sk::Group* groups = Groups();
    if (on == subscribed_ || !groups || !groups->listener) return;
    subscribed_ = on;
    auto& listener = *groups->listener;
    if (on) {
        // The delegates capture a bare `this`, so they must be removed before the dialog's memory
        // goes. They are kept as members so that Remove gets the same delegate that Add got.
        onInfo_ = decltype(onInfo_)([this](const std::shared_ptr<sk::LocalGroupFull>& full,
                                           const std::optional<std::vector<sk::LocalGroupMember>>&) {
            // The listener is shared, so replies for other clans arrive here as well. A reply
            // without an id reads as "" and cannot match, since groupId is not empty at that
            // point.
            if (!full || groupId.empty() || full->LocalGroup.GroupID.value_or("") != groupId) return;
            groupFull = full;
            RefreshView();
        });
        onJoined_ = decltype(onJoined_)([this](const sk::LocalGroup& g) {
            if (g.GroupType == kClanGroupType) RefreshView();
        });
        // The group may be absent in this event, so it is tested before its type is read.
        onLeft_ = decltype(onLeft_)([this](const std::optional<sk::LocalGroup>& g) {
            if (g && g->GroupType == kClanGroupType) RefreshView();
        });
        listener.OnGroupInfoReq.Add(onInfo_);
        listener.OnJoinedGroupAdded.Add(onJoined_);
        listener.OnJoinedGroupDeleted.Add(onLeft_);
    } else {
        listener.OnGroupInfoReq.Remove(onInfo_);
        listener.OnJoinedGroupAdded.Remove(onJoined_);
        listener.OnJoinedGroupDeleted.Remove(onLeft_);
    }
}

void ClanJoinDetailDialog::Show() {
    if (!dialogContext) {
        engine::Log::Warning("clan detail: opened without a clan");
        return;
    }
    // Set first: InitTabs hands this id to the member panel, and the info handler compares replies
    // with it.
    groupId = dialogContext->group.GroupID.value_or("");
    groupFull = sk::GroupDB::LoadGroupInfoCache(groupId);
    // On a cache miss a record is made from the context's group alone, so RefreshView has a name,
    // avatar and counts to draw until the reply comes.
    if (!groupFull) {
        groupFull = std::make_shared<sk::LocalGroupFull>();
        groupFull->LocalGroup = dialogContext->group;
    }
    InitTabs();
    RefreshView();
    // Requested last, when the first drawing is done, so the reply updates a finished view. An
    // empty id is not sent.
    if (sk::Group* groups = Groups(); groups && !groupId.empty()) groups->GetGroupInfo(groupId);
}

void ClanJoinDetailDialog::InitTabs() {
    // The member panel gets its id before any tab is selected, so it is already known when
    // SelectTab first calls Show on that panel.
    if (auto* members = memberPanel.Get()) members->GroupId = groupId;
    if (auto* tabs = tabPanel.Get()) {
        tabs->Init();
        tabs->SelectTab(ClanDetailTabType::Info);
    }
}

// The id and the join button do not need groupFull, so they are updated before the null check; the
// rest waits for a record.
void ClanJoinDetailDialog::RefreshView() {
    if (auto* t = idText.Get()) t->text = "ID: " + groupId;
    // Join is offered only with the guild module unlocked and no clan joined.
    if (auto* join = joinBtn.Get())
        join->SetActive(ModuleUnlock::IsModuleUnlocked(ModuleType::Guild) && !SocialQueries::GetJoinedClan());
    if (!groupFull) return;
    if (auto* avatar = clanAvatar.Get()) avatar->SetAvatar(groupFull->LocalGroup.FaceURL.value_or(""));
    if (auto* t = nameText.Get()) t->text = groupFull->LocalGroup.GroupName.value_or("");
    if (auto* view = detailPanel.Get()) view->SetGroup(groupFull->LocalGroup);
}

void ClanJoinDetailDialog::OnClickJoin() {
    if (!groupFull) return;
    // Both sides are widened to 64 bits so that differing integer types compare by value. With a
    // limit of 50, a count of 49 sends the request, while 50 goes on to the "full" tip. The count
    // is the one in groupFull, so it is as fresh as the last reply.
    if (int64_t(groupFull->LocalGroup.MemberCount) < int64_t(MemberLimit())) {
        DefaultSocialRequest::JoinGroup(groupId, "");
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_applied_success"));
        return;
    }
    TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_full"));
}
