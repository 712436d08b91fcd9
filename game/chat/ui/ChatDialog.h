#pragma once
// The phone's chat app: the world, clan, private and notice tabs over one chat panel and the
// private conversation list. Opened without a context it starts on the world tab; with a
// private-tab context it opens that player's chat. A tab that hides the chat (the private list,
// the clan tab without a clan) closes it. The phone's app button steps back from an open private
// chat to the list, else closes the dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/chat/ChatTabInfo.h"
#include "game/phone/PhoneDialog.h"
#include "game/chat/ConversationViewModel.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui
class ChatField;
class ConversationPanel;  // game/chat/ui/ConversationList.h

class ChatDialogContext : public DialogContext {
public:
    ChatTab Tab = ChatTab::World;
    std::string Title;
    std::string TargetId;
};

// A tab button: its tab index, the selected look and the red dot it is bound to.
class ChatTabButton : public WrappedEngineBehaviour {
public:
    int32_t tabIndex = 0;
    void Init(std::function<void(ChatTab)> onSelect);
    void SetSelected(bool selected) { selected_ = selected; }
    // Binds only a non-empty key.
    void SetRedDotKey(std::string key);
    void OnClick();
    bool Selected() const { return selected_; }
    const std::string& RedDotKey() const { return redDotKey_; }

private:
    std::function<void(ChatTab)> onSelect_;
    bool selected_ = false;
    std::string redDotKey_;
};

class ChatPanel : public WrappedEngineBehaviour {
public:
    engine::Ref<ChatField> chatField;
    std::function<void()> onBack;
    void Init(std::function<void()> back) { onBack = std::move(back); }
    void OnSendClick();
    void OnBackClick();
};

class ChatDialog : public PhoneDialog {
public:
    static constexpr int32_t kChatModule = 17;

    engine::Ref<ChatPanel> chatPanel;
    // Made the first time the private tab is chosen (see Conversations).
    engine::Ref<ConversationPanel> conversationPanel;
    std::vector<engine::Ref<ChatTabButton>> chatTabButtons;
    engine::Ref<engine::ui::Text> title;
    // Made the first time a tab has nothing to show.
    engine::Ref<engine::GameObject> noMessageView;
    engine::Ref<engine::ui::Text> noMessageText;
    engine::Ref<engine::ui::CanvasGroup> chatInputCanvas;
    engine::Ref<engine::ui::CanvasGroup> chatCanvas;
    engine::Ref<engine::ui::CanvasGroup> chatListCanvas;

    std::shared_ptr<ChatDialogContext> dialogContext;

    void ShowWithContext(std::shared_ptr<DialogContext> context) override;
    void OnAppBackButton() override;
    void ShowChatMuteSetting();
    void SelectTab(ChatTab tab);
    void OpenChat(const std::string& targetId, int32_t sessionType);
    void OpenConversation(const ConversationViewModel& model);

    ChatTab CurrentTab() const { return tab_; }
    int32_t CurrentSessionType() const { return sessionType_; }
    static bool IsShown(const engine::ui::CanvasGroup* group);
    // Builds the dialog (tabs, chat panel, field, list, input) under `root`; the conversation
    // list, the empty view and the message bubble are made when first shown.
    static ChatDialog* Build(engine::GameObject& root);
    // The private tab's conversation list, made (and bound to open a chat) on first use.
    ConversationPanel& Conversations();
    // Registers "Dialog/ChatDialog" (built by Build) for DialogUtil::ShowDialog<ChatDialog>.
    static void RegisterTemplate();
    // Types the line into the open chat's input and presses send.
    void SendLine(const std::string& line);
    ChatField* Field() const;

protected:
    void Show() override;

private:
    void SetTitle(const std::string& text);
    void ShowNoMessage(const char* key);
    // A tab that hides the chat closes it: its rows are neither kept nor made, its new messages
    // not marked read.
    void CloseChat();
    ChatTab tab_ = ChatTab::World;
    int32_t sessionType_ = 0;
};
