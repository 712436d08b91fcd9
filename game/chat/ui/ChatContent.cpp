/*
 * Builds, fills and measures one row of the chat list. ChatContent::Bind copies the message data,
 * then RefreshSubContents picks the parts that show its content type, makes each on first need and
 * binds it. When the row is reused, unneeded parts are switched off and kept. The text part has a
 * left side for others' messages and a right side for the player's own. Taps go back through the
 * row to the caller's callbacks. Translations are held in ChatTranslation, so a rebound row
 * restores their state from there.
 */
#include "game/chat/ui/ChatContent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "social/protocol/SocialProto.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/framework/ChatViewExt.h"
#include "game/chat/ChatTranslation.h"
#include "game/chat/ui/ChatCards.h"
#include "game/app/ServerClock.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/chat/ui/ChatContentGuildInvite.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/chat/ChatConst.h"
#include "social/sdk/Constant.h"
#include "social/translate/TranslateHandler.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
constexpr float kRowWidth = 900.0f;
constexpr float kTextWidth = 600.0f;
constexpr float kSidePadding = 40.0f;  // the name and the bubble's margins
constexpr float kNameHeight = 30.0f;
constexpr float kQuoteGap = 10.0f;
constexpr float kCardHeight = 240.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
// An empty reference counts as inactive, so a quote box not made yet adds no height.
bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

engine::GameObject* Child(engine::GameObject& parent, const char* name, float width = 0) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    // Without a width the transform keeps its default size.
    if (width > 0) rt->sizeDelta = {width, 0};
    return go;
}
engine::ui::Text* Label(engine::GameObject& parent, const char* name, float width = kTextWidth) {
    auto* text = Child(parent, name, width)->AddComponent<engine::ui::Text>();
    text->fontSize = 28;
    return text;
}

// Makes the side's root alone; MakeViews adds the rest when the side first shows a message. A row
// that only ever shows one side does not pay for the other.
void BuildSide(engine::GameObject& parent, const char* name, ChatContentChatItem& side) {
    side.root = engine::Ref<engine::GameObject>(Child(parent, name, kRowWidth));
}

// The side's views, under its root.
void BuildSideViews(ChatContentChatItem& side, bool withTranslation) {
    // The buttons below are bound to the address of `side`, a member of the ChatContentChat
    // component, so it has to stay in place as long as they do.
    engine::GameObject* root = side.root.Get();
    side.userHead = engine::Ref<PlayerHeadItem>(Child(*root, "Head")->AddComponent<PlayerHeadItem>());
    side.nameText = engine::Ref<engine::ui::Text>(Label(*root, "Name"));
    side.userOnlineState = engine::Ref<UserOnlineState>(Child(*root, "Online")->AddComponent<UserOnlineState>());
    side.playerGenderMark = engine::Ref<PlayerGenderMark>(Child(*root, "Gender")->AddComponent<PlayerGenderMark>());
    side.timeText = engine::Ref<engine::ui::Text>(Label(*root, "Time"));
    side.msgContentTextTMP = engine::Ref<engine::ui::Text>(Label(*root, "Message"));
    // A tap on the message opens its operations; a failed one's resend sends it again.
    ui::MakeButton(*side.msgContentTextTMP->GetGameObject(), &side, &ChatContentChatItem::OnMessageClick);
    engine::GameObject* resend = Child(*root, "Resend");
    ui::MakeButton(*resend, &side, &ChatContentChatItem::OnResendClick);
    side.resendBtn = engine::Ref<engine::GameObject>(resend);
    // Hidden until Bind finds a message whose sending failed.
    resend->SetActive(false);
    if (!withTranslation) return;
    engine::GameObject* block = Child(*root, "Translate", kTextWidth);
    ChatTranslateAnim& t = side.chatTranslate;
    // The translation block's background is the side's own root, which also gets the layout group,
    // so the block is laid out together with the message's views.
    t.messageBgRect = engine::Ref<engine::ui::RectTransform>(root->GetComponent<engine::ui::RectTransform>());
    t.messageLayoutGroup = engine::Ref<engine::ui::VerticalLayoutGroup>(root->AddComponent<engine::ui::VerticalLayoutGroup>());
    t.layoutContentRect = engine::Ref<engine::ui::RectTransform>(block->GetComponent<engine::ui::RectTransform>());
    t.layoutContentElement = engine::Ref<engine::ui::LayoutElement>(block->AddComponent<engine::ui::LayoutElement>());
    engine::GameObject* line = Child(*block, "Line", kTextWidth);
    t.dividingLine = engine::Ref<engine::GameObject>(line);
    engine::GameObject* loading = Child(*block, "Loading");
    t.loadingCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(loading->AddComponent<engine::ui::CanvasGroup>());
    // Child adds a RectTransform to each object it makes, so the lookup finds one for every dot.
    for (const char* dot : {"Dot0", "Dot1", "Dot2"})
        t.loadingDots.emplace_back(Child(*loading, dot)->GetComponent<engine::ui::RectTransform>());
    engine::ui::Text* text = Label(*block, "Text");
    t.translateText = engine::Ref<engine::ui::Text>(text);
    t.RestoreState(false, false, false, {});
}
}  // namespace

// ---- ChatContentChatItem ----

void ChatContentChatItem::MakeViews(bool withTranslation) {
    // Runs once per side. Without a root there is no parent for the views, and hasViews_ stays
    // false so that a later call can still make them.
    if (hasViews_ || !root) return;
    hasViews_ = true;
    BuildSideViews(*this, withTranslation);
}

void ChatContentChatItem::Bind(const ChatItemData& data, std::function<void()> onClick) {
    // A plain pointer that does not keep the message alive. The row's data_ does, and
    // ChatContent::Bind fills it before the parts are bound.
    message_ = data.Message.get();
    onClick_ = std::move(onClick);
    shownUserId_ = data.Sender.UserID;
    if (auto* head = userHead.Get()) head->SetHeadUrl(data.Sender.FaceURL);
    if (auto* name = nameText.Get()) name->text = data.Sender.Nickname;
    if (auto* online = userOnlineState.Get()) online->SetUserId(data.Sender.UserID);
    if (auto* mark = playerGenderMark.Get()) mark->SetGender(Gender(data.SenderEx.Gender));
    SetActive(resendBtn, data.Message && data.Message->Status == sk::ChatConst::MsgStatusSendFailed);
    ShowTime();
    // Has to run before ShowQuote, which shows whatever quoted_ this call has chosen.
    ShowContent();
    ShowQuote();
}

void ChatContentChatItem::ShowTime() {
    if (!timeText || !message_) return;
    // The send time is cut from milliseconds to seconds: sent at 4940500 and read at 5000, the
    // message is 60 seconds old. The clamp below turns a send time ahead of the server clock into
    // 0 and keeps the value within the 32-bit cast.
    const int64_t seconds = ServerClock::Now() - message_->SendTime / 1000;
    const auto parts = ChatViewExt::GetIntervalParts(int32_t(std::clamp<int64_t>(seconds, 0, INT32_MAX)));
    const std::string& language = engine::Localization::CurrentLanguage();
    // The label is rewritten only when the interval or the language changed, so repeated calls
    // cost little, while a language switch still takes effect on an unchanged interval.
    if (parts == shownTime_ && language == shownTimeLanguage_) return;
    timeText->text = ChatViewExt::FormatInterval(parts);
    shownTime_ = parts;
    shownTimeLanguage_ = language;
}

void ChatContentChatItem::ShowContent() {
    const sk::MsgStruct* m = message_;
    if (auto* text = msgContentTextTMP.Get()) {
        // A plain text is its content: copied into the label's buffer without a temporary.
        if (m && m->ContentType == sk::Constant::Text) text->text.assign(m->Content);
        else text->text = m ? ChatViewExt::GetContentText(*m) : std::string();
    }
    // Reset on every bind, so a reused row does not keep the last message's quote. The pointer
    // refers to a message owned by the bound one.
    quoted_ = nullptr;
    if (!m) return;
    // An AtText message takes its quote from AtElem alone; QuoteElem is looked at only for the
    // other types.
    if (m->ContentType == sk::Constant::AtText) {
        if (m->AtElem) quoted_ = m->AtElem->QuoteMessage.get();
    } else if (m->QuoteElem) {
        quoted_ = m->QuoteElem->QuoteMessage.get();
    }
}

void ChatContentChatItem::ShowQuote() {
    // The box is hidden and kept for the next quote. If it was never made, SetActive does nothing.
    if (!quoted_) {
        SetActive(quoteBg, false);
        return;
    }
    if (!quoteBg && root && msgContentTextTMP) {
        // Made the first time the side shows a quote, in its place under the message.
        engine::GameObject* quote = Child(*root, "QuoteBg");
        // A new child goes last, after the resend button and the translation block. With the
        // message at index 5 this moves the quote to 6, directly below it.
        quote->GetTransform()->SetSiblingIndex(msgContentTextTMP->GetTransform()->GetSiblingIndex() + 1);
        quoteBg = engine::Ref<engine::GameObject>(quote);
        quoteTextTMP = engine::Ref<engine::ui::Text>(Label(*quote, "Quote"));
    }
    // Still empty when the side had no root or message label to attach the quote to.
    if (!quoteBg || !quoteTextTMP) return;
    quoteTextTMP->text = ChatViewExt::GetContentText(*quoted_);
    quoteBg->SetActive(true);
}

void ChatContentChatItem::OnMessageClick() {
    if (onClick_) onClick_();
}

void ChatContentChatItem::OnResendClick() {
    auto& controller = sk::SocialController::Instance();
    if (message_ && controller.ChatHandler_) controller.ChatHandler_->Resend(*message_);
}

// Reads the labels' preferred heights, so the side must be bound first. The fixed part is 40 + 30
// = 70; a message 60 high and a shown quote 30 high make 70 + 60 + 10 + 30 = 170, before the
// translation's height is added.
float ChatContentChatItem::Height() const {
    float h = kSidePadding + kNameHeight;
    if (auto* text = msgContentTextTMP.Get()) h += text->preferredHeight();
    if (Active(quoteBg) && quoteTextTMP) h += kQuoteGap + quoteTextTMP->preferredHeight();
    return h + chatTranslate.Height();
}

// ---- ChatContentChat ----

bool ChatContentChat::Shows(int32_t t) {
    return t == sk::Constant::Text || t == sk::Constant::AtText || t == sk::Constant::Quote;
}

void ChatContentChat::SetActive(bool active) {
    if (auto* go = SceneObject()) go->SetActive(active);
}

void ChatContentChat::Bind(const ChatItemData& data, std::function<void()> onClick) {
    message_ = data.Message.get();
    // Without a message own_ is false, so the left side is used.
    own_ = data.Message && sk::SocialHelper::IsSelf(data.Message->SendID);
    ::SetActive(rightChatItem.root, own_);
    ::SetActive(leftChatItem.root, !own_);
    // A side's views are made the first time it shows a message; only the left one translates.
    ChatContentChatItem& side = own_ ? rightChatItem : leftChatItem;
    side.MakeViews(!own_);
    side.Bind(data, std::move(onClick));
    // The left side may still show the translation state of the message it held before, so it is
    // restored for the new one.
    if (!own_) RefreshTranslateState();
}

bool ChatContentChat::CanTranslate() const {
    return message_ && !sk::SocialHelper::IsSelf(message_->SendID) &&
           sk::TranslateHandler::IsTextContent(message_->ContentType);
}

// A tap does one of three things. While a request is open it is ignored, without a refresh. With a
// finished translation it flips the record's Displayable flag, which outlasts this row's binding.
// Otherwise it starts a request.
void ChatContentChat::OnTranslateClick(const ChatRefreshItem& refresh) {
    if (!CanTranslate()) return;
    const std::string& id = message_->ClientMsgID;
    if (ChatTranslation::IsPending(id)) return;
    auto [found, record] = ChatTranslation::TryGetTranslation(id);
    if (found && record) {
        record->Displayable = !record->Displayable;
        if (record->Displayable) ShowTranslation(record->TranslateMsg ? record->TranslateMsg->text() : std::string());
        else HideTranslation();
    } else {
        // The loading state appears at once; the result is not awaited here but arrives through
        // ChatTranslation's events. Translate takes its strings by value, so the detached task
        // does not read them from this row's message.
        leftChatItem.TranslateAnim().ShowLoading();
        ChatTranslation::Translate(id, ChatViewExt::GetContentText(*message_), engine::Localization::CurrentLanguage())
            .Forget();
    }
    if (refresh) refresh(id);
}

// A left side not made yet shows nothing: its first bind restores the translation's state.
void ChatContentChat::ShowTranslation(const std::string& text) {
    if (leftChatItem.HasViews()) leftChatItem.TranslateAnim().ShowTranslation(text);
}

void ChatContentChat::HideTranslation() {
    if (leftChatItem.HasViews()) leftChatItem.TranslateAnim().HideTranslation();
}

void ChatContentChat::RefreshTranslateState() {
    if (!message_) return;
    const std::string& id = message_->ClientMsgID;
    // A stored entry with a null record is treated as not found, here as in OnTranslateClick.
    auto [found, record] = ChatTranslation::TryGetTranslation(id);
    leftChatItem.TranslateAnim().RestoreFromData(ChatTranslation::IsPending(id), found && record, record);
}

float ChatContentChat::Height() const { return own_ ? rightChatItem.Height() : leftChatItem.Height(); }

// ---- ChatContentNotice ----

bool ChatContentNotice::Shows(int32_t t) {
    // Both ends of the range count: 1500 and 1599 are notices, while 1600 is not unless it equals
    // one of the two constants.
    return (t >= 1500 && t <= 1599) || t == sk::Constant::Revoke || t == sk::Constant::FriendAddedNotification;
}

void ChatContentNotice::SetActive(bool active) {
    if (auto* go = SceneObject()) go->SetActive(active);
}

void ChatContentNotice::Bind(const ChatItemData& data, std::function<void()>) {
    // The tap callback is dropped, so a notice does not react to taps through it.
    if (auto* text = noticeText.Get()) text->text = data.Message ? ChatViewExt::GetContentText(*data.Message) : std::string();
}

// ---- ChatContent ----

void ChatContent::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { BuildRow(root); });
}

// Makes just the row and an empty content object. The parts come later, from BuildKind, once a
// message needs them.
void ChatContent::BuildRow(engine::GameObject& root) {
    auto* rt = root.GetOrAddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = {kRowWidth, 100};
    auto* row = root.AddComponent<ChatContent>();
    engine::GameObject* content = Child(root, "Content", kRowWidth);
    row->contentRect = engine::Ref<engine::ui::RectTransform>(content->GetComponent<engine::ui::RectTransform>());
}

// Shape sorts content types with the same tests, so a change to what a kind shows has to be made
// in both.
bool ChatContent::KindShows(Kind kind, int32_t contentType) {
    switch (kind) {
    case Kind::Chat: return ChatContentChat::Shows(contentType);
    case Kind::Notice: return ChatContentNotice::Shows(contentType);
    case Kind::Invite: return ChatContentGuildInvite::Shows(contentType);
    case Kind::Card: return contentType == sk::Constant::Card;
    }
    return false;
}

IChatSubContent* ChatContent::BuildKind(Kind kind) {
    // Without a content rect the parts go directly under the row's own object.
    engine::GameObject* content = contentRect ? contentRect->GetGameObject() : GetGameObject();
    switch (kind) {
    case Kind::Chat: {
        engine::GameObject* chatObject = Child(*content, "Chat", kRowWidth);
        auto* chat = chatObject->AddComponent<ChatContentChat>();
        BuildSide(*chatObject, "Left", chat->leftChatItem);
        // Others' text rows ask for (or toggle) their translation.
        ui::AddButton(*chat->leftChatItem.root.Get(), "TranslateBtn", this, &ChatContent::OnTranslateClick);
        BuildSide(*chatObject, "Right", chat->rightChatItem);
        // Kept besides the entry in subContents_, because the row's translation methods need the
        // concrete type.
        chatContentChat = engine::Ref<ChatContentChat>(chat);
        return chat;
    }
    case Kind::Notice: {
        engine::GameObject* noticeObject = Child(*content, "Notice", kRowWidth);
        auto* notice = noticeObject->AddComponent<ChatContentNotice>();
        notice->noticeText = engine::Ref<engine::ui::Text>(Label(*noticeObject, "Text"));
        return notice;
    }
    case Kind::Invite: {
        engine::GameObject* inviteObject = Child(*content, "Invite", kRowWidth);
        ChatContentGuildInvite::Build(*inviteObject);
        // Build attaches the component itself, so it is fetched back through the interface the row
        // works with.
        return inviteObject->GetComponent<IChatSubContent>();
    }
    case Kind::Card: {
        engine::GameObject* cardObject = Child(*content, "Card", kRowWidth);
        return cardObject->AddComponent<ChatCardSlot>();
    }
    }
    return nullptr;
}

// Gives a number for the layout a message needs: 0 none, 1 another's text, 2 the player's own
// text, 3 notice, 4 invite, 5 card. Own and others' texts differ because they use different sides.
int ChatContent::Shape(const ChatItemData& data) {
    const sk::MsgStruct* m = data.Message.get();
    if (!m) return 0;
    if (ChatContentChat::Shows(m->ContentType)) return sk::SocialHelper::IsSelf(m->SendID) ? 2 : 1;
    if (ChatContentNotice::Shows(m->ContentType)) return 3;
    if (ChatContentGuildInvite::Shows(m->ContentType)) return 4;
    if (m->ContentType == sk::Constant::Card) return 5;
    return 0;
}

void ChatContent::Bind(const ChatItemData& data, const ChatItemOperate& onItemOperate,
                       const ChatRefreshItem& onRefreshItem) {
    ++binds_;
    // The copy shares ownership of the message, which the parts refer to by plain pointers, so it
    // must be set before they are bound.
    data_ = data;
    // The row keeps the addresses of the two callbacks, not copies. The caller's objects must
    // outlive this binding; a temporary passed here would be gone by the first tap.
    onItemOperate_ = &onItemOperate;
    onRefreshItem_ = &onRefreshItem;
    RefreshSubContents();
}

void ChatContent::RefreshSubContents() {
    const int32_t type = data_.Message ? data_.Message->ContentType : 0;
    // A rebind to the same content type shows the same parts: those hidden stay hidden (a shown
    // one is switched on again, as its bind may have hidden it). A kind's part is made the first
    // time the row shows it.
    const bool sameType = refreshed_ && type == shownType_;
    refreshed_ = true;
    shownType_ = type;
    for (size_t i = 0; i < kKinds; ++i) {
        if (sameType && !shown_[i]) continue;
        const bool show = sameType || KindShows(Kind(i), type);
        // A reference into the array, so a part made on the next line is stored for later binds.
        IChatSubContent*& sub = subContents_[i];
        if (!sub && show) sub = BuildKind(Kind(i));
        // A kind whose part could not be made counts as not shown, which keeps null pointers out
        // of MeasureHeight and ShownSubContents.
        shown_[i] = show && sub;
        if (!sub) continue;
        sub->SetActive(show);
        if (show) {
            // The callback captures the row and reads onItemOperate_ and data_ when tapped, so it
            // reports the message bound at that moment.
            sub->Bind(data_, [this] {
                if (onItemOperate_ && *onItemOperate_) (*onItemOperate_)(this, data_);
            });
        }
    }
}

void ChatContent::OnTranslateClick() {
    // An empty function to refer to before the first bind; the chat part tests it and skips the
    // refresh.
    static const ChatRefreshItem kNone;
    if (auto* chat = chatContentChat.Get()) chat->OnTranslateClick(onRefreshItem_ ? *onRefreshItem_ : kNone);
}

void ChatContent::ShowTranslation(const std::string& text) {
    // Does nothing until the row has shown a text message, since the chat part does not exist
    // before then.
    if (auto* chat = chatContentChat.Get()) chat->ShowTranslation(text);
}

void ChatContent::RefreshTranslateState() {
    if (auto* chat = chatContentChat.Get()) chat->RefreshTranslateState();
}

bool ChatContent::CanTranslate() const {
    auto* chat = chatContentChat.Get();
    return chat && chat->CanTranslate();
}

std::vector<IChatSubContent*> ChatContent::ShownSubContents() const {
    std::vector<IChatSubContent*> out;
    for (size_t i = 0; i < kKinds; ++i)
        if (shown_[i]) out.push_back(subContents_[i]);
    return out;
}

// Adds up the shown parts. A text part is measured from its labels, while the other kinds have
// fixed heights, so a card row gives 240. A row showing nothing gives 1, so the result is never
// zero.
float ChatContent::MeasureHeight() const {
    float h = 0;
    for (size_t i = 0; i < kKinds; ++i) {
        if (!shown_[i]) continue;
        if (auto* chat = dynamic_cast<ChatContentChat*>(subContents_[i])) h += chat->Height();
        else if (dynamic_cast<ChatContentNotice*>(subContents_[i])) h += ChatContentNotice::kHeight;
        else if (dynamic_cast<ChatContentGuildInvite*>(subContents_[i])) h += ChatContentGuildInvite::kHeight;
        else if (dynamic_cast<ChatCardSlot*>(subContents_[i])) h += kCardHeight;
    }
    return std::max(h, 1.0f);
}
