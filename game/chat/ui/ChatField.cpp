/*
 * Runs one open chat: composing and sending a line, showing its rows, and the pop-up of operations
 * on a message. ChatField::Enter creates the draft message and shares it with ChatInput, which
 * fills in the text and mentions while the field sets the quote and sends. History pages, new
 * messages, revokes and send errors arrive through listener delegates and end up as changes to the
 * ChatList. The chat's source id and session type decide which new messages, revokes and failed
 * sends belong to it. Enter must therefore come before sending or loading, and ClearData ends the
 * chat by emptying the id.
 */
#include "game/chat/ui/ChatField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/framework/ChatViewExt.h"
#include "game/kit/GameUtils.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ProfileRequests.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialInfoCache.h"
#include "game/chat/ui/ChatList.h"
#include "model/SocialMail.h"
#include "platform/PlatformAPI.h"
#include "social/chat/ChatConst.h"
#include "social/chat/ChatUtil.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/friend/Friend.h"
#include "social/group/GroupDB.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"
#include "social/sdk/SocialSdk.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
void Tip(const char* key) { TipManager::ShowTip(engine::Localization::Get(key)); }

engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

// Strips spaces, tabs and line breaks from the end only, so "hi \n" gives "hi" and a text of
// blanks gives an empty string, which ChatField::OnSendMessage refuses.
std::string TrimEnd(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\n' || s[end - 1] == '\r')) --end;
    return s.substr(0, end);
}
}  // namespace

// ---- ChatInput ----

void ChatInput::Awake() {
    // Setup calls Awake again, so bound_ keeps the handler from being added twice. It is set only
    // once a field exists, so a call made before the field is assigned can be repeated later.
    if (bound_) return;
    if (auto* field = resizeVerticalInputField.Get()) {
        bound_ = true;
        field->onValueChanged.Add(engine::Delegate<void(const std::string&)>([this](const std::string& v) { OnValueChanged(v); }));
    }
}

// Ties the input to a new draft. The struct is shared with ChatField, not copied, so what is typed
// here is what the field sends. The mention stacks are emptied because their positions and ids
// belong to the previous draft.
void ChatInput::Setup(std::shared_ptr<sk::MsgStruct> msgStruct, std::function<void()> onSelectedAtOption,
                      std::function<void()> onCancelQuote) {
    Awake();
    msgStruct_ = std::move(msgStruct);
    onSelectedAtOption_ = std::move(onSelectedAtOption);
    onCancelQuote_ = std::move(onCancelQuote);
    // Mentions work only in group chats. Without a draft or in another session type, AppendUser
    // ignores its call and OnValueChanged stops after storing the text.
    atEnable_ = msgStruct_ && sk::ChatConst::IsGroupChatType(msgStruct_->SessionType);
    atIndexStack_.clear();
    memberStack_.clear();
    // Counting from the text already in the field keeps the next edit from being taken as growth
    // from zero.
    lastLength_ = int(Text().size());
    // A text left in the field from the previous chat is the new chat's composed text.
    if (msgStruct_) msgStruct_->Content = TrimEnd(Text());
    if (auto* q = quoteGroup.Get()) q->SetActive(false);
}

float ChatInput::Height() const {
    auto* field = resizeVerticalInputField.Get();
    return field ? field->Height() : 0.0f;
}

// Returns a reference, so the case without a field needs a string that outlives the call; hence
// the static.
const std::string& ChatInput::Text() const {
    static const std::string kEmpty;
    auto* field = resizeVerticalInputField.Get();
    return field ? field->text() : kEmpty;
}

void ChatInput::SetText(const std::string& text) {
    if (auto* field = resizeVerticalInputField.Get()) field->SetText(text);
}

std::vector<std::pair<int, int>> ChatInput::Spans() const { return atIndexStack_; }

// Keeps the draft in step with the field and, in a group, treats a mention as one unit: deleting
// its last character removes the whole name. Lengths and positions are bytes of the string, not
// characters.
void ChatInput::OnValueChanged(const std::string& value) {
    if (!msgStruct_) return;
    msgStruct_->Content = TrimEnd(value);
    if (!atEnable_) return;
    const int n = int(value.size());
    if (n <= lastLength_ && !atIndexStack_.empty()) {
        const auto [start, end] = atIndexStack_.back();
        // A span's end is the text length left once the mention's trailing space is deleted. With
        // "hi @Bob " the span is 3 to 7; one backspace leaves 7 bytes, so the mention goes and the
        // text is cut back to "hi ".
        if (n == end) {
            atIndexStack_.pop_back();
            // atIndexStack_ and memberStack_ run in parallel, one entry each per mention, so both
            // must be popped together.
            const std::string id = memberStack_.back();
            memberStack_.pop_back();
            if (msgStruct_->AtElem) {
                auto& list = msgStruct_->AtElem->AtUserList;
                // Erases one entry only: a user mentioned twice is in the list twice and stays
                // mentioned by the other.
                if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
            }
            // Set before SetText, so that if the field reports this change too, the shorter text
            // does not count as growth.
            lastLength_ = start;
            // The clamp keeps the cut within the current text when start lies beyond it.
            SetText(value.substr(0, size_t(std::clamp(start, 0, n))));
            return;
        }
    }
    // The member choice opens only when the text grew and now ends in the at sign. Deleting the
    // "b" of "a@b" also leaves the sign last, but the text shrank from 3 to 2, so nothing opens.
    if (n > lastLength_ && !value.empty() && value.back() == AtSymbol && onSelectedAtOption_) onSelectedAtOption_();
    lastLength_ = n;
}

// The quote view is made at the first quote and reused afterwards. This only shows the quote;
// ChatField::OnMsgOperation puts it into the draft.
void ChatInput::OnQuoteMessage(const sk::MsgStruct& quoteMsg) {
    if (!quoteGroup) {
        engine::GameObject* quote = Node("Quote", *GetGameObject());
        quoteGroup = engine::Ref<engine::GameObject>(quote);
        quoteField = engine::Ref<engine::ui::Text>(Node("Text", *quote)->AddComponent<engine::ui::Text>());
    }
    if (auto* text = quoteField.Get())
        text->text = SocialInfoCache::GetUser(quoteMsg.SendID).first.Nickname + ": " + ChatViewExt::GetContentText(quoteMsg);
    if (auto* q = quoteGroup.Get()) q->SetActive(true);
}

// Nothing has been typed yet, so the at sign is part of the appended text, unlike in
// OnAtOptionSelected.
void ChatInput::OnMention(const sk::LocalUser& user) {
    AppendUser(user.UserID, std::string(1, AtSymbol) + user.Nickname + " ");
}

// The player has already typed the at sign that opened the choice, so only the name is appended.
// The id "All" stands for the whole group and gets a fixed name.
void ChatInput::OnAtOptionSelected(const sk::LocalUser& user) {
    if (user.UserID == "All") AppendUser("All", "All ");
    else AppendUser(user.UserID, user.Nickname + " ");
}

// Appends a mention and records it in three places: the span, the member stack and the draft's
// AtUserList. OnValueChanged undoes all three together.
void ChatInput::AppendUser(const std::string& userId, const std::string& text) {
    if (!msgStruct_ || !atEnable_) return;
    memberStack_.push_back(userId);
    const int oldLength = int(Text().size());
    SetText(Text() + text);
    const int newLength = int(Text().size());
    // The span must include the at sign. If the text brings its own, as with "@Bob " after "hi ",
    // it starts at the old length 3. If the sign was typed, as with "Bob " after "hi @", it starts
    // one before the old length 4, which is 3 again.
    const int start = !text.empty() && text[0] == AtSymbol ? oldLength : oldLength - 1;
    // The end is read back from the field rather than computed, so it fits the text the field
    // really holds. The lower bound covers a name appended to an empty text, where start would be
    // -1.
    atIndexStack_.emplace_back(std::max(0, start), newLength - 1);
    if (!msgStruct_->AtElem) msgStruct_->AtElem = std::make_shared<sk::AtElem>();
    msgStruct_->AtElem->AtUserList.push_back(userId);
}

void ChatInput::OnCancelQuote() {
    if (onCancelQuote_) onCancelQuote_();
    if (auto* q = quoteGroup.Get()) q->SetActive(false);
}

// Clears the input after a send. The mention and quote are dropped from the shared draft here, so
// ChatField must call this after it has handed the draft over, not before.
void ChatInput::OnSendMessage() {
    SetText("");
    if (msgStruct_) {
        msgStruct_->AtElem.reset();
        msgStruct_->QuoteElem.reset();
    }
    atIndexStack_.clear();
    memberStack_.clear();
    lastLength_ = 0;
    if (auto* q = quoteGroup.Get()) q->SetActive(false);
}

// ---- ChatMsgBubble ----

ChatMsgBubble* ChatMsgBubble::Build(engine::GameObject& parent) {
    engine::GameObject* go = Node("Bubble", parent);
    auto* bubble = go->AddComponent<ChatMsgBubble>();
    // A tap beside the operations closes the bubble; the mask lies under them.
    ui::AddButton(*go, "Empty", bubble, &ChatMsgBubble::OnEmptyClick, {1080, 1920});
    ui::AddButton(*go, "Copy", bubble, &ChatMsgBubble::OnCopyClick);
    ui::AddButton(*go, "Quote", bubble, &ChatMsgBubble::OnQuoteClick);
    bubble->revokes.emplace_back(ui::AddButton(*go, "Revoke", bubble, &ChatMsgBubble::OnRevokeClick)->GetGameObject());
    bubble->mention = engine::Ref<engine::GameObject>(ui::AddButton(*go, "Mention", bubble, &ChatMsgBubble::OnMentionClick)->GetGameObject());
    ui::AddButton(*go, "Delete", bubble, &ChatMsgBubble::OnDeleteClick);
    go->SetActive(false);
    return bubble;
}

// A bubble that starts without a message has nothing to operate on and hides itself.
void ChatMsgBubble::Start() {
    if (!item_.Message) Close();
}

void ChatMsgBubble::Show(ChatContent* content, const ChatItemData& item) {
    // Stored before the object is activated, so that Start, if it runs on activation, finds a
    // message and leaves the bubble open.
    item_ = item;
    if (auto* go = SceneObject()) go->SetActive(true);
    auto* rect = SceneObject() ? SceneObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect && content && content->ContentRect()) {
        // Takes the row's world position first, then raises the bubble by kRaise in its own
        // anchored coordinates. Without a content rect the bubble stays where it was last shown.
        const engine::Vector3 at = content->ContentRect()->GetTransform()->Position();
        rect->GetTransform()->SetPosition(at);
        rect->anchoredPosition.y += kRaise;
    }
    // Mention is offered only in group chats, matching the session types for which ChatInput
    // accepts mentions, and Revoke only on the player's own messages.
    const bool group = item.Message && sk::ChatConst::IsGroupChatType(item.Message->SessionType);
    if (auto* m = mention.Get()) m->SetActive(group);
    const bool own = sk::SocialHelper::IsSelf(item.Sender.UserID);
    for (auto& r : revokes)
        if (auto* go = r.Get()) go->SetActive(own);
}

void ChatMsgBubble::Close() {
    if (auto* go = SceneObject()) go->SetActive(false);
}

bool ChatMsgBubble::IsShown() const {
    auto* go = const_cast<ChatMsgBubble*>(this)->SceneObject();
    return go && go->ActiveSelf();
}

// Every operation button closes the bubble, whether or not a handler is set. The handler runs
// first, while the bubble is still shown.
void ChatMsgBubble::Raise(MsgOperation op) {
    if (OnOperation) OnOperation(item_, op);
    Close();
}

// ---- ChatField ----

ChatField::~ChatField() { Subscribe(false); }

void ChatField::OnEnable() { Subscribe(true); }
void ChatField::OnDisable() { Subscribe(false); }

// Adds or removes all handlers as one set. subscribed_ makes repeated calls do nothing, such as
// OnDisable followed by the destructor. The delegates capture this, so they have to be removed
// before the field is gone.
void ChatField::Subscribe(bool on) {
    auto& controller = sk::SocialController::Instance();
    auto listener = controller.ChatNotify_ ? controller.ChatNotify_->Listener : nullptr;
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) {
        // The delegates are kept as members because the same ones must be passed to Remove later.
        onNew_ = decltype(onNew_)([this](const MsgPtr& m) { OnRecvNewMessage(m); });
        onRevoke_ = decltype(onRevoke_)([this](const MsgPtr& m) { OnRevokeMessage(m); });
        onError_ = decltype(onError_)([this](const social_sdk_ws::MsgDataResp& r, const MsgPtr& m) { OnSendMessageError(r, m); });
        onHistory_ = decltype(onHistory_)([this](const std::vector<MsgPtr>& page) { OnRecvHistory(page); });
        onUser_ = decltype(onUser_)(
            [this](const sk::LocalUser& u, const Core::Model::Social::LocalUserEx& ex) { OnUserInfoQuery(u, ex); });
        onKeyboard_ = decltype(onKeyboard_)([this](float h) { OnKeyBoardChanged(h); });
        if (listener) {
            listener->OnRecvNewMessage.Add(onNew_);
            listener->OnRevokeMessage.Add(onRevoke_);
            listener->OnSendMessageError.Add(onError_);
            listener->OnRecvHistory.Add(onHistory_);
        }
        SocialInfoCache::events().onUserInfoChanged.Add(onUser_);
        engine::ui::Keyboard::HeightChanged().Add(onKeyboard_);
    } else {
        if (listener) {
            listener->OnRecvNewMessage.Remove(onNew_);
            listener->OnRevokeMessage.Remove(onRevoke_);
            listener->OnSendMessageError.Remove(onError_);
            listener->OnRecvHistory.Remove(onHistory_);
        }
        SocialInfoCache::events().onUserInfoChanged.Remove(onUser_);
        engine::ui::Keyboard::HeightChanged().Remove(onKeyboard_);
    }
}

// Opens a chat. The id and session type are set first because the history load, the message filter
// and MarkRead all read them. A fresh draft means no quote or mention carries over from the last
// chat.
void ChatField::Enter(const std::string& sourceId, int32_t sessionType) {
    sourceId_ = sourceId;
    sessionType_ = sessionType;
    localMsgStruct_ = std::make_shared<sk::MsgStruct>();
    localMsgStruct_->RecvID = sourceId;
    localMsgStruct_->SessionType = sessionType;
    integration_ = sk::SocialController::Instance().Integration;
    if (auto* input = chatInput.Get())
        input->Setup(localMsgStruct_, [this] { OnSelectedAtOption(); }, [this] { CloseQuoteMessage(); });
    if (auto* list = chatList.Get()) {
        list->onItemOperate = [this](ChatContent* c, const ChatItemData& item) { OnMessageOperation(c, item); };
        if (auto* go = list->GetGameObject()) go->SetActive(true);
        list->PageSize = ChatViewExt::OnePageMsgCount;
        list->OnLoadEarlier = [this] { PreLoadHistoryMessage(); };
        // With no earliest message, the first history request goes out with an empty start id
        // instead of continuing from the previous chat.
        list->EarliestMessage.reset();
        list->ResetData({}, false);
    }
    // The first page is read when the list starts: a chat closed before it shows reads none.
    if (ChatList* list = chatList.Get(); list && !list->Started()) list->OnStart = [this] { PreLoadHistoryMessage(); };
    else PreLoadHistoryMessage();
    MarkRead();
}

// With the id empty, CheckMsg rejects incoming messages, and history loading, marking read and
// sending all stop early. OnStart is dropped so that a list starting later does not load a page
// for a closed chat.
void ChatField::ClearData() {
    sourceId_.clear();
    sessionType_ = 0;
    if (auto* list = chatList.Get()) {
        list->OnStart = nullptr;
        list->ResetData({}, false);
    }
}

// Loads the page before the earliest known message, from the local handler if it has one. An empty
// page, or one whose first message is the start message itself, brings nothing earlier, so the
// server is asked instead.
void ChatField::PreLoadHistoryMessage() {
    auto& controller = sk::SocialController::Instance();
    if (!controller.ChatHandler_ || sourceId_.empty()) return;
    ChatList* list = chatList.Get();
    const std::string start = list && list->EarliestMessage ? list->EarliestMessage->ClientMsgID : std::string();
    const int count = list ? list->PageSize : ChatViewExt::OnePageMsgCount;
    auto page = controller.ChatHandler_->GetHistoryMessageList(sourceId_, sessionType_, count, start);
    if (!page.empty() && page.front() && page.front()->ClientMsgID != start) {
        LoadHistoryMessages(page);
        return;
    }
    controller.ChatHandler_->GetHistoryMessageListFromServer(sourceId_, sessionType_, start);
}

void ChatField::OnRecvHistory(const std::vector<MsgPtr>& page) { LoadHistoryMessages(page); }

void ChatField::LoadHistoryMessages(const std::vector<MsgPtr>& page) {
    ChatList* list = chatList.Get();
    if (!list) return;
    const int before = list->Count();
    // The first message of a page is taken as its earliest. This moves back even if no row of the
    // page can be shown, so the next request continues further back instead of repeating this one.
    if (!page.empty() && page.front()) list->EarliestMessage = page.front();
    std::vector<ChatItemData> items;
    engine::HashSet<std::string> seen;
    for (const MsgPtr& m : page) {
        if (!m || !IsShownType(m->ContentType)) continue;
        // Skips messages already in the list and repeats within the page. A page of 20 with 2
        // known messages and 1 of an unshown type adds 17 rows.
        if (list->IndexOf(m->ClientMsgID) >= 0 || !seen.Add(m->ClientMsgID)) continue;
        items.push_back(ParseToContentData(m));
    }
    if (items.empty()) return;
    // Earlier messages go above existing rows without scrolling to the end, so the reader is not
    // pulled away. Only the first filled page jumps to the newest row.
    if (before > 0) {
        list->InsertItems(0, items, true);
    } else {
        list->ResetData(items, true);
        list->ScrollToEnd();
    }
}

bool ChatField::IsShownType(int32_t contentType) {
    // The player's own mentions (106) show as text too.
    return ChatViewExt::IsSupportMsgType(contentType) || contentType == sk::Constant::AtText;
}

// Builds a row from whatever the cache knows now. The message must not be null; callers check
// that.
ChatItemData ChatField::ParseToContentData(const MsgPtr& message) {
    auto [user, userEx] = SocialInfoCache::GetUser(message->SendID);
    // A sender without a picture is queried once per id, so one who has none does not cause a
    // query for every message. OnUserInfoQuery later fills in the rows.
    if (user.FaceURL.empty() && !message->SendID.empty() && requestedUserIds_.Add(message->SendID))
        SocialInfoCache::QueryUsers({message->SendID});
    return ChatItemData{message, std::move(user), std::move(userEx)};
}

// Matches both directions of a chat. In a type 1 chat with "u2", a message from u2 matches by
// SendID and the player's own by RecvID; one from "u3" to the player fails, as does any message of
// another session type.
bool ChatField::CheckMsg(const sk::MsgStruct* m) const {
    return m && !sourceId_.empty() && m->SessionType == sessionType_ && (sourceId_ == m->SendID || sourceId_ == m->RecvID);
}

void ChatField::OnRecvNewMessage(const MsgPtr& message) {
    if (!CheckMsg(message.get()) || !IsShownType(message->ContentType)) return;
    HandlerMessage(message);
    // The chat is open, so a message shown in it counts as read at once.
    MarkRead();
}

void ChatField::HandlerMessage(const MsgPtr& message) {
    ChatList* list = chatList.Get();
    if (!list) return;
    ChatItemData item = ParseToContentData(message);
    // Both values are taken before the row is added, since they must tell whether the reader was
    // at the end until now.
    const int count = list->Count();
    const int lastVisible = list->LastVisibleIndex();
    list->AddOrUpdate(item);
    // Follows only a reader who already sees the last row. With 10 rows and row 9 visible, 10 - 9
    // - 1 is 0 and the list scrolls; with row 6 last visible, 3 rows lie below and the list stays
    // put.
    if (count - lastVisible - 1 <= 0) {
        ++follows_;
        list->ScrollToEnd();
    }
}

void ChatField::OnRevokeMessage(const MsgPtr& revoke) {
    if (!CheckMsg(revoke.get())) return;
    // The revoke's Content is not text to show but the client id of the message being taken back.
    ClearChatUI(revoke->Content, revoke->SendID);
}

void ChatField::ClearChatUI(const std::string& clientMsgId, const std::string& senderId) {
    ChatList* list = chatList.Get();
    if (!list) return;
    const int i = list->IndexOf(clientMsgId);
    // An id without a row is normal: the message may not be loaded, or the player's own revoke may
    // already have removed it.
    if (i < 0) return;
    // A revoke removes a message only when it comes from the message's sender.
    if (!senderId.empty()) {
        const ChatItemData* item = list->ItemAt(i);
        if (!item->Message || item->Message->SendID != senderId) {
            engine::Log::Warning("chat: a revoke of " + clientMsgId + " by " + senderId + " who did not send it");
            return;
        }
    }
    list->Remove(clientMsgId);
}

void ChatField::OnSendMessageError(const social_sdk_ws::MsgDataResp& reply, const MsgPtr& message) {
    const int32_t code = reply.errcode();
    auto& tip = sk::SocialSdk::ShowTipFunc;
    if (code == 220) {
        if (tip) tip(engine::Localization::Get("label_ui_toast_msg_too_frequent"));
    } else if (code == 601 || code == 1009) {
        if (tip) tip(engine::Localization::Get("label_ui_toast_17"));
    }
    // The tip appears whichever chat is open, but the failed message reaches the list only if it
    // belongs to this one.
    if (message && CheckMsg(message.get())) HandlerMessage(message);
}

// One user can have many rows, so the loop goes through all of them and updates each in place.
void ChatField::OnUserInfoQuery(const sk::LocalUser& user, const Core::Model::Social::LocalUserEx& userEx) {
    ChatList* list = chatList.Get();
    if (!list) return;
    for (auto& item : list->Items())
        if (item.Message && item.Message->SendID == user.UserID) {
            item.Sender = user;
            item.SenderEx = userEx;
        }
}

// Uses the last entry of the clan config's limits, for any session type. Returns 0 when the config
// is absent, of another type, or has no entries.
int32_t ChatField::ChatLengthLimit() {
    auto config = std::dynamic_pointer_cast<const Core::Model::Social::SocialGroupCfg>(SocialQueries::GetClanConfig());
    if (!config || config->chatMaxLimit.empty()) return 0;
    return config->chatMaxLimit.back();
}

// Checks run in order and the first failure ends the send with the draft intact: empty text, not a
// friend in session type 1, a muted group in type 5, sensitive words, then no target.
void ChatField::OnSendMessage() {
    if (!localMsgStruct_) return;
    if (localMsgStruct_->Content.empty()) return Tip("label_ui_toast_message_empty");
    if (sessionType_ == 1 && !sk::FriendDB::IsFriend(sourceId_)) return Tip("label_ui_toast_17");
    if (sessionType_ == 5) {
        auto joined = sk::GroupDB::GetJoinedGroup(sourceId_);
        if (joined && joined->MuteSwitch == 1) return Tip("group_mute_switch_on");
    }
    if (SensitiveWords::Contains(localMsgStruct_->Content)) return Tip("tip_text_illegal");
    if (sourceId_.empty()) {
        // The world tab without a channel: there is nobody to send to.
        engine::Log::Warning("chat: no chat target; nothing sent");
        return;
    }
    const std::string cut = GameUtils::CutToWidth(localMsgStruct_->Content, ChatLengthLimit());
    if (cut.empty()) {
        engine::Log::Warning("chat: the length limit leaves nothing of the text; nothing sent");
        return Tip("label_ui_toast_message_empty");
    }
    // Enter may have run before the controller had its integration, so it is looked up again here.
    if (!integration_) integration_ = sk::SocialController::Instance().Integration;
    if (!integration_) return;
    localMsgStruct_->Content = cut;
    // The draft must be sent before the two resets below, which empty its mentions, quote and
    // text.
    integration_->SendNormalMessage(*localMsgStruct_, sourceId_, sessionType_);
    if (auto* input = chatInput.Get()) input->OnSendMessage();
    localMsgStruct_->Content.clear();
}

void ChatField::MarkRead() {
    auto& controller = sk::SocialController::Instance();
    if (controller.ConvHandler && !sourceId_.empty())
        controller.ConvHandler->MarkConversationRead(sk::ChatUtil::GetConvIDBySessionType(sourceId_, sessionType_));
}

// Made on first use and then kept for later messages; Show swaps the item it works on.
ChatMsgBubble& ChatField::Bubble() {
    if (ChatMsgBubble* b = bubble.Get()) return *b;
    ChatMsgBubble* b = ChatMsgBubble::Build(*GetGameObject());
    b->OnOperation = [this](const ChatItemData& item, MsgOperation op) { OnMsgOperation(item, op); };
    bubble = engine::Ref<ChatMsgBubble>(b);
    return *b;
}

void ChatField::OnMessageOperation(ChatContent* content, const ChatItemData& item) { Bubble().Show(content, item); }

void ChatField::OnMsgOperation(const ChatItemData& item, MsgOperation operation) {
    if (!item.Message) return;
    switch (operation) {
        case MsgOperation::Copy:
            Com::Vantor::Platform::PlatformAPI::API().CopyToClipboard(ChatViewExt::GetContentText(*item.Message));
            Tip("label_ui_copy_success");
            break;
        case MsgOperation::Quote:
            if (localMsgStruct_) {
                // A new quote replaces the previous one, so a draft holds at most one.
                localMsgStruct_->QuoteElem = std::make_shared<sk::QuoteElem>();
                localMsgStruct_->QuoteElem->QuoteMessage = item.Message;
            }
            if (auto* input = chatInput.Get()) input->OnQuoteMessage(*item.Message);
            break;
        case MsgOperation::Mention:
            if (auto* input = chatInput.Get()) input->OnMention(item.Sender);
            break;
        case MsgOperation::Revoke:
            if (!sk::SocialHelper::IsSelf(item.Message->SendID)) break;  // only the player's own
            if (integration_) integration_->SendRevokeMsg(item.Message->ClientMsgID, sourceId_, sessionType_);
            // The row goes at once, without waiting for a reply. If the revoke is also reported
            // back, ClearChatUI finds no row and does nothing.
            ClearChatUI(item.Message->ClientMsgID);
            break;
        case MsgOperation::Delete:
            if (integration_) integration_->DeleteMsg(item.Message->ClientMsgID);
            ClearChatUI(item.Message->ClientMsgID);
            break;
    }
}

// Passed to ChatInput as its cancel callback: the input hides the quote view and this drops the
// quote from the draft.
void ChatField::CloseQuoteMessage() {
    if (localMsgStruct_) localMsgStruct_->QuoteElem.reset();
}

void ChatField::OnSizeChanged() { AdjustKeyboardSize(); }
void ChatField::OnKeyBoardChanged(float) { AdjustKeyboardSize(); }

// Keeps the newest row in view when the keyboard or input size changes; the height itself is not
// used.
void ChatField::AdjustKeyboardSize() {
    if (auto* list = chatList.Get(); list && list->Count() > 0) list->ScrollToEnd();
}

std::vector<std::string> ChatField::RowLines() const {
    std::vector<std::string> out;
    ChatList* list = chatList.Get();
    for (int i = 0; list && i < list->Count(); ++i) {
        const ChatItemData* item = list->ItemAt(i);
        if (item && item->Message) out.push_back(item->Sender.Nickname + ": " + ChatViewExt::GetContentText(*item->Message));
    }
    return out;
}
