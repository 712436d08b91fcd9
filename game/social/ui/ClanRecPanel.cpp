/*
 * Shows clans as tappable rows, filled by either a recommendation reply or a name search. Show
 * first subscribes through OnShown and then calls Refresh, which empties the list and asks the
 * group service for recommendations; the answer arrives through the listener delegates. Both kinds
 * of reply end in ShowGroups, so the newest one replaces whatever rows were there. Tapping a row
 * opens the detail dialog with a copy of that clan. Hiding or destroying the panel unsubscribes,
 * which matters because the callbacks hold a plain pointer to it.
 */
#include "game/social/ui/ClanRecPanel.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ui/ClanCreateDialog.h"
#include "game/social/ui/ClanJoinDetailDialog.h"
#include "game/social/SocialQueries.h"
#include "game/app/GameMessageRouter.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/SearchBar.h"
#include "proto/general_proto_msg.pb.h"
#include "social/clan/ClanConfig.h"
#include "social/controller/SocialController.h"
#include "social/group/Group.h"
#include "ui/dialogs/DialogUtil.h"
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
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
sk::Group* Groups() { return sk::SocialController::Instance().group.get(); }
}  // namespace

// ---- GroupRecItem ----

void GroupRecItem::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>();
        auto* item = root.AddComponent<GroupRecItem>();
        item->icon = engine::Ref<ClanAvatarFrame>(Node("Icon", root)->AddComponent<ClanAvatarFrame>());
        item->nameText = Label("Name", root);
        item->memberCountText = Label("Members", root);
        ui::MakeButton(root, item, &GroupRecItem::OnClickItem);
    });
}

// Absent optional fields become empty text. A clan without a name is shown by its id, such as "ID:
// 77", and 12 members with a limit of 50 read "12/50"; while no clan config is available the limit
// reads 0.
void GroupRecItem::SetGroup(const sk::LocalGroup& group) {
    if (auto* i = icon.Get()) i->SetAvatar(group.FaceURL.value_or(""));
    const std::string name = group.GroupName.value_or("");
    if (auto* t = nameText.Get()) t->text = name.empty() ? "ID: " + group.GroupID.value_or("") : name;
    auto config = SocialQueries::GetClanConfig();
    if (auto* t = memberCountText.Get())
        t->text = std::to_string(group.MemberCount) + "/" + std::to_string(config ? config->clanMemberLimit : 0);
}

void GroupRecItem::OnClickItem() {
    if (ClickAction) ClickAction();
}

// ---- GroupRecPanel ----

void GroupRecPanel::Refresh() {
    // Both calls are virtual: in ClanRecPanel the first turns the loading object off and the
    // second turns it on again, so this order leaves it visible while the request is pending.
    ShowGroups({});
    RequestGroups();
}

void GroupRecPanel::ShowGroups(const std::vector<sk::LocalGroup>& groups) {
    engine::GameObject* parent = recTeamParent.Get();
    if (parent) {
        engine::Transform* t = parent->GetTransform();
        // DestroyImmediate takes the child out at once and the later ones move down by one.
        // Counting from the last index to 0 keeps the remaining indices valid; counting up would
        // skip rows.
        for (int i = t->ChildCount() - 1; i >= 0; --i) engine::DestroyImmediate(t->GetChild(i)->GetGameObject());
    }
    if (groups.empty()) {
        SetActive(noResult, true);
        return;
    }
    SetActive(noResult, false);
    if (!parent) return;
    if (!recItemPrefab.IsValid()) {
        engine::Log::Warning("clan recommendations: no row template");
        return;
    }
    for (const sk::LocalGroup& group : groups) {
        engine::GameObject* row = engine::Instantiate(recItemPrefab, parent->GetTransform());
        auto* item = row ? row->GetComponent<GroupRecItem>() : nullptr;
        if (!item) continue;
        item->SetGroup(group);
        // The clan is captured by value, since the list passed in belongs to the reply and the tap
        // comes after it.
        item->ClickAction = [this, group] { OnClickItem(group); };
    }
}

std::vector<GroupRecItem*> GroupRecPanel::Rows() const {
    std::vector<GroupRecItem*> out;
    if (auto* parent = recTeamParent.Get()) {
        engine::Transform* t = parent->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i)
            if (auto* item = t->GetChild(i)->GetGameObject()->GetComponent<GroupRecItem>()) out.push_back(item);
    }
    return out;
}

// ---- ClanRecPanel ----

ClanRecPanel* ClanRecPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<ClanRecPanel>();
    engine::GameObject* bar = Node("SearchBar", root);
    auto* field = Node("Input", *bar)->AddComponent<engine::ui::InputField>();
    auto* search = bar->AddComponent<SearchBar>();
    search->inputGuildNameField = engine::Ref<engine::ui::InputField>(field);
    engine::GameObject* placeholder = Node("Placeholder", *bar);
    search->inputPlaceHolder = engine::Ref<engine::GameObject>(placeholder);
    search->placeholderText = engine::Ref<engine::ui::Text>(placeholder->AddComponent<engine::ui::Text>());
    engine::ui::Button* cancel = ui::AddButton(*bar, "Cancel");
    engine::Ref<engine::ui::InputField> typed(field);
    cancel->onClick.Add([typed] {
        if (auto* f = typed.Get()) f->SetText("");
    });
    search->cancelSearchButton = engine::Ref<engine::GameObject>(cancel->GetGameObject());
    search->searchButton = engine::Ref<engine::GameObject>(ui::AddButton(*bar, "Search", search, &SearchBar::OnSearchClick)->GetGameObject());
    panel->searchBar = engine::Ref<SearchBar>(search);
    panel->recTeamParent = engine::Ref<engine::GameObject>(Node("Rows", root));
    if (!engine::Template::IsRegistered(GroupRecItem::kTemplate)) GroupRecItem::RegisterTemplate();
    panel->recItemPrefab = engine::Template::Get(GroupRecItem::kTemplate);
    panel->noResult = engine::Ref<engine::GameObject>(Node("NoResult", root));
    panel->loadingObj = engine::Ref<engine::GameObject>(Node("Loading", root));
    ui::AddButton(root, "Refresh", panel, &ClanRecPanel::OnClickRefresh);
    ui::AddButton(root, "Create", panel, &ClanRecPanel::OnClickCreate);
    ui::AddButton(root, "AutoJoin", panel, &ClanRecPanel::OnClickAutoJoin);
    // Last, because Init reads searchBar and loadingObj, which are empty until the lines above set
    // them.
    panel->Init();
    return panel;
}

// Covers a panel destroyed while still listening; after a normal hide the flag makes this a no-op.
ClanRecPanel::~ClanRecPanel() { Listen(false); }

void ClanRecPanel::Init() {
    if (auto* bar = searchBar.Get()) {
        bar->Init(engine::Localization::Get("label_ui_input_guild_search_tip"));
        bar->OnSearch = [this](const std::string& text) { SearchByName(text); };
        bar->OnSearchCleared = [this] { ClearSearch(); };
    }
    SetActive(loadingObj, true);
}

void ClanRecPanel::Refresh() {
    GroupRecPanel::Refresh();
    if (auto* bar = searchBar.Get()) bar->ClearText();
    // The base class cleared the list through ShowGroups, which switched the no-result object on;
    // it has to go off again, as there is no answer to report yet.
    SetActive(noResult, false);
}

void ClanRecPanel::RequestGroups() {
    SetActive(loadingObj, true);
    if (sk::Group* groups = Groups()) groups->GetClanRecommend();
}

// An empty list counts as an answer too: loading ends and the base class shows the no-result
// object.
void ClanRecPanel::ShowGroups(const std::vector<sk::LocalGroup>& groups) {
    SetActive(loadingObj, false);
    GroupRecPanel::ShowGroups(groups);
}

void ClanRecPanel::OnClickItem(const sk::LocalGroup& group) {
    auto context = std::make_shared<ClanDetailContext>();
    // The context owns its copy of the clan, so it does not depend on the tapped row, which a
    // later reply may destroy.
    context->group = group;
    ClanJoinDetailDialog::RegisterTemplate();
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kStack, kDetailDialog);
}

void ClanRecPanel::OnShown() { Listen(true); }

void ClanRecPanel::OnHidden() { Listen(false); }

void ClanRecPanel::Listen(bool on) {
    // Repeated calls with the same state are dropped; otherwise a second Listen(true) would
    // replace the stored delegates and the first ones could no longer be removed.
    if (on == listening_) return;
    sk::Group* groups = Groups();
    if (on) {
        // Kept in a field because Remove in the other branch must be given the same delegate that
        // was added.
        onRecommend_ = decltype(onRecommend_)([this](const std::vector<sk::LocalGroup>& list) { ShowGroups(list); });
        onSearch_ = decltype(onSearch_)(
            [this](int32_t kind, const std::vector<sk::LocalGroup>& list) { OnSearchResult(kind, list); });
        if (groups) {
            groups->listener->OnGroupClanRecommendResp.Add(onRecommend_);
            groups->listener->OnGroupSearchResp.Add(onSearch_);
        }
        autoJoinSubscription_ = GameMessageRouter::Instance().Subscribe(
            kAutoJoinEvent, [this](const ws_proto::GeneralMsgData& m) { OnAutoJoinReply(m); });
    } else {
        if (groups) {
            groups->listener->OnGroupClanRecommendResp.Remove(onRecommend_);
            groups->listener->OnGroupSearchResp.Remove(onSearch_);
        }
        GameMessageRouter::Instance().Unsubscribe(kAutoJoinEvent, autoJoinSubscription_);
    }
    listening_ = on;
}

void ClanRecPanel::OnClickCreate() {
    ClanCreateDialog::RegisterTemplate();
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, kCreateDialog);
}

void ClanRecPanel::OnClickAutoJoin() { DefaultSocialRequest::AutoJoinGroup(); }

void ClanRecPanel::SearchByName(const std::string& text) {
    SetActive(loadingObj, true);
    if (sk::Group* groups = Groups()) groups->SearchGroup(text, kClanSearch);
}

void ClanRecPanel::OnSearchResult(int32_t kind, const std::vector<sk::LocalGroup>& groups) {
    // The search event carries a kind, and results of another kind must not replace the clan rows.
    if (kind != kClanSearch) return;
    ShowGroups(groups);
    SetActive(loadingObj, false);
}

// Clearing the text alone would leave the found clans on screen, so the recommendations are asked
// for again. The refresh button takes this path too, and the old rows stay until the reply
// arrives.
void ClanRecPanel::ClearSearch() {
    if (auto* bar = searchBar.Get()) bar->ClearText();
    RequestGroups();
}

// Only the one failure code leads to a tip; a success or another error passes without a message
// here.
void ClanRecPanel::OnAutoJoinReply(const ws_proto::GeneralMsgData& reply) {
    if (reply.errcode() == kAutoJoinFailed) TipManager::ShowTip(engine::Localization::Get("label_ui_guild_auto_join_fail"));
}

// ---- ClanHallOutside ----

void ClanHallOutside::Refresh() {
    // Show on a panel already shown keeps its subscriptions and just refreshes it, so repeated
    // calls here add no second listener.
    if (auto* panel = clanRecPanel.Get()) panel->Show();
}

void ClanHallOutside::OnHide() {
    if (auto* panel = clanRecPanel.Get()) panel->Hide();
}

void ClanHallOutside::OnClickCreate() {
    ClanCreateDialog::RegisterTemplate();
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, ClanRecPanel::kCreateDialog);
}
