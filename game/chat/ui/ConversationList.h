#pragma once
// The private-chat tab's conversation list: one row per one-to-one conversation (avatar, name,
// gender, pinned and muted marks, the latest message's preview and age, the unread badge),
// rebuilt from the conversation table whenever any conversation changes or the table syncs.
// A tap opens that chat; the bubble's pin, mute and delete actions stand ready for a menu.
#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/kit/TipsBubbleBase.h"
#include "game/chat/ConversationViewModel.h"
#include "ui/lists/OSAListBase.h"

namespace engine::ui {
class Text;
}
namespace Com::Vantor::SocialSdk {
struct LocalConversation;
}
class PlayerHeadItem;
class PlayerGenderMark;
class UserNameText;
class ClanAvatarFrame;

class ConversationItem : public WrappedEngineBehaviour {
public:
    using Callback = std::function<void(ConversationItem*)>;
    static constexpr const char* kTemplate = "Chat/ConversationItem";
    static constexpr const char* kTapSound = "SFX_Pop_Bubble_Single_1";
    static void RegisterTemplate();
    static void BuildRow(engine::GameObject& root);

    engine::Ref<UserNameText> userName;
    engine::Ref<engine::GameObject> unreadCountObj;
    engine::Ref<engine::ui::Text> unreadCountText;
    engine::Ref<engine::ui::Text> lastMessage;
    engine::Ref<engine::ui::Text> lastMessageTime;
    engine::Ref<PlayerHeadItem> userHead;
    engine::Ref<PlayerGenderMark> genderMark;
    engine::Ref<ClanAvatarFrame> groupHead;
    engine::Ref<engine::GameObject> pined;
    engine::Ref<engine::GameObject> doNotDisturb;

    void Bind(const ConversationViewModel& model, Callback onTap, Callback onSecond);
    void Refresh(const ConversationViewModel& model);
    // The row's button: hides the badge on this row, calls the tap callback, plays the tap sound.
    void OnItemClick();
    PlayerHeadItem* UserHead() const;
    const ConversationViewModel& Model() const { return model_; }

private:
    ConversationViewModel model_;
    Callback onTap_;
    Callback onSecond_;
};

using ConversationRowHolder = BaseViewHolder<ConversationItem>;

class ConversationListPanel : public OSAListBase<ConversationViewModel, ConversationRowHolder> {
public:
    void Awake() override;
    void Start() override;
    // Models given before the list has started are shown when it starts.
    void SetItems(const std::vector<ConversationViewModel>& items) override;
    void SetOnTap(ConversationItem::Callback callback) { onTap_ = std::move(callback); }
    void SetOnSecond(ConversationItem::Callback callback) { onSecond_ = std::move(callback); }
    const ConversationItem::Callback& OnTap() const { return onTap_; }
    const ConversationItem::Callback& OnSecond() const { return onSecond_; }
    // The row showing that conversation, or null when it is not visible.
    ConversationItem* VisibleItem(const std::string& conversationId) const;

protected:
    void SetViewsHolderData(ConversationRowHolder* holder, const ConversationViewModel& model) override;

private:
    ConversationItem::Callback onTap_;
    ConversationItem::Callback onSecond_;
    std::vector<ConversationViewModel> waiting_;
    bool hasWaiting_ = false;
};

class ConversationPanel : public WrappedEngineBehaviour {
public:
    engine::Ref<ConversationListPanel> conversationListPanel;
    engine::Ref<engine::GameObject> empty;

    // Builds the panel's list (900 x 1400 with its viewport) and empty view under `root`.
    static ConversationPanel* Build(engine::GameObject& root);

    void Init(std::function<void(const ConversationViewModel&)> showChat);
    void Show() { Refresh(); }
    // The one-to-one conversations of the table, in its order, to the list; `empty` shown
    // exactly when there are none.
    void Refresh();
    // One conversation's change: once the rows are loaded, only its row is rebuilt and moved to
    // its place in the table's order (pinned first, then the latest message first).
    void Refresh(const Com::Vantor::SocialSdk::LocalConversation& changed);
    void Open(const ConversationViewModel& model);
    const std::vector<ConversationViewModel>& Rows() const { return rows_; }
    // Refreshes since the panel was made.
    int RefreshCount() const { return refreshes_; }

    static void OnClickPin(const ConversationViewModel& model);
    static void OnClickMsgTips(ConversationViewModel& model);
    static void OnClickDelete(const ConversationViewModel& model);

    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    std::function<void(const ConversationViewModel&)> showChat_;
    std::vector<ConversationViewModel> rows_;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalConversation&)> onChanged_;
    engine::Delegate<void()> onSync_;
    bool subscribed_ = false;
    bool loaded_ = false;
    int refreshes_ = 0;
};

// The pin, mute and delete actions of one conversation.
class ConversationItemBubble : public TipsBubbleBase {
public:
    void ShowFor(engine::Vector3 worldPosition, const ConversationViewModel& model);
    void OnClickPin();
    // Receive option 0 becomes 2 (without notice), anything else 0.
    void OnClickMsgTips();
    void OnClickDelete();
    const ConversationViewModel& Model() const { return model_; }

private:
    ConversationViewModel model_;
};
