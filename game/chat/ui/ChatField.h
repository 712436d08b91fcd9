#pragma once
// The open chat of the chat dialog: the message list with its history paged in from the local
// store (or the service when nothing older is stored; the first page once the list has started), the input line with quotes and mentions,
// and the action bubble of a tapped message (copy, quote, mention, revoke, delete). Sent
// messages show when the service echoes them; failed sends show with their tip and a resend.
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/HashSet.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/chat/ChatItemData.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
namespace social_sdk_ws {
class MsgDataResp;
}
namespace Com::Vantor::SocialSdk {
class ChatIntegration;
}
class ChatList;
class ChatContent;

enum class MsgOperation : int32_t { Copy = 0, Quote = 1, Mention = 2, Revoke = 3, Delete = 4 };

class ChatInput : public WrappedEngineBehaviour {
public:
    static constexpr char AtSymbol = '@';
    engine::Ref<engine::ui::InputField> resizeVerticalInputField;
    // The quoted message's line, made the first time a message is quoted.
    engine::Ref<engine::GameObject> quoteGroup;
    engine::Ref<engine::ui::Text> quoteField;

    void Setup(std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> msgStruct, std::function<void()> onSelectedAtOption,
               std::function<void()> onCancelQuote);
    float Height() const;
    void OnValueChanged(const std::string& value);
    void OnQuoteMessage(const Com::Vantor::SocialSdk::MsgStruct& quoteMsg);
    void OnMention(const Com::Vantor::SocialSdk::LocalUser& user);
    void OnAtOptionSelected(const Com::Vantor::SocialSdk::LocalUser& user);
    void AppendUser(const std::string& userId, const std::string& text);
    void OnCancelQuote();
    void OnSendMessage();
    // The player types into the field.
    void SetText(const std::string& text);
    const std::string& Text() const;
    bool AtEnable() const { return atEnable_; }
    std::vector<std::pair<int, int>> Spans() const;

    void Awake() override;

private:
    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> msgStruct_;
    std::function<void()> onSelectedAtOption_;
    std::function<void()> onCancelQuote_;
    int lastLength_ = 0;
    std::vector<std::pair<int, int>> atIndexStack_;
    std::vector<std::string> memberStack_;
    bool atEnable_ = false;
    bool bound_ = false;
};

class ChatMsgBubble : public WrappedEngineBehaviour {
public:
    static constexpr float kRaise = 80.0f;
    std::vector<engine::Ref<engine::GameObject>> revokes;
    engine::Ref<engine::GameObject> mention;
    std::function<void(const ChatItemData&, MsgOperation)> OnOperation;

    // Builds a closed bubble (the mask and the operations) under `parent`.
    static ChatMsgBubble* Build(engine::GameObject& parent);
    void Show(ChatContent* content, const ChatItemData& item);
    void Close();
    void OnEmptyClick() { Close(); }
    void OnCopyClick() { Raise(MsgOperation::Copy); }
    void OnQuoteClick() { Raise(MsgOperation::Quote); }
    void OnMentionClick() { Raise(MsgOperation::Mention); }
    void OnRevokeClick() { Raise(MsgOperation::Revoke); }
    void OnDeleteClick() { Raise(MsgOperation::Delete); }
    bool IsShown() const;
    const ChatItemData& Item() const { return item_; }

    void Start() override;

private:
    void Raise(MsgOperation op);
    ChatItemData item_;
};

class ChatField : public WrappedEngineBehaviour {
public:
    engine::Ref<ChatList> chatList;
    engine::Ref<ChatInput> chatInput;
    // Made under the field the first time a message is tapped.
    engine::Ref<ChatMsgBubble> bubble;

    ~ChatField() override;

    void Enter(const std::string& sourceId, int32_t sessionType);
    void ClearData();
    void OnSendMessage();
    void PreLoadHistoryMessage();
    void MarkRead();
    void OnMessageOperation(ChatContent* content, const ChatItemData& item);
    void OnMsgOperation(const ChatItemData& item, MsgOperation operation);
    void OnSizeChanged();
    void OnKeyBoardChanged(float height);
    void OnSelectedAtOption() {}
    void CloseQuoteMessage();

    // Listener callbacks.
    void OnRecvNewMessage(const std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>& message);
    void OnRevokeMessage(const std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>& revoke);
    void OnSendMessageError(const social_sdk_ws::MsgDataResp& reply,
                            const std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>& message);
    void OnRecvHistory(const std::vector<std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>>& page);
    void OnUserInfoQuery(const Com::Vantor::SocialSdk::LocalUser& user, const Core::Model::Social::LocalUserEx& userEx);

    bool CheckMsg(const Com::Vantor::SocialSdk::MsgStruct* message) const;
    ChatItemData ParseToContentData(const std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>& message);
    void LoadHistoryMessages(const std::vector<std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>>& page);
    // Whether the open chat shows messages of that content type.
    static bool IsShownType(int32_t contentType);
    // The longest text a message may carry (the last entry of the chat length limits; 0 without).
    static int32_t ChatLengthLimit();

    const std::string& SourceId() const { return sourceId_; }
    int32_t SessionType() const { return sessionType_; }
    const std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>& Composed() const { return localMsgStruct_; }
    const engine::HashSet<std::string>& RequestedUserIds() const { return requestedUserIds_; }
    // The shown rows, oldest first, as "<nickname>: <text>" (the list's one-line texts).
    std::vector<std::string> RowLines() const;
    // Smooth scrolls to the newest message since the field was made.
    int FollowCount() const { return follows_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void HandlerMessage(const std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>& message);
    void ClearChatUI(const std::string& clientMsgId, const std::string& senderId = {});
    void AdjustKeyboardSize();
    void Subscribe(bool on);
    ChatMsgBubble& Bubble();

    std::shared_ptr<Com::Vantor::SocialSdk::ChatIntegration> integration_;
    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> localMsgStruct_;
    std::string sourceId_;
    int32_t sessionType_ = 0;
    engine::HashSet<std::string> requestedUserIds_;
    bool subscribed_ = false;
    int follows_ = 0;

    using MsgPtr = std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>;
    engine::Delegate<void(const MsgPtr&)> onNew_, onRevoke_;
    engine::Delegate<void(const social_sdk_ws::MsgDataResp&, const MsgPtr&)> onError_;
    engine::Delegate<void(const std::vector<MsgPtr>&)> onHistory_;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalUser&, const Core::Model::Social::LocalUserEx&)> onUser_;
    engine::Delegate<void(float)> onKeyboard_;
};
