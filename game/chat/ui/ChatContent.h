#pragma once
// One row of a chat list: a sub-content per kind of message, of which only the one accepting the
// message's content type is shown (each made the first time the row shows its kind). Text rows (101, 106, 114) show the player's own messages on
// the right and everybody else's on the left, with the time, the quoted message, a resend button
// for a failed send and (left only) the translation block; notices (1500-1599, 111, 1204) are one
// line; a clan invitation (110) is a card.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "social/framework/ChatViewExt.h"
#include "game/chat/ChatItemData.h"
#include "game/chat/ui/ChatTranslateAnim.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class ChatContent;
class PlayerHeadItem;
class PlayerGenderMark;
class UserOnlineState;
using ChatItemOperate = std::function<void(ChatContent*, const ChatItemData&)>;
using ChatRefreshItem = std::function<void(const std::string& clientMsgId)>;

// One side of a text row: the root made with the row, the views the first time it shows a message.
class ChatContentChatItem {
public:
    engine::Ref<engine::GameObject> root;
    // The sender: head, name, online state and gender mark.
    engine::Ref<PlayerHeadItem> userHead;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<UserOnlineState> userOnlineState;
    engine::Ref<PlayerGenderMark> playerGenderMark;
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<engine::ui::Text> msgContentTextTMP;
    // The quoted message, made the first time the side shows a quote.
    engine::Ref<engine::ui::Text> quoteTextTMP;
    engine::Ref<engine::GameObject> quoteBg;
    engine::Ref<engine::GameObject> resendBtn;
    ChatTranslateAnim chatTranslate;

    // Makes the views under `root` once (the translation block with them where asked).
    void MakeViews(bool withTranslation);
    bool HasViews() const { return hasViews_; }
    void Bind(const ChatItemData& data, std::function<void()> onClick);
    void OnMessageClick();
    void OnResendClick();
    ChatTranslateAnim& TranslateAnim() { return chatTranslate; }
    const std::string& ShownUserId() const { return shownUserId_; }
    float Height() const;

private:
    void ShowTime();
    void ShowContent();
    void ShowQuote();

    bool hasViews_ = false;
    // The bound message and the one it quotes: the row's copy of the item keeps both alive until
    // the next bind (no reference counting on a bind).
    const Com::Vantor::SocialSdk::MsgStruct* message_ = nullptr;
    std::function<void()> onClick_;
    const Com::Vantor::SocialSdk::MsgStruct* quoted_ = nullptr;
    std::string shownUserId_;
    // What the time label shows, in which language: formatted again only when either changes.
    ChatViewExt::IntervalParts shownTime_;
    std::string shownTimeLanguage_;
};

class ChatContentChat : public WrappedEngineBehaviour, public IChatSubContent {
public:
    ChatContentChatItem leftChatItem;
    ChatContentChatItem rightChatItem;

    static bool Shows(int32_t contentType);
    bool CanShow(int32_t contentType) const override { return Shows(contentType); }
    void SetActive(bool active) override;
    void Bind(const ChatItemData& data, std::function<void()> onClick) override;
    bool CanTranslate() const;
    void OnTranslateClick(const ChatRefreshItem& refresh);
    void ShowTranslation(const std::string& text);
    void HideTranslation();
    void RefreshTranslateState();
    bool IsOwn() const { return own_; }
    float Height() const;

private:
    const Com::Vantor::SocialSdk::MsgStruct* message_ = nullptr;  // as ChatContentChatItem's
    bool own_ = false;
};

class ChatContentNotice : public WrappedEngineBehaviour, public IChatSubContent {
public:
    static constexpr float kHeight = 60.0f;
    engine::Ref<engine::ui::Text> noticeText;

    static bool Shows(int32_t contentType);
    bool CanShow(int32_t contentType) const override { return Shows(contentType); }
    void SetActive(bool active) override;
    void Bind(const ChatItemData& data, std::function<void()> onClick) override;
};

class ChatContent : public WrappedEngineBehaviour {
public:
    // The row template's name; Register makes it.
    static constexpr const char* kTemplate = "Chat/ChatRow";
    static void RegisterTemplate();
    // Builds a row under `root` (the template's body).
    static void BuildRow(engine::GameObject& root);
    // Which parts a row of that item shows: 1 others' text, 2 own text, 3 a notice, 4 an
    // invitation card, 0 nothing. Rows of one shape switch no parts when rebound.
    static int Shape(const ChatItemData& data);

    engine::Ref<engine::ui::RectTransform> contentRect;
    engine::Ref<ChatContentChat> chatContentChat;  // made with the row's first text message

    engine::ui::RectTransform* ContentRect() const { return contentRect.Get(); }
    const ChatItemData& Data() const { return data_; }

    // The two functions are held by reference (the list's own): they outlive the row.
    void Bind(const ChatItemData& data, const ChatItemOperate& onItemOperate, const ChatRefreshItem& onRefreshItem);
    void RefreshSubContents();
    void OnTranslateClick();
    void ShowTranslation(const std::string& text);
    // Redraws the translation block from the translation's state.
    void RefreshTranslateState();
    bool CanTranslate() const;
    // The height the row's layout gives for what it shows now.
    float MeasureHeight() const;
    // The sub-contents shown now.
    std::vector<IChatSubContent*> ShownSubContents() const;
    // Binds of this row since it was made.
    int BindCount() const { return binds_; }

private:
    // The kinds of sub-content, in the order a row binds them.
    enum class Kind { Chat, Notice, Invite, Card };
    static constexpr size_t kKinds = 4;
    static bool KindShows(Kind kind, int32_t contentType);
    IChatSubContent* BuildKind(Kind kind);

    ChatItemData data_;
    const ChatItemOperate* onItemOperate_ = nullptr;
    const ChatRefreshItem* onRefreshItem_ = nullptr;
    std::array<IChatSubContent*, kKinds> subContents_{};  // a kind's part, once made
    std::array<bool, kKinds> shown_{};
    bool refreshed_ = false;
    int32_t shownType_ = 0;  // the content type of the last refresh
    int binds_ = 0;
};
