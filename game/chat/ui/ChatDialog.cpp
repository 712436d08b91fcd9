/*
 * Runs the phone's chat dialog: tabs on one side, and on the other a single chat panel that is
 * pointed at whichever conversation is chosen. A tab click goes through ChatTabButton to
 * SelectTab, which switches the canvas groups and title and then opens a chat, shows the
 * conversation list or shows a "nothing here" view. OpenChat and CloseChat both clear the shared
 * ChatField, so one conversation's data does not carry over into the next. Build makes the object
 * tree, and some of its names and its tab order are relied on by the other methods.
 */
#include "game/chat/ui/ChatDialog.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/EngineKit.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialViewModels.h"
#include "game/chat/ui/ChatField.h"
#include "game/chat/ui/ChatMuteSettingDialog.h"
#include "game/chat/ui/ConversationList.h"
#include "game/chat/ui/ChatList.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/ConversationHandler.h"
#include "social/conversation/LocalConversation.h"
#include "social/controller/SocialController.h"
#include "social/controller/SocialHelper.h"
#include "social/group/LocalGroup.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
// Accepts a null group, so callers can pass a reference's Get() unchecked.
void ShowGroup(engine::ui::CanvasGroup* group, bool shown) {
    if (group) EngineKit::SetCanvasGroupActive(group, shown);
}
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
}  // namespace

// ---- ChatTabButton ----

void ChatTabButton::Init(std::function<void(ChatTab)> onSelect) {
    // Also drops the selected mark, so a selection has to be made after Init; Show calls SelectTab
    // once its loop is done.
    onSelect_ = std::move(onSelect);
    selected_ = false;
}

void ChatTabButton::SetRedDotKey(std::string key) {
    // An empty key leaves the earlier one in place.
    if (!key.empty()) redDotKey_ = std::move(key);
}

void ChatTabButton::OnClick() {
    // Reports its own tabIndex, while SelectTab marks buttons by their position in chatTabButtons;
    // the two have to agree.
    if (onSelect_) onSelect_(ChatTab(tabIndex));
}

// ---- ChatPanel ----

void ChatPanel::OnSendClick() {
    if (auto* field = chatField.Get()) field->OnSendMessage();
}

void ChatPanel::OnBackClick() {
    // Clears the field before the callback, because the callback set by OpenChat closes the
    // dialog.
    if (auto* field = chatField.Get()) field->ClearData();
    if (onBack) onBack();
}

// ---- ChatDialog ----

bool ChatDialog::IsShown(const engine::ui::CanvasGroup* group) { return group && std::fabs(group->alpha - 1.0f) <= 0.01f; }

// A null context or one of another type leaves dialogContext null, and Show then starts on the
// world tab. The cast comes first because the pointer is moved into the base call.
void ChatDialog::ShowWithContext(std::shared_ptr<DialogContext> context) {
    dialogContext = std::dynamic_pointer_cast<ChatDialogContext>(context);
    PhoneDialog::ShowWithContext(std::move(context));
}

void ChatDialog::SetTitle(const std::string& text) {
    if (auto* t = title.Get()) t->text = text;
}

// Order matters: buttons and list get their callbacks, SelectTab sets the tab's default state, and
// the context's title and target are applied on top. Done earlier, those two would be overwritten
// by SelectTab.
void ChatDialog::Show() {
    sk::ConversationHandler::InsertWorldChannel();
    for (auto& ref : chatTabButtons) {
        ChatTabButton* button = ref.Get();
        if (!button) continue;
        button->Init([this](ChatTab tab) { SelectTab(tab); });
        // tabIndex is used to look up ChatTabInfo, so a button outside the tab range gets its
        // click callback but no red dot key.
        if (button->tabIndex >= 0 && button->tabIndex <= int32_t(ChatTab::Tip)) {
            const auto& info = ChatTabInfo::Of(ChatTab(button->tabIndex));
            // "MainUI.Phone.<module>.<tab key>", made in one buffer.
            constexpr std::string_view kPrefix = "MainUI.Phone.";
            const std::string module = std::to_string(kChatModule);
            std::string key;
            // The 1 is for the dot after the module. With module 7 and tab key "abc" that is 13 +
            // 1 + 1 + 3 = 18 characters, "MainUI.Phone.7.abc".
            key.reserve(kPrefix.size() + module.size() + 1 + info.redDotKey.size());
            key.append(kPrefix).append(module).append(1, '.').append(info.redDotKey);
            button->SetRedDotKey(std::move(key));
        }
    }
    // Applies when the panel already exists; otherwise Conversations() makes it and sets the same
    // callback on first use.
    if (auto* list = conversationPanel.Get()) list->Init([this](const ConversationViewModel& m) { OpenConversation(m); });
    SelectTab(dialogContext ? dialogContext->Tab : ChatTab::World);
    if (dialogContext) {
        if (!dialogContext->Title.empty()) SetTitle(dialogContext->Title);
        // SelectTab has just shown the conversation list for this tab; a context naming a private
        // chat goes straight on to that chat. tab_ stays PrivateChat, so the app's back button
        // leads to the list.
        if (dialogContext->Tab == ChatTab::PrivateChat) {
            ShowGroup(chatListCanvas.Get(), false);
            ShowGroup(chatCanvas.Get(), true);
            OpenChat(dialogContext->TargetId, ChatTabInfo::Of(ChatTab::PrivateChat).sessionType);
        }
    }
}

// Resets what the tabs share (empty view hidden, input line shown) before the switch, so a case
// states just its differences; Tip, for instance, hides the input again.
void ChatDialog::SelectTab(ChatTab tab) {
    for (size_t i = 0; i < chatTabButtons.size(); ++i)
        if (auto* b = chatTabButtons[i].Get()) b->SetSelected(int32_t(i) == int32_t(tab));
    tab_ = tab;
    // Outside the known tabs the session type is 0, which avoids a lookup with a bad index; the
    // switch then matches no case.
    sessionType_ = int32_t(tab) >= 0 && int32_t(tab) <= int32_t(ChatTab::Tip) ? ChatTabInfo::Of(tab).sessionType : 0;
    if (auto* v = noMessageView.Get()) v->SetActive(false);
    ShowGroup(chatInputCanvas.Get(), true);
    switch (tab) {
        case ChatTab::World:
            ShowGroup(chatListCanvas.Get(), false);
            ShowGroup(chatCanvas.Get(), true);
            SetTitle(engine::Localization::Get("label_ui_chat_world_title"));
            OpenChat(SocialQueries::GetWorldChannelGroupId(), sessionType_);
            break;
        case ChatTab::Club: {
            ShowGroup(chatListCanvas.Get(), false);
            ShowGroup(chatCanvas.Get(), true);
            auto clan = SocialQueries::GetJoinedClan();
            // A clan without an id counts as no clan, since there would be nothing to open.
            if (clan && clan->GroupID) {
                SetTitle(clan->GroupName.value_or(""));
                OpenChat(*clan->GroupID, sessionType_);
            } else {
                SetTitle(engine::Localization::Get("label_ui_chat_guild_title"));
                ShowNoMessage("label_ui_no_guild");
                ShowGroup(chatCanvas.Get(), false);
                // The field may still hold the chat of the previous tab, so it is emptied as well
                // as hidden.
                CloseChat();
            }
            break;
        }
        case ChatTab::PrivateChat:
            SetTitle(engine::Localization::Get("label_ui_chat_friend_title"));
            ShowGroup(chatListCanvas.Get(), true);
            ShowGroup(chatCanvas.Get(), false);
            // Leaves the earlier chat before the list appears; a chat is opened again once
            // OpenConversation gets a row's model.
            CloseChat();
            Conversations().Show();
            break;
        case ChatTab::Tip: {
            SetTitle(engine::Localization::Get("label_ui_notice"));
            std::vector<std::shared_ptr<sk::MsgStruct>> page;
            // Without a chat handler the page stays empty and the tab shows the "no notify" text.
            // The loaded messages just decide between the two views here and are not handed to the
            // field.
            if (auto& chat = sk::SocialController::Instance().ChatHandler_)
                page = chat->GetHistoryMessageList(sk::SocialHelper::UserId(), sessionType_, 10, "");
            ShowGroup(chatListCanvas.Get(), false);
            ShowGroup(chatInputCanvas.Get(), false);
            if (!page.empty()) ShowGroup(chatCanvas.Get(), true);
            else ShowNoMessage("label_ui_no_notify");
            break;
        }
    }
}

// Makes the list on first use, so a dialog that never shows it does not pay for it. chatListCanvas
// must be set by then, as it is dereferenced unchecked; Build sets it.
ConversationPanel& ChatDialog::Conversations() {
    if (ConversationPanel* panel = conversationPanel.Get()) return *panel;
    auto* panel = ConversationPanel::Build(*chatListCanvas->GetGameObject());
    panel->Init([this](const ConversationViewModel& m) { OpenConversation(m); });
    conversationPanel = engine::Ref<ConversationPanel>(panel);
    return *panel;
}

void ChatDialog::ShowNoMessage(const char* key) {
    // Made once and then reused with another text; SelectTab hides it on the next tab change.
    if (!noMessageView) {
        // In its place among the dialog's children: after the title.
        engine::GameObject* none = Node("NoMessage", *GetGameObject());
        // A new node starts as the last child. With the title at index 3 it moves to index 4, and
        // the children after the title shift by one.
        if (auto* t = title.Get()) none->GetTransform()->SetSiblingIndex(t->GetTransform()->GetSiblingIndex() + 1);
        noMessageView = engine::Ref<engine::GameObject>(none);
        noMessageText = engine::Ref<engine::ui::Text>(Node("Text", *none)->AddComponent<engine::ui::Text>());
    }
    noMessageView->SetActive(true);
    if (auto* t = noMessageText.Get()) t->text = engine::Localization::Get(key);
}

// Does nothing when the panel or its field is absent. The field is cleared before Enter so the new
// conversation does not start with the old one's data.
void ChatDialog::OpenChat(const std::string& targetId, int32_t sessionType) {
    ChatPanel* panel = chatPanel.Get();
    ChatField* field = panel ? panel->chatField.Get() : nullptr;
    if (!field) return;
    field->ClearData();
    // Set on each open; the panel's own back button closes the whole dialog, unlike
    // OnAppBackButton, which can step back to the list.
    panel->onBack = [this] { Close(); };
    field->Enter(targetId, sessionType);
}

void ChatDialog::CloseChat() {
    if (ChatField* field = Field()) field->ClearData();
}

// Leaves tab_ untouched: a chat opened from the list still belongs to the private tab, which
// OnAppBackButton depends on.
void ChatDialog::OpenConversation(const ConversationViewModel& model) {
    ShowGroup(chatListCanvas.Get(), false);
    ShowGroup(chatCanvas.Get(), true);
    SetTitle(model.DisplayName());
    OpenChat(model.UserID, model.SessionType);
}

void ChatDialog::OnAppBackButton() {
    // Whether a private chat or the list is in front is read from the chat canvas's alpha, with a
    // tolerance of 0.01: 0.995 counts as shown, 0.9 does not. With the list in front, back closes
    // the dialog.
    if (tab_ == ChatTab::PrivateChat && IsShown(chatCanvas.Get())) {
        SetTitle(engine::Localization::Get("label_ui_chat_friend_title"));
        ShowGroup(chatListCanvas.Get(), true);
        ShowGroup(chatCanvas.Get(), false);
        CloseChat();
        return;
    }
    Close();
}

void ChatDialog::ShowChatMuteSetting() {
    // Registered on first use, and before ShowDialog, which is asked for the dialog by name; the
    // check keeps later clicks from registering it again.
    if (!engine::Template::IsRegistered(ChatMuteSettingDialog::kTemplate)) ChatMuteSettingDialog::RegisterTemplate();
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, "ChatMuteSettingDialog");
}

// Parents are made before their children, and each reference is stored as soon as its component
// exists, because later steps reach through dialog->chatCanvas and dialog->chatInputCanvas.
ChatDialog* ChatDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    auto* dialog = root.AddComponent<ChatDialog>();
    auto group = [&](const char* name) {
        auto* g = Node(name, root)->AddComponent<engine::ui::CanvasGroup>();
        return engine::Ref<engine::ui::CanvasGroup>(g);
    };
    dialog->chatCanvas = group("ChatArea");
    dialog->chatListCanvas = group("ConversationList");
    dialog->chatInputCanvas = group("InputLine");
    dialog->title = engine::Ref<engine::ui::Text>(Node("Title", root)->AddComponent<engine::ui::Text>());
    // Appending in index order makes each button's tabIndex equal its position in chatTabButtons,
    // which SelectTab compares with the tab.
    for (int32_t i = 0; i < 4; ++i) {
        engine::ui::Button* tap = ui::AddButton(root, "Tab");
        auto* b = tap->GetGameObject()->AddComponent<ChatTabButton>();
        tap->onClick += engine::Delegate<void()>(b, &ChatTabButton::OnClick);
        b->tabIndex = i;
        dialog->chatTabButtons.emplace_back(b);
    }
    ui::AddButton(root, "MuteSetting", dialog, &ChatDialog::ShowChatMuteSetting);

    engine::GameObject* area = dialog->chatCanvas->GetGameObject();
    auto* panel = Node("ChatPanel", *area)->AddComponent<ChatPanel>();
    dialog->chatPanel = engine::Ref<ChatPanel>(panel);
    ui::AddButton(*panel->GetGameObject(), "Back", panel, &ChatPanel::OnBackClick);
    // The button sits in the input line but calls the panel, so hiding the InputLine group for a
    // tab covers it too. SendLine finds it by the path "InputLine/Send": renaming either node
    // breaks that lookup.
    ui::AddButton(*dialog->chatInputCanvas->GetGameObject(), "Send", panel, &ChatPanel::OnSendClick);
    engine::GameObject* fieldObject = Node("ChatField", *panel->GetGameObject());
    auto* field = fieldObject->AddComponent<ChatField>();
    panel->chatField = engine::Ref<ChatField>(field);

    // The list: 900 x 1200 with its viewport.
    engine::GameObject* listObject = Node("ChatList", *fieldObject);
    auto* listRect = listObject->GetComponent<engine::ui::RectTransform>();
    // Both anchors on one corner make sizeDelta the list's actual size, independent of its parent.
    listRect->anchorMin = listRect->anchorMax = {0, 0};
    listRect->pivot = {0, 0};
    listRect->sizeDelta = {900, 1200};
    auto* viewport = Node("Viewport", *listObject)->GetComponent<engine::ui::RectTransform>();
    // Anchors spanning the parent with a zero sizeDelta make the viewport fill the list, 900 x
    // 1200, and follow it if that size changes.
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->sizeDelta = {0, 0};
    auto* list = listObject->AddComponent<ChatList>();
    // The list gets its viewport before the field gets the list, so the field never holds one
    // without it.
    list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(viewport);
    field->chatList = engine::Ref<ChatList>(list);

    engine::GameObject* inputObject = Node("ChatInput", *dialog->chatInputCanvas->GetGameObject());
    auto* inputField = Node("Field", *inputObject)->AddComponent<engine::ui::InputField>();
    inputField->multiLine = true;
    auto* input = inputObject->AddComponent<ChatInput>();
    input->resizeVerticalInputField = engine::Ref<engine::ui::InputField>(inputField);
    field->chatInput = engine::Ref<ChatInput>(input);

    return dialog;
}

void ChatDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/ChatDialog", [](engine::GameObject& root) { Build(root); });
}

// Null when the panel or its field is absent; callers check before use.
ChatField* ChatDialog::Field() const {
    ChatPanel* panel = chatPanel.Get();
    return panel ? panel->chatField.Get() : nullptr;
}

// Sends through the same path as a tap: text into the input, then the button's click,
// ChatPanel::OnSendClick and the field's OnSendMessage. A missing field or button means nothing is
// sent.
void ChatDialog::SendLine(const std::string& line) {
    ChatField* field = Field();
    if (!field) return;
    if (auto* input = field->chatInput.Get()) input->SetText(line);
    engine::Transform* send = GetGameObject()->GetTransform()->Find("InputLine/Send");
    if (auto* button = send ? send->GetGameObject()->GetComponent<engine::ui::Button>() : nullptr) button->Click();
}
