/*
 * Builds the conversation rows in code, binds view models to them and keeps the panel's rows in
 * step with the conversation events. A sync event reloads all rows and a single change re-places
 * one, after which the whole vector goes to the list. The list binds each model to a row together
 * with the tap callbacks. A tap travels back from the row through the callback set in Init to
 * Open, which hands the model to showChat. Pin, mute and delete go to the conversation handler and
 * leave the panel's rows alone.
 */
#include "game/chat/ui/ConversationList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/ServerClock.h"
#include "game/social/SocialViewModels.h"
#include "game/kit/AudioController.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/chat/ConversationRowText.h"
#include "ui/widgets/ButtonNode.h"
#include "social/controller/SocialController.h"
#include "social/conversation/ConversationHandler.h"
#include "social/conversation/LocalConversation.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 140.0f;

engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::ui::Text* Label(const char* name, engine::GameObject& parent) {
    return Node(name, parent)->AddComponent<engine::ui::Text>();
}
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (auto* c = component.Get()) c->GetGameObject()->SetActive(shown);
}
// The controller owns the handler and may have none, so callers test the result for null each
// time.
sk::ConversationHandler* Conversations() { return sk::SocialController::Instance().ConvHandler.get(); }
}  // namespace

// ---- ConversationItem ----

void ConversationItem::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { BuildRow(root); });
}

// Creates the row's nodes under root and stores them in the item's references. Refresh tests each
// reference before use, so a row that lacks some of these parts can still be bound.
void ConversationItem::BuildRow(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {kRowWidth, kRowHeight};
    auto* item = root.AddComponent<ConversationItem>();
    item->userHead = engine::Ref<PlayerHeadItem>(Node("UserHead", root)->AddComponent<PlayerHeadItem>());
    item->genderMark = engine::Ref<PlayerGenderMark>(Node("Gender", root)->AddComponent<PlayerGenderMark>());
    item->groupHead = engine::Ref<ClanAvatarFrame>(Node("GroupHead", root)->AddComponent<ClanAvatarFrame>());
    auto* name = Node("Name", root)->AddComponent<UserNameText>();
    // The text component sits on the same object as the UserNameText that writes to it.
    name->nameText = engine::Ref<engine::ui::Text>(name->GetGameObject()->AddComponent<engine::ui::Text>());
    item->userName = engine::Ref<UserNameText>(name);
    item->lastMessage = engine::Ref<engine::ui::Text>(Label("LastMessage", root));
    item->lastMessageTime = engine::Ref<engine::ui::Text>(Label("Time", root));
    engine::GameObject* badge = Node("Unread", root);
    item->unreadCountObj = engine::Ref<engine::GameObject>(badge);
    item->unreadCountText = engine::Ref<engine::ui::Text>(Label("Count", *badge));
    item->pined = engine::Ref<engine::GameObject>(Node("Pinned", root));
    item->doNotDisturb = engine::Ref<engine::GameObject>(Node("Muted", root));
    ui::MakeButton(root, item, &ConversationItem::OnItemClick);
}

// The row keeps its own copy of the model, so Model() stays valid when the panel rebuilds its
// vector. Callbacks are replaced on every bind, because a row may have served another conversation
// before.
void ConversationItem::Bind(const ConversationViewModel& model, Callback onTap, Callback onSecond) {
    model_ = model;
    onTap_ = std::move(onTap);
    onSecond_ = std::move(onSecond);
    Refresh(model_);
}

// Only draws: the model passed in is not stored, so a tap still reports the one given to Bind.
void ConversationItem::Refresh(const ConversationViewModel& model) {
    // An empty UserID marks a group conversation, which shows the group avatar in place of the
    // head and gender mark.
    const bool group = model.UserID.empty();
    if (group) {
        if (auto* head = groupHead.Get()) head->SetAvatar(model.FaceUrl);
    } else {
        if (auto* head = userHead.Get()) head->SetHeadUrl(model.FaceUrl);
        if (auto* mark = genderMark.Get()) mark->SetGender(Gender(model.Gender));
    }
    // Both kinds are switched each time, since a reused row may last have shown the other one.
    SetShown(userHead, !group);
    SetShown(genderMark, !group);
    SetShown(groupHead, group);
    if (auto* name = userName.Get()) name->SetName(model.DisplayName());
    SetActive(pined, model.IsPinned);
    SetActive(doNotDisturb, model.RecvMsgOpt != 0);
    if (auto* text = lastMessage.Get()) text->text = ConversationRowText::Preview(model);
    // The age is worked out at this moment and stays as written until the row is refreshed again.
    if (auto* text = lastMessageTime.Get()) text->text = ConversationRowText::Age(model, ServerClock::Now());
    SetActive(unreadCountObj, ConversationRowText::BadgeShown(model));
    if (auto* text = unreadCountText.Get()) text->text = ConversationRowText::Badge(model.UnreadCount);
}

// The count is cleared before the callback runs, so a callback that reads Model() already sees 0
// unread. Only this row's copy changes, not the panel's row.
void ConversationItem::OnItemClick() {
    model_.UnreadCount = 0;
    SetActive(unreadCountObj, false);
    if (onTap_) onTap_(this);
    AudioController::Instance().PlaySound(kTapSound, 1.0f);
}

PlayerHeadItem* ConversationItem::UserHead() const { return userHead.Get(); }

// ---- ConversationListPanel ----

void ConversationListPanel::Awake() {
    // The built-in row is used only when neither form of prefab was supplied. The template has to
    // be registered before it is fetched, and the default item size must match the height BuildRow
    // gives the row.
    if (!_Params.ItemPrefab.IsValid() && !_Params.ItemPrefabObject) {
        if (!engine::Template::IsRegistered(ConversationItem::kTemplate)) ConversationItem::RegisterTemplate();
        _Params.ItemPrefab = engine::Template::Get(ConversationItem::kTemplate);
        _Params.defaultItemSize = kRowHeight;
    }
}

void ConversationListPanel::Start() {
    OSAListBase::Start();
    // A separate flag, and not a test for an empty vector, so that an empty list handed over early
    // is delivered too.
    if (!hasWaiting_) return;
    hasWaiting_ = false;
    // Names the base version directly, because the override could put the items back into
    // waiting_.
    OSAListBase::SetItems(waiting_);
    waiting_ = {};
}

// Of several calls made before the start, only the last one's items are kept.
void ConversationListPanel::SetItems(const std::vector<ConversationViewModel>& items) {
    if (Data) return OSAListBase::SetItems(items);
    waiting_ = items;
    hasWaiting_ = true;
}

// The callbacks are read at bind time, so a change through SetOnTap or SetOnSecond reaches a row
// only when it is next bound.
void ConversationListPanel::SetViewsHolderData(ConversationRowHolder* holder, const ConversationViewModel& model) {
    if (holder->cell) holder->cell->Bind(model, onTap_, onSecond_);
}

// Searches only the rows on screen, so a conversation that is scrolled out of view gives null even
// though it is in the list.
ConversationItem* ConversationListPanel::VisibleItem(const std::string& id) const {
    for (int i = 0; i < VisibleItemsCount(); ++i) {
        ConversationRowHolder* h = GetItemViewsHolder(i);
        if (h && h->cell && h->cell->Model().ConversationID == id) return h->cell;
    }
    return nullptr;
}

// ---- ConversationPanel ----

ConversationPanel* ConversationPanel::Build(engine::GameObject& root) {
    auto* panel = root.AddComponent<ConversationPanel>();
    engine::GameObject* listObject = Node("ConversationList", root);
    auto* rect = listObject->GetComponent<engine::ui::RectTransform>();
    // With both anchors on the bottom-left corner, sizeDelta is the list's actual size.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {kRowWidth, 1400};
    auto* viewport = Node("Viewport", *listObject)->GetComponent<engine::ui::RectTransform>();
    // Here the anchors span the parent, so a sizeDelta of 0 makes the viewport fill the list
    // exactly.
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->sizeDelta = {0, 0};
    auto* list = listObject->AddComponent<ConversationListPanel>();
    list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(viewport);
    panel->conversationListPanel = engine::Ref<ConversationListPanel>(list);
    engine::GameObject* none = Node("Empty", root);
    // Hidden until a refresh finds that there are no rows.
    none->SetActive(false);
    panel->empty = engine::Ref<engine::GameObject>(none);
    return panel;
}

void ConversationPanel::Awake() { Subscribe(true); }

void ConversationPanel::OnDestroy() { Subscribe(false); }

void ConversationPanel::Subscribe(bool on) {
    auto* handler = Conversations();
    // With no handler or listener the flag stays unchanged, so a later call can still subscribe.
    // The comparison keeps a repeated call from adding the delegates twice.
    if (!handler || !handler->Listener || on == subscribed_) return;
    subscribed_ = on;
    auto& listener = *handler->Listener;
    if (on) {
        // The delegates are kept as members because removal needs the same ones that were added.
        // They capture this, so OnDestroy has to take them off the listener.
        onChanged_ = decltype(onChanged_)([this](const sk::LocalConversation& c) { Refresh(c); });
        onSync_ = decltype(onSync_)([this] { Refresh(); });
        listener.OnConvChanged.Add(onChanged_);
        listener.OnConvSync.Add(onSync_);
    } else {
        listener.OnConvChanged.Remove(onChanged_);
        listener.OnConvSync.Remove(onSync_);
    }
}

void ConversationPanel::Init(std::function<void(const ConversationViewModel&)> showChat) {
    showChat_ = std::move(showChat);
    if (auto* list = conversationListPanel.Get()) {
        list->SetOnTap([this](ConversationItem* item) {
            if (item) Open(item->Model());
        });
        list->SetOnSecond(nullptr);
    }
}

void ConversationPanel::Refresh() {
    ++refreshes_;
    rows_ = ConversationRowText::PrivateRows();
    loaded_ = true;
    if (auto* list = conversationListPanel.Get()) list->SetItems(rows_);
    SetActive(empty, rows_.empty());
}

void ConversationPanel::Refresh(const sk::LocalConversation& changed) {
    // Before the first full load, inserting a single row would pass for the whole list, so
    // everything is read instead.
    if (!loaded_) return Refresh();
    ++refreshes_;
    // A changed conversation is stored before it is announced; deletions come as a full sync.
    if (changed.ConversationType == ConversationRowText::kPrivateConversation) {
        // The old row goes first, so an id appears once however its rank has changed. For a new
        // conversation this removes nothing.
        std::erase_if(rows_, [&](const ConversationViewModel& r) { return r.ConversationID == changed.ConversationID; });
        ConversationViewModel model = ConversationViewModels::FromConversation(changed);
        // After rows of the same rank: a replaced table row is read after its equals.
        auto at = std::find_if(rows_.begin(), rows_.end(), [&](const ConversationViewModel& r) {
            if (r.IsPinned != model.IsPinned) return model.IsPinned;
            return r.LatestMsgSendTime < model.LatestMsgSendTime;
        });
        rows_.insert(at, std::move(model));
    }
    if (auto* list = conversationListPanel.Get()) list->SetItems(rows_);
    SetActive(empty, rows_.empty());
}

void ConversationPanel::Open(const ConversationViewModel& model) {
    if (showChat_) showChat_(model);
}

void ConversationPanel::OnClickPin(const ConversationViewModel& model) {
    if (auto* handler = Conversations()) handler->MarkConversationPinned(model.ConversationID);
}

// The new option is written into the caller's model as well, so a second call on the same model
// switches back: 0 becomes 2, then 2 becomes 0.
void ConversationPanel::OnClickMsgTips(ConversationViewModel& model) {
    model.RecvMsgOpt = model.RecvMsgOpt == 0 ? 2 : 0;
    if (auto* handler = Conversations()) handler->MarkConversationRecvMsgOpt(model.ConversationID, model.RecvMsgOpt);
}

void ConversationPanel::OnClickDelete(const ConversationViewModel& model) {
    // Uses the same test as the row: without a UserID the conversation is a group, and its GroupID
    // is the source.
    const std::string& source = model.UserID.empty() ? model.GroupID : model.UserID;
    if (auto* handler = Conversations()) handler->DeleteConversation(model.ConversationID, source, model.SessionType);
}

// ---- ConversationItemBubble ----

void ConversationItemBubble::ShowFor(engine::Vector3 worldPosition, const ConversationViewModel& model) {
    // The bubble works on a copy, so its actions keep to the chosen conversation even if the row
    // is bound to another one meanwhile.
    model_ = model;
    ShowTips(worldPosition);
}

void ConversationItemBubble::OnClickPin() {
    ConversationPanel::OnClickPin(model_);
    HideTips();
}

void ConversationItemBubble::OnClickMsgTips() {
    ConversationPanel::OnClickMsgTips(model_);
    HideTips();
}

void ConversationItemBubble::OnClickDelete() {
    ConversationPanel::OnClickDelete(model_);
    HideTips();
}
