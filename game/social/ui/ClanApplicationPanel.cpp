/*
 * Lists the pending applications of one clan and answers them. Init stores the group id,
 * subscribes to the group events and calls Refresh, which drops the rows and builds them again
 * from the local group database. Each later event runs the same Refresh, so rows are never patched
 * in place. A row's answer sends the request and removes that row at once, without waiting for an
 * event.
 */
#include "game/social/ui/ClanApplicationPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialViewModels.h"
#include "game/social/SocialInfoCache.h"
#include "social/controller/SocialController.h"
#include "social/group/Group.h"
#include "social/group/GroupDB.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

ClanApplicationPanel::~ClanApplicationPanel() {
    // The delegates capture a raw `this`, so they must leave the listener before the panel is
    // gone. request_ and handled_ each sit on two events and are removed from both.
    auto& group = sk::SocialController::Instance().group;
    if (!subscribed_ || !group) return;
    group->listener->OnGroupApplicationAdded.Remove(request_);
    group->listener->OnGroupApplicationDeleted.Remove(request_);
    group->listener->OnGroupApplicationAccepted.Remove(handled_);
    group->listener->OnGroupApplicationRejected.Remove(handled_);
    group->listener->OnGroupInfoChanged.Remove(info_);
}

void ClanApplicationPanel::Subscribe() {
    auto& group = sk::SocialController::Instance().group;
    // Repeated Init calls subscribe once. If the group service does not exist yet, subscribed_
    // stays false and the next Init tries again.
    if (subscribed_ || !group) return;
    subscribed_ = true;
    request_ = decltype(request_)([this](const sk::LocalGroupRequest&) { Refresh(); });
    handled_ = decltype(handled_)([this](const sk::LocalAdminGroupRequest&) { Refresh(); });
    info_ = decltype(info_)([this](const std::optional<sk::LocalGroup>& g) {
        if (g && g->GroupType == 2) Refresh();
    });
    group->listener->OnGroupApplicationAdded.Add(request_);
    group->listener->OnGroupApplicationDeleted.Add(request_);
    group->listener->OnGroupApplicationAccepted.Add(handled_);
    group->listener->OnGroupApplicationRejected.Add(handled_);
    group->listener->OnGroupInfoChanged.Add(info_);
}

void ClanApplicationPanel::Init(const std::string& groupId) {
    // Set first, because Refresh queries by groupId_.
    groupId_ = groupId;
    Subscribe();
    Refresh();
}

void ClanApplicationPanel::Refresh() {
    // The count comes from the joined clan, the list below from groupId_; without a joined clan
    // the count shows 0.
    auto clan = SocialQueries::GetJoinedClan();
    if (auto* t = memberCountText.Get())
        t->text = engine::Localization::Get("label_ui_guild_member") + ": " + std::to_string(clan ? clan->MemberCount : 0);
    auto requests = sk::GroupDB::GetAdminGroupApplicationByGroupID(groupId_, true);
    // Stable, so applicants with equal times keep the database order: times 30, 10, 10 become 10,
    // 10, 30 with the two tens in their former order.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const sk::LocalAdminGroupRequest& a, const sk::LocalAdminGroupRequest& b) { return a.ReqTime < b.ReqTime; });
    for (auto& r : rows_)
        if (r) engine::Destroy(r->GetGameObject());
    rows_.clear();
    std::vector<std::string> ids;
    engine::GameObject* parent = contentRect.Get() ? contentRect.Get() : GetGameObject();
    for (const auto& request : requests) {
        auto* row = ApplicationPlayerView::Build(*Node("ApplicationPlayerView", *parent));
        rows_.emplace_back(row);
        // Copied into the callback by value, since `request` belongs to a local list that ends
        // with this call.
        const std::string userId = request.UserID.value_or("");
        ids.push_back(userId);
        row->Bind(FriendViewModels::FromClanRequest(request), [this, row, userId](int32_t result) {
            if (result == 1) DefaultSocialRequest::AcceptGroupApplication(groupId_, userId);
            else DefaultSocialRequest::RefuseGroupApplication(groupId_, userId);
            // Searched by pointer, not by a remembered index, because indexes shift as earlier
            // rows leave.
            for (auto it = rows_.begin(); it != rows_.end(); ++it)
                if (it->Get() == row) {
                    rows_.erase(it);
                    break;
                }
            engine::Destroy(row->GetGameObject());
        });
    }
    if (!ids.empty()) SocialInfoCache::QueryUsers(ids);
    // Set in both directions, so the panel hides again when applications arrive.
    if (auto* e = emptyPanel.Get()) e->SetActive(requests.empty());
}

std::vector<ApplicationPlayerView*> ClanApplicationPanel::Rows() const {
    // The pointers hold only until the next Refresh, which destroys the rows.
    std::vector<ApplicationPlayerView*> out;
    for (const auto& r : rows_)
        if (r) out.push_back(r.Get());
    return out;
}

ClanApplicationPanel* ClanApplicationPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<ClanApplicationPanel>();
    panel->contentRect = engine::Ref<engine::GameObject>(Node("Content", root));
    panel->memberCountText = engine::Ref<engine::ui::Text>(Node("Count", root)->AddComponent<engine::ui::Text>());
    panel->emptyPanel = engine::Ref<engine::GameObject>(Node("Empty", root));
    return panel;
}
