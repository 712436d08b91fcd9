/*
 * Lists pending friend requests as rows that the player can accept or reject one by one or all
 * together. Init connects to the friend service and fills the rows from the stored requests; after
 * that the service's added and deleted events keep them current. Rows are pooled: the first
 * active_ entries of pool_ are the visible ones and the rest are hidden and free for reuse, a rule
 * that AddItem, ReleaseItem and HandleAll keep. An answer goes to the service and its row is
 * hidden at once, without waiting for a reply.
 */
#include "game/social/ui/FriendApplicationPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialViewModels.h"
#include "game/social/SocialInfoCache.h"
#include "game/kit/ui/SocialWidgets.h"
#include "social/clan/ClanConfig.h"
#include "social/controller/SocialController.h"
#include "social/friend/LocalFriend.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

ApplicationPlayerView* ApplicationPlayerView::Build(engine::GameObject& root) {
    auto* row = root.AddComponent<ApplicationPlayerView>();
    auto* player = Node("Player", root)->AddComponent<PlayerView>();
    auto* name = Node("Name", *player->GetGameObject())->AddComponent<UserNameText>();
    name->nameText = engine::Ref<engine::ui::Text>(name->GetGameObject()->AddComponent<engine::ui::Text>());
    player->userName = engine::Ref<UserNameText>(name);
    player->userOnlineState =
        engine::Ref<UserOnlineState>(Node("Online", *player->GetGameObject())->AddComponent<UserOnlineState>());
    row->playerView = engine::Ref<PlayerView>(player);
    // The player part gets its own button, so a tap there goes to PlayerView and leaves Accept and
    // Reject to the row.
    ui::MakeButton(*player->GetGameObject(), player, &PlayerView::OnClickEvent);
    ui::AddButton(root, "Accept", row, &ApplicationPlayerView::OnClickAccept);
    ui::AddButton(root, "Reject", row, &ApplicationPlayerView::OnClickReject);
    return row;
}

void ApplicationPlayerView::Bind(const ApplicationPlayerViewModel& model, std::function<void(int32_t)> onHandle) {
    model_ = model;
    onHandle_ = std::move(onHandle);
    if (auto* player = playerView.Get()) player->SetUser(model_.FromUser, model_.FromUserEx);
}

const PlayerView::LocalUser& ApplicationPlayerView::User() const {
    if (auto* player = playerView.Get()) return player->User();
    return model_.FromUser;
}

void ApplicationPlayerView::Handle(int32_t result) {
    if (onHandle_) onHandle_(result);
}

FriendApplicationPanel::~FriendApplicationPanel() { Unsubscribe(); }

void FriendApplicationPanel::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (friend_ && friend_->listener) {
        friend_->listener->OnApplicationAdded.Remove(added_);
        friend_->listener->OnApplicationDeleted.Remove(deleted_);
        friend_->listener->OnFriendAdded.Remove(friendsChanged_);
        friend_->listener->OnFriendDeleted.Remove(friendsChanged_);
    }
    if (auto& d = sk::SocialController::Instance().SocialSdkMsgDispatcher_) d->OnReceiveMsg.Remove(onMessage_);
}

void FriendApplicationPanel::Init(std::shared_ptr<sk::Friend> friendService) {
    // Must come before friend_ is replaced, since Unsubscribe removes the delegates from the
    // service that friend_ still points to. The same service passed again keeps its subscription
    // and only rebuilds the rows.
    if (friendService != friend_) Unsubscribe();
    friend_ = std::move(friendService);
    // Without a service or listener subscribed_ stays false, so a later Init can try again.
    if (!subscribed_ && friend_ && friend_->listener) {
        subscribed_ = true;
        added_ = decltype(added_)([this](const sk::LocalFriendRequest& r) { OnApplicationAdded(r); });
        deleted_ = decltype(deleted_)([this](const sk::LocalFriendRequest& r) { OnApplicationDeleted(r); });
        friendsChanged_ = decltype(friendsChanged_)([this](const sk::LocalFriend&) { RefreshCount(); });
        onMessage_ = decltype(onMessage_)([](const social_sdk_ws::GeneralMsgData& m) { OnFriendResponse(&m); });
        friend_->listener->OnApplicationAdded.Add(added_);
        friend_->listener->OnApplicationDeleted.Add(deleted_);
        friend_->listener->OnFriendAdded.Add(friendsChanged_);
        friend_->listener->OnFriendDeleted.Add(friendsChanged_);
        if (auto& d = sk::SocialController::Instance().SocialSdkMsgDispatcher_) d->OnReceiveMsg.Add(onMessage_);
    }
    const auto requests = sk::FriendDB::GetActiveApplicationList();
    for (auto& r : pool_)
        if (r) r->GetGameObject()->SetActive(false);
    active_ = 0;
    std::vector<std::string> ids;
    for (const auto& request : requests) {
        Bind(AddItem(), request);
        ids.push_back(request.FromUserID);
    }
    if (!ids.empty()) SocialInfoCache::QueryUsers(ids);
    RefreshCount();
}

// With 3 rows pooled and 2 active, the call reuses pool_[2] and active_ becomes 3; the next one
// finds no free row and builds a fourth. A reused row still carries its previous request, so the
// caller has to bind it.
ApplicationPlayerView* FriendApplicationPanel::AddItem() {
    if (active_ == pool_.size()) {
        engine::GameObject* parent = content.Get() ? content.Get() : GetGameObject();
        pool_.emplace_back(ApplicationPlayerView::Build(*Node("ApplicationPlayerView", *parent)));
    }
    ApplicationPlayerView* row = pool_[active_++].Get();
    row->GetGameObject()->SetActive(true);
    return row;
}

// Only the active part is searched, so releasing a row twice in a row changes nothing. Releasing B
// from A, B, C, D with active_ at 4 gives A, C, D, B with active_ at 3, and B is the next row
// AddItem hands out.
void FriendApplicationPanel::ReleaseItem(ApplicationPlayerView* row) {
    auto it = std::find_if(pool_.begin(), pool_.begin() + std::ptrdiff_t(active_),
                           [row](const engine::Ref<ApplicationPlayerView>& r) { return r.Get() == row; });
    if (it == pool_.begin() + std::ptrdiff_t(active_)) return;
    row->GetGameObject()->SetActive(false);
    // Behind the active ones, order kept.
    std::rotate(it, it + 1, pool_.begin() + std::ptrdiff_t(active_));
    --active_;
}

void FriendApplicationPanel::Bind(ApplicationPlayerView* row, const sk::LocalFriendRequest& request) {
    row->Bind(FriendViewModels::FromFriendRequest(request), [this, row](int32_t result) {
        // Should the service report the deletion while this call is still running,
        // OnApplicationDeleted releases the row first and the release below finds nothing to do.
        if (friend_) friend_->OptFriendApplication(row->Model().FromUser.UserID, result);
        ReleaseItem(row);
        RefreshCount();
    });
}

// One service call answers the whole set. The rows become free together, so their order in the
// pool does not matter and no rotation is needed.
void FriendApplicationPanel::HandleAll(int32_t result) {
    if (active_ < 1) return;
    if (friend_) friend_->OptAllFriendApplication(result);
    for (size_t i = 0; i < active_; ++i) pool_[i]->GetGameObject()->SetActive(false);
    active_ = 0;
    RefreshCount();
}

// Matches on the sender, which relies on the view model carrying the request's FromUserID in
// FromUser.UserID.
ApplicationPlayerView* FriendApplicationPanel::FindView(const std::string& userId) const {
    for (size_t i = 0; i < active_; ++i)
        if (pool_[i] && pool_[i]->Model().FromUser.UserID == userId) return pool_[i].Get();
    return nullptr;
}

// A second request from a sender who already has a row leaves that row as it is, though the
// sender's info is queried again.
void FriendApplicationPanel::OnApplicationAdded(const sk::LocalFriendRequest& request) {
    if (!FindView(request.FromUserID)) Bind(AddItem(), request);
    SocialInfoCache::QueryUser(request.FromUserID);
    RefreshCount();
}

void FriendApplicationPanel::OnApplicationDeleted(const sk::LocalFriendRequest& request) {
    if (auto* row = FindView(request.FromUserID)) ReleaseItem(row);
    RefreshCount();
}

// Messages of other events are dropped by name. Just two error codes raise a tip; other codes pass
// silently.
void FriendApplicationPanel::OnFriendResponse(const social_sdk_ws::GeneralMsgData* message) {
    if (!message || message->event() != "friend.response") return;
    if (message->errcode() == 1014) TipManager::ShowTip(engine::Localization::Get("label_ui_toast_apply_friend_full"));
    else if (message->errcode() == 1013) TipManager::ShowTip(engine::Localization::Get("label_ui_toast_add_friend_full"));
}

// The number is the friend count against the limit, not the count of requests, which is why friend
// changes also lead here. With 12 friends and a limit of 50 the text is formatted from 12 and 50;
// without a config the limit is 0. Requests only decide whether the text or the empty object is
// shown.
void FriendApplicationPanel::RefreshCount() {
    const bool none = active_ < 1;
    if (auto* e = empty.Get()) e->SetActive(none);
    if (auto* t = numText.Get()) {
        t->GetGameObject()->SetActive(!none);
        auto config = SocialQueries::GetClanConfig();
        t->text = engine::Localization::Format("label_ui_friend_members_count", sk::FriendDB::GetFriendListCount(),
                                               config ? config->friendLimit : 0);
    }
}

std::vector<ApplicationPlayerView*> FriendApplicationPanel::ActiveItems() const {
    std::vector<ApplicationPlayerView*> out;
    for (size_t i = 0; i < active_; ++i) out.push_back(pool_[i].Get());
    return out;
}

// Only wires up the objects and buttons; the list stays unfilled until Init is called.
FriendApplicationPanel* FriendApplicationPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<FriendApplicationPanel>();
    panel->content = engine::Ref<engine::GameObject>(Node("Content", root));
    panel->numText = engine::Ref<engine::ui::Text>(Node("Num", root)->AddComponent<engine::ui::Text>());
    panel->empty = engine::Ref<engine::GameObject>(Node("Empty", root));
    ui::AddButton(root, "AcceptAll", panel, &FriendApplicationPanel::OnAcceptAllClick);
    ui::AddButton(root, "RejectAll", panel, &FriendApplicationPanel::OnRejectAllClick);
    return panel;
}
