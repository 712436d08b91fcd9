/*
 * Shows recommended players or search results in one pooled list and sends friend requests from
 * its rows. Init attaches the handlers and asks for recommendations; those come back through the
 * user listener, search replies through the message dispatcher, and both end in ShowUsers. The
 * searching_ flag decides whether a "user.info" message belongs to this panel, and lastUsers_
 * keeps the latest list so that it can be drawn again without a request. Build must come before
 * Init, since Init attaches to the field that Build creates.
 */
#include "game/social/ui/FriendRecommendPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/EngineKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialViewModels.h"
#include "game/social/SocialInfoCache.h"
#include "social/clan/ClanConfig.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/friend/Friend.h"
#include "social/user/User.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (auto* go = o.Get()) go->SetActive(shown);
}
}  // namespace

// ---- RecommendFriendView ----

void RecommendFriendView::SetUser(const sk::LocalUser& user) {
    userId_ = user.UserID;
    // The group gets false when the row holds the player's own id, since players cannot befriend
    // themselves.
    if (auto* g = canvasGroup.Get()) EngineKit::SetCanvasGroupActive(g, !sk::SocialHelper::IsSelf(user.UserID), true);
    // Rows are pooled, so the button and the mark must be reset here; otherwise a row used for an
    // applied player would show the mark for the next one.
    Show(applyEd, false);
    Show(applyBtn, true);
}

void RecommendFriendView::OnClickAddFriend() {
    if (friendService) friendService->AddFriend(userId_);
    TipManager::ShowTip(engine::Localization::Get("label_ui_toast_applied_success"));
    MarkApplied(userId_);
}

void RecommendFriendView::MarkApplied(const std::string& userId) {
    // The id check lets a caller offer an id to a row without knowing whom it shows: a row now
    // bound to another player ignores it.
    if (userId != userId_) return;
    Show(applyBtn, false);
    Show(applyEd, true);
}

// ---- FriendRecommendPanel ----

FriendRecommendPanel::~FriendRecommendPanel() { Unsubscribe(); }

// Detaches what Init attached, and must run before the panel goes because the handlers capture its
// raw pointer. The flag makes it a no-op when Init never ran.
void FriendRecommendPanel::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* field = inputField.Get()) {
        field->onSelect.Remove(onSelect_);
        field->onDeselect.Remove(onDeselect_);
        field->onValueChanged.Remove(onChange_);
    }
    // OnUserRecommend is a single slot, not a list like the field's events: Init assigns it and
    // this clears it.
    if (user_ && user_->listener) user_->listener->OnUserRecommend = nullptr;
    if (auto& d = sk::SocialController::Instance().SocialSdkMsgDispatcher_) d->OnReceiveMsg.Remove(onMessage_);
}

// Can be called again on a panel already set up: the handlers are attached only the first time,
// while the view reset and the request for recommendations run on each call.
void FriendRecommendPanel::Init(std::shared_ptr<sk::Friend> friendService, std::shared_ptr<sk::User> userService) {
    friend_ = std::move(friendService);
    user_ = std::move(userService);
    if (!subscribed_) {
        subscribed_ = true;
        // The delegates are kept as members because Unsubscribe has to pass the same ones to
        // Remove.
        onSelect_ = decltype(onSelect_)([this](const std::string&) { Show(inputPlaceHolder, false); });
        onDeselect_ = decltype(onDeselect_)([this](const std::string& t) { Show(inputPlaceHolder, t.empty()); });
        onChange_ = decltype(onChange_)([this](const std::string& t) { OnValueChanged(t); });
        if (auto* field = inputField.Get()) {
            field->onSelect.Add(onSelect_);
            field->onDeselect.Add(onDeselect_);
            field->onValueChanged.Add(onChange_);
        }
        if (user_ && user_->listener)
            user_->listener->OnUserRecommend = [this](const std::vector<social_sdk_ws::CmsUser>& users) { ShowUsers(users); };
        onMessage_ = decltype(onMessage_)([this](const social_sdk_ws::GeneralMsgData& m) { OnGeneralMessage(&m); });
        if (auto& d = sk::SocialController::Instance().SocialSdkMsgDispatcher_) d->OnReceiveMsg.Add(onMessage_);
    }
    Show(noSearchResult, false);
    Show(loadingObj, true);
    // Dropping the flag means that a late reply to a search made before this call is ignored and
    // cannot replace the recommendations.
    searching_ = false;
    if (friend_) friend_->GetRecommendFriends(nullptr);
    auto config = SocialQueries::GetClanConfig();
    // Without a clan config the limit is shown as 0, so 12 friends give the arguments 12 and 0.
    if (auto* t = countText.Get())
        t->text = engine::Localization::Format("label_ui_friend_members_count", sk::FriendDB::GetFriendListCount(),
                                               config ? config->friendLimit : 0);
}

void FriendRecommendPanel::OnClickSearch() {
    const std::string text = inputField ? inputField->text() : std::string();
    if (!friend_) return;
    // An empty field asks for recommendations again and abandons a pending search, whose reply
    // OnGeneralMessage then ignores.
    if (text.empty()) {
        searching_ = false;
        friend_->GetRecommendFriends(nullptr);
    } else {
        // Set before the request goes out, so that a reply delivered during the call would already
        // be accepted.
        searching_ = true;
        friend_->SearchUser(text);
    }
    Show(loadingObj, true);
}

void FriendRecommendPanel::OnValueChanged(const std::string& value) {
    Show(inputPlaceHolder, value.empty());
    // received_ tells "no list yet" from "an empty list came". Without it, clearing the field
    // before the first reply would hide the loading sign and show the no-result sign.
    if (value.empty() && received_) ShowUsers(lastUsers_);
}

void FriendRecommendPanel::OnGeneralMessage(const social_sdk_ws::GeneralMsgData* message) {
    // A null message counts as a failed search: it ends the wait and shows the no-result sign,
    // while the rows stay as they were.
    if (!message) {
        searching_ = false;
        Show(loadingObj, false);
        Show(noSearchResult, true);
        return;
    }
    if (message->event() != "user.info") return;
    // The user store's own lookups answer on the same route: only this panel's search counts.
    if (!searching_) return;
    // Cleared before decoding, so one reply uses up the search even if it cannot be parsed; later
    // "user.info" messages are ignored until the next search.
    searching_ = false;
    social_sdk_ws::GetUsersResp resp;
    if (!resp.ParseFromString(message->data())) {
        engine::Log::Warning("friend search: an undecodable \"user.info\" reply");
        Show(loadingObj, false);
        Show(noSearchResult, true);
        return;
    }
    ShowUsers({resp.userlist().begin(), resp.userlist().end()});
}

void FriendRecommendPanel::ShowUsers(const std::vector<social_sdk_ws::CmsUser>& users) {
    // OnValueChanged passes lastUsers_ itself to redraw the list; the address check skips copying
    // it onto itself.
    if (&users != &lastUsers_) lastUsers_ = users;
    received_ = true;
    Show(loadingObj, false);
    engine::GameObject* parent = content.Get() ? content.Get() : GetGameObject();
    // The pool grows to the longest list seen and never shrinks. After 5 users, a list of 3
    // creates nothing: rows 0 to 2 are bound again and rows 3 and 4 are hidden.
    while (pool_.size() < lastUsers_.size()) {
        engine::GameObject* row = Node("RecommendFriendView", *parent);
        auto* view = row->AddComponent<RecommendFriendView>();
        view->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(row->AddComponent<engine::ui::CanvasGroup>());
        view->applyBtn = engine::Ref<engine::GameObject>(ui::AddButton(*row, "Apply", view, &RecommendFriendView::OnClickAddFriend)->GetGameObject());
        view->applyEd = engine::Ref<engine::GameObject>(Node("Applied", *row));
        pool_.emplace_back(view);
    }
    std::vector<std::string> ids;
    for (size_t i = 0; i < pool_.size(); ++i) {
        RecommendFriendView* view = pool_[i].Get();
        // A destroyed row keeps its slot in the pool, so row i still matches user i for those
        // after it.
        if (!view) continue;
        const bool used = i < lastUsers_.size();
        view->GetGameObject()->SetActive(used);
        if (!used) continue;
        view->friendService = friend_;
        view->SetUser(FriendViewModels::UserOfInfo(lastUsers_[i].user()).first);
        ids.push_back(lastUsers_[i].user().userid());
    }
    Show(noSearchResult, lastUsers_.empty());
    // The ids are gathered first so that the cache is asked once for the whole list rather than
    // once per row; an empty list asks nothing.
    if (!ids.empty()) SocialInfoCache::QueryUsers(ids);
}

std::vector<RecommendFriendView*> FriendRecommendPanel::Rows() const {
    std::vector<RecommendFriendView*> out;
    for (const auto& r : pool_)
        if (r && r->GetGameObject()->ActiveSelf()) out.push_back(r.Get());
    return out;
}

// The search button is wired here but the field's events wait for Init. Until Init supplies a
// friend service, OnClickSearch returns without doing anything.
FriendRecommendPanel* FriendRecommendPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<FriendRecommendPanel>();
    panel->inputField = engine::Ref<engine::ui::InputField>(Node("Input", root)->AddComponent<engine::ui::InputField>());
    panel->inputPlaceHolder = engine::Ref<engine::GameObject>(Node("Placeholder", root));
    panel->countText = engine::Ref<engine::ui::Text>(Node("Count", root)->AddComponent<engine::ui::Text>());
    panel->content = engine::Ref<engine::GameObject>(Node("Content", root));
    panel->noSearchResult = engine::Ref<engine::GameObject>(Node("NoResult", root));
    panel->loadingObj = engine::Ref<engine::GameObject>(Node("Loading", root));
    ui::AddButton(root, "Search", panel, &FriendRecommendPanel::OnClickSearch);
    return panel;
}
