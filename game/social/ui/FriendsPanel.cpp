/*
 * Keeps the friend list on screen in step with the friend database and shows how many gifts are
 * left to send. FriendsPanel::Setup passes the service's listener to FriendList, which rebuilds
 * its rows from FriendDB and then follows the added, deleted and changed events; the panel listens
 * to the first two itself to swap the list with the empty view. Rows are found by user id in
 * rows_, while their visible order is that of the children under the content. Both classes attach
 * their handlers once and detach them in their destructors.
 */
#include "game/social/ui/FriendsPanel.h"

#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/GiftView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialViewModels.h"
#include "game/social/GiftService.h"
#include "game/social/SocialInfoCache.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/GiftView.h"
#include "model/Social.h"
#include "social/clan/ClanConfig.h"
#include "social/friend/LocalFriend.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"
#include "game/phone/PhoneService.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

// The pair overload and direct calls both end here, so the gift view follows the row's user on
// each bind. The base call is qualified because an unqualified one would call this override again.
void FriendView::SetUser(const LocalUser& user, const LocalUserEx& userEx) {
    PlayerView::SetUser(user, userEx);
    // Counts binds, not users: binding the same friend twice gives 2.
    ++sets_;
    if (auto* gifts = giftView.Get()) gifts->SetUser(user.UserID);
}

// ---- FriendList ----

void FriendList::RegisterRowTemplate() {
    engine::Template::Register(kRowTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* view = root.AddComponent<FriendView>();
        auto* name = Node("Name", root)->AddComponent<UserNameText>();
        // The Text sits on the same object as the UserNameText that writes to it, so the name
        // needs no further child.
        name->nameText = engine::Ref<engine::ui::Text>(name->GetGameObject()->AddComponent<engine::ui::Text>());
        view->userName = engine::Ref<UserNameText>(name);
        view->userOnlineState = engine::Ref<UserOnlineState>(Node("Online", root)->AddComponent<UserOnlineState>());
        // The whole row is a button that opens the player, and the gift child below has its own
        // button, so the two clicks have separate targets.
        ui::MakeButton(root, view, &PlayerView::OnClickEvent);
        engine::GameObject* gift = Node("Gift", root);
        auto* giftView = gift->AddComponent<GiftView>();
        // The gift node is itself the send button; its two children stand for the states in which
        // a gift can be sent and has been sent.
        giftView->sendGiftBtn = engine::Ref<engine::GameObject>(gift);
        giftView->canSend = engine::Ref<engine::GameObject>(Node("CanSend", *gift));
        giftView->alreadySend = engine::Ref<engine::GameObject>(Node("Sent", *gift));
        ui::MakeButton(*gift, giftView, &GiftView::OnSendGiftClick);
        view->giftView = engine::Ref<GiftView>(giftView);
    });
}

FriendList::~FriendList() { Unsubscribe(); }

// The handlers capture this list's raw pointer, so they have to be removed before it is destroyed.
// Clearing the flag makes a second call harmless.
void FriendList::Unsubscribe() {
    if (!subscribed_ || !listener_) return;
    listener_->OnFriendAdded.Remove(added_);
    listener_->OnFriendDeleted.Remove(deleted_);
    listener_->OnFriendInfoChanged.Remove(changed_);
    subscribed_ = false;
}

// Can run again: the handlers are attached once, but the rows are thrown away and rebuilt from
// FriendDB each time, which restores the database order. With a null listener the list is still
// filled, only without live updates.
void FriendList::Setup(std::shared_ptr<sk::Friend::Listener> listener) {
    listener_ = std::move(listener);
    if (!subscribed_ && listener_) {
        subscribed_ = true;
        added_ = decltype(added_)([this](const sk::LocalFriend& f) { OnFriendAdded(f); });
        deleted_ = decltype(deleted_)([this](const sk::LocalFriend& f) { OnFriendDeleted(f); });
        changed_ = decltype(changed_)([this](const sk::LocalFriend& f) { OnFriendInfoChanged(f); });
        listener_->OnFriendAdded.Add(added_);
        listener_->OnFriendDeleted.Add(deleted_);
        listener_->OnFriendInfoChanged.Add(changed_);
    }
    if (auto* c = content.Get()) c->SetActive(true);
    const auto friends = sk::FriendDB::GetFriendList();
    // The objects are destroyed before the map is cleared, because rows_ is the list's only way to
    // reach them.
    for (auto& [id, row] : rows_)
        if (auto* r = row.Get()) engine::Destroy(r->GetGameObject());
    rows_.clear();
    std::vector<std::string> ids;
    for (const sk::LocalFriend& f : friends) {
        MakeRow(f);
        ids.push_back(f.FriendUserID);
    }
    // One query for all ids, made after the rows exist, instead of one per friend.
    if (!ids.empty()) SocialInfoCache::QueryUsers(ids);
    RefreshCount(int32_t(friends.size()));
}

FriendView* FriendList::MakeRow(const sk::LocalFriend& f) {
    engine::GameObject* parent = content.Get() ? content.Get() : GetGameObject();
    // The template is registered on first need, so no start-up step has to come before the first
    // row.
    if (!engine::Template::IsRegistered(kRowTemplate)) RegisterRowTemplate();
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(kRowTemplate), parent->GetTransform());
    auto* view = go->GetComponent<FriendView>();
    // A row already shown for that id is reused, not orphaned.
    if (auto it = rows_.find(f.FriendUserID); it != rows_.end() && it->second)
        engine::Destroy(it->second->GetGameObject());
    // Points the id at the new view. Any earlier row for that id has been destroyed just above, so
    // the map holds a single row per id.
    rows_[f.FriendUserID] = engine::Ref<FriendView>(view);
    view->SetUser(FriendViewModels::UserOfFriend(f));
    return view;
}

void FriendList::OnFriendAdded(const sk::LocalFriend& f) {
    // An added event for a friend already listed refreshes that row in place. An entry whose
    // object is gone fails the second check and gets a new row.
    if (auto it = rows_.find(f.FriendUserID); it != rows_.end() && it->second) {
        it->second->SetUser(FriendViewModels::UserOfFriend(f));
    } else {
        MakeRow(f);
    }
    SocialInfoCache::QueryUser(f.FriendUserID);
    // The count comes from FriendDB and not from rows_, so the counter is right only if the
    // database was updated before the event was raised.
    RefreshCount(sk::FriendDB::GetFriendListCount());
}

void FriendList::OnFriendDeleted(const sk::LocalFriend& f) {
    // The entry is erased even when its object is already gone. An id without a row changes
    // nothing here, but the counter is still refreshed.
    if (auto it = rows_.find(f.FriendUserID); it != rows_.end()) {
        if (auto* r = it->second.Get()) engine::Destroy(r->GetGameObject());
        rows_.erase(it);
    }
    RefreshCount(sk::FriendDB::GetFriendListCount());
}

// Does not create rows: a change for an id that is not listed is ignored, and the counter stays,
// since the number of friends is the same.
void FriendList::OnFriendInfoChanged(const sk::LocalFriend& f) {
    if (auto it = rows_.find(f.FriendUserID); it != rows_.end() && it->second)
        it->second->SetUser(FriendViewModels::UserOfFriend(f));
}

void FriendList::RefreshCount(int32_t count) {
    auto config = SocialQueries::GetClanConfig();
    // With no clan config the limit falls back to 0, so the counter is still written.
    const int32_t limit = config ? config->friendLimit : 0;
    if (auto* t = countText.Get()) t->text = engine::Localization::Format("label_ui_friend_members_count", count, limit);
}

std::vector<std::string> FriendList::OrderedIds() const {
    std::vector<std::string> out;
    // The cast is needed only to call GetGameObject from a const method; nothing is modified.
    engine::GameObject* parent = content.Get() ? content.Get() : const_cast<FriendList*>(this)->GetGameObject();
    engine::Transform* t = parent->GetTransform();
    // Walks the children because rows_ is sorted by id and does not know the visible order.
    for (int i = 0; i < t->ChildCount(); ++i)
        if (auto* v = t->GetChild(i)->GetGameObject()->GetComponent<FriendView>()) {
            auto it = rows_.find(v->UserId());
            // A child counts only if the map points to this very view. If friend "7" was given a
            // new row while the old object is still attached, both carry the id "7" but only the
            // new one is listed.
            if (it != rows_.end() && it->second.Get() == v) out.push_back(v->UserId());
        }
    return out;
}

// ---- FriendsPanel ----

FriendsPanel::~FriendsPanel() {
    // refresh_ was added to two events, so it is removed from both. The gift counter is handled
    // apart because it is registered even when there is no listener.
    if (subscribed_ && listener_) {
        listener_->OnFriendAdded.Remove(refresh_);
        listener_->OnFriendDeleted.Remove(refresh_);
    }
    if (subscribed_) GiftService::GetGiftData().remainingCnt.ViewUnRegister(remaining_);
}

void FriendsPanel::Setup(sk::Friend& friendService) {
    listener_ = friendService.listener;
    // With kFriendModule at 16 the key is "MainUI.Phone.16.FriendAdd".
    redDotKey_ = "MainUI.Phone." + std::to_string(kFriendModule) + ".FriendAdd";
    if (auto* list = friendList.Get()) list->Setup(listener_);
    RefreshEmpty();
    if (!subscribed_) {
        subscribed_ = true;
        refresh_ = decltype(refresh_)([this](const sk::LocalFriend&) { RefreshEmpty(); });
        remaining_ = decltype(remaining_)([this](int32_t v) { OnRemainingCountChanged(v); });
        if (listener_) {
            listener_->OnFriendAdded.Add(refresh_);
            listener_->OnFriendDeleted.Add(refresh_);
        }
        GiftService::GetGiftData().remainingCnt.ViewRegister(remaining_, GetGameObject(), true);
    }
    // Writes the current number directly, so that a repeated Setup, which skips the registration
    // above, also shows the right value.
    OnRemainingCountChanged(GiftService::GetGiftData().remainingCnt.Value());
}

// The two conditions are opposites, so exactly one view is active: 0 friends shows the empty view,
// 1 or more the list.
void FriendsPanel::RefreshEmpty() {
    const int32_t n = sk::FriendDB::GetFriendListCount();
    if (auto* a = listArea.Get()) a->SetActive(n > 0);
    if (auto* e = EmptyContent.Get()) e->SetActive(n < 1);
}

void FriendsPanel::OnRemainingCountChanged(int32_t value) {
    if (auto* t = remainCount.Get()) t->text = std::to_string(value);
}

// On the phone's stack, which closes an instance already open first.
void FriendsPanel::OnApplicationClick() {
    PhoneService::Instance().dialogStack.Show("FriendApplicationDialog", int32_t(DialogShowOption::kStack));
}

// The string is FriendRecDialog::kTemplate without its "Dialog/" prefix, so a rename has to change
// both.
void FriendsPanel::OnRecommendClick() { PhoneService::Instance().dialogStack.Show("FriendRecDialog", int32_t(DialogShowOption::kStack)); }

FriendsPanel* FriendsPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<FriendsPanel>();
    engine::GameObject* area = Node("FriendListPanel", root);
    panel->listArea = engine::Ref<engine::GameObject>(area);
    // The list component sits on the area that RefreshEmpty switches off, so its rows and counter
    // disappear together, while the gift number and both buttons hang from the root and stay.
    auto* list = area->AddComponent<FriendList>();
    list->content = engine::Ref<engine::GameObject>(Node("Content", *area));
    list->countText = engine::Ref<engine::ui::Text>(Node("Count", *area)->AddComponent<engine::ui::Text>());
    panel->friendList = engine::Ref<FriendList>(list);
    panel->EmptyContent = engine::Ref<engine::GameObject>(Node("Empty", root));
    panel->remainCount = engine::Ref<engine::ui::Text>(Node("Remain", root)->AddComponent<engine::ui::Text>());
    ui::AddButton(root, "ApplicationBtn", panel, &FriendsPanel::OnApplicationClick);
    ui::AddButton(root, "RecommendBtn", panel, &FriendsPanel::OnRecommendClick);
    return panel;
}
